#!/usr/bin/env bash
# The game command as CI and players start it: headless frames, the stored defaults, bad options,
# and a corrupt settings file.
set -u
game="$1"
dump="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$game" --headless --frames 10 --data-dir "$dir/d" > "$dir/out.txt" 2> "$dir/err.txt" || fail "exit status $? ($(cat "$dir/err.txt"))"
[ -f "$dir/d/settings.db" ] || fail "no settings.db written"
stored=$("$dump" "$dir/d/settings.db") || fail "settings.db cannot be read back"
for pair in 'BULLETDAMAGE 1' 'BULLETSUPGRADECOINS 300' 'WEAOPNSUPGRADECOINS 300' 'LEVELCOINS 1'; do
  grep -qx "$pair" <<<"$stored" || fail "settings.db lacks \"$pair\": $stored"
done
grep -q '"frames":10' "$dir/out.txt" || fail "report of the first run does not count 10 frames"

"$game" --no-such-option > /dev/null 2> "$dir/usage.txt"
[ $? -eq 2 ] || fail "unknown option must exit with status 2"
grep -q usage "$dir/usage.txt" || fail "unknown option must print the usage"

"$game" --headless --frames x > /dev/null 2>&1
[ $? -eq 2 ] || fail "a bad number must exit with status 2"

mkdir -p "$dir/bad"
printf 'this is not a database, just bytes that a crash left behind' > "$dir/bad/settings.db"
"$game" --headless --frames 3 --data-dir "$dir/bad" > /dev/null 2> "$dir/bad.txt" || fail "a corrupt store must not stop the game"
ls "$dir/bad" | grep -q 'settings.db.corrupt' || fail "the corrupt file was not set aside"
grep -q 'error' "$dir/bad.txt" || fail "the corrupt file was not reported"
echo "cli: all checks passed"
