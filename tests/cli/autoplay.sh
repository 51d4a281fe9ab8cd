#!/usr/bin/env bash
# Twelve levels of headless autoplay: most are won, the stored level equals the wins, the wallet
# matches what the report says went in and out, and each finished level printed its line.
set -u
game="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$game" --headless --autoplay --levels 12 --seed 1 --data-dir "$dir/d" > "$dir/out.txt" 2> "$dir/err.txt" \
  || fail "exit status $? ($(tail -n 3 "$dir/err.txt"))"
[ "$(grep -c '^level ' "$dir/out.txt")" -eq 12 ] || fail "expected 12 level lines: $(cat "$dir/out.txt")"
report=$(tail -n 1 "$dir/out.txt")
num() { grep -o "\"$1\":-\?[0-9]*" <<<"$report" | head -n 1 | cut -d: -f2; }
won=$(num levels_completed)
[ "$won" -ge 10 ] || fail "only $won of 12 levels won"
[ "$(num LEVEL)" -eq "$won" ] || fail "stored LEVEL $(num LEVEL) differs from the $won levels won"
[ $(( $(num added) - $(num removed) )) -eq "$(num wallet)" ] || fail "wallet does not match the coins counted"
[ "$(num COINS)" -eq "$(num wallet)" ] || fail "stored COINS differs from the wallet"
echo "autoplay: $won of 12 levels won"
