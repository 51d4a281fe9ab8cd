#!/usr/bin/env bash
# The headless autoplay over six cycles of levels, as CI runs the game: the bot wins nearly every level,
# meets every theme, kills bosses and flying enemies, opens gift series, buys upgrades and characters; the
# theme index is back at 0 after the fifth cycle; the stored level equals the wins; the wallet is exactly
# what the events paid minus what was spent or forfeited. Then twice as many levels: the economy keeps up
# with the growing enemies.
set -u
game="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

play() {  # levels
  "$game" --headless --autoplay --levels "$1" --seed 7 --data-dir "$dir/d$1" > "$dir/out$1.txt" 2> "$dir/err$1.txt" \
    || fail "$1 levels: exit status $? ($(grep -v '^info' "$dir/err$1.txt" | tail -n 3))"
  [ "$(grep -c '^level ' "$dir/out$1.txt")" -eq "$1" ] || fail "expected $1 level lines: $(head -n 5 "$dir/out$1.txt")"
  ! grep -v '^info' "$dir/err$1.txt" | grep -q . || fail "$1 levels: error lines: $(grep -v '^info' "$dir/err$1.txt" | head -n 3)"
  report=$(tail -n 1 "$dir/out$1.txt")
}
num() { grep -o "\"$1\":-\?[0-9]*" <<<"$report" | head -n 1 | cut -d: -f2; }
num0() { local v; v=$(num "$1"); echo "${v:-0}"; }  # a count that was never made reads 0
at_least() {  # name minimum
  local v
  v=$(num "$1")
  [ -n "$v" ] && [ "$v" -ge "$2" ] || fail "$1 is ${v:-missing}, expected at least $2"
}

play 30
won=$(num levels_completed)
[ "$won" -ge 25 ] || fail "only $won of 30 levels won"
[ "$(num LEVEL)" -eq "$won" ] || fail "stored LEVEL $(num LEVEL) differs from the $won levels won"
at_least themes_seen 5
at_least boss_kills 1
at_least flying_kills 1
at_least gift_series_closed 3
at_least upgrades_bought 1
at_least characters_bought 1
# The theme of the level after the 25th win: five cycles of five levels bring the index back to 0.
line=$(grep -n ' won' "$dir/out30.txt" | sed -n 25p)
[ -n "$line" ] || fail "fewer than 25 wins"
grep -q 'theme 0$' <<<"$line" || fail "the theme index after five cycles is not 0: $line"
# The wallet against the sources of money, counted where the money moves.
paid=$(( $(num0 coins_paid_targets) + $(num0 coins_paid_claims) + $(num0 coins_paid_gifts) ))
spent=$(( $(num0 coins_spent_upgrades) + $(num0 coins_spent_characters) + $(num0 coins_forfeited) ))
[ $(( paid - spent )) -eq "$(num COINS)" ] \
  || fail "the wallet $(num COINS) is not what was paid ($paid) minus what went out ($spent)"
echo "autoplay: $won of 30 levels won, $(num boss_kills) bosses, $(num flying_kills) flying enemies"

play 60
won=$(num levels_completed)
[ "$won" -ge 48 ] || fail "only $won of 60 levels won"
echo "autoplay: $won of 60 levels won"
