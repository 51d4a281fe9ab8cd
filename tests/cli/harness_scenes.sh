#!/usr/bin/env bash
# The SDK test harness from the command line: --dev-keys opens its scenes; a player's build refuses
# --scene with one line and a non-zero status (a build whose developer keys are on by default, the debug
# preset, opens them without the flag).
set -u
game="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for scene in main ExampleAD ExamplePay ExampleGift SdkPanels; do
  "$game" --scene "$scene" --dev-keys --headless --frames 30 --data-dir "$dir/d" > "$dir/out.txt" 2> "$dir/err.txt" \
    || fail "$scene: exit status $? ($(cat "$dir/err.txt"))"
  grep -q "\"scene\":\"$scene\"" "$dir/out.txt" || fail "$scene: the run did not end in the harness: $(cat "$dir/out.txt")"
  grep -q '"frames":30' "$dir/out.txt" || fail "$scene: the report does not count 30 frames"
  ! grep -q '^error' "$dir/err.txt" || fail "$scene: errors while it ran: $(grep '^error' "$dir/err.txt")"
done

cache="$(dirname "$game")/../CMakeCache.txt"
if grep -q '^GAME_DEV_KEYS_DEFAULT:BOOL=ON' "$cache" 2>/dev/null; then
  "$game" --scene main --headless --frames 3 --data-dir "$dir/d" > "$dir/out.txt" 2> /dev/null \
    || fail "developer keys on by default, yet --scene main was refused"
  echo "cli: harness checks passed (developer keys on by default)"
  exit 0
fi

for scene in main Shop; do
  "$game" --scene "$scene" --headless --frames 3 --data-dir "$dir/d" > "$dir/out.txt" 2> "$dir/err.txt"
  status=$?
  [ $status -ne 0 ] || fail "--scene $scene without --dev-keys must be refused"
  [ "$(wc -l < "$dir/err.txt")" -eq 1 ] || fail "--scene $scene: expected one line, got: $(cat "$dir/err.txt")"
  grep -q -- '--dev-keys' "$dir/err.txt" || fail "--scene $scene: the line does not say what is needed: $(cat "$dir/err.txt")"
  [ ! -s "$dir/out.txt" ] || fail "--scene $scene: a refused start must not run: $(cat "$dir/out.txt")"
done
echo "cli: harness checks passed"
