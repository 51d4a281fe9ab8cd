#!/usr/bin/env bash
# The game in a real window on a virtual X server, as a player sees it: the loading screen, the menu, a
# run in the middle of a level with its HUD, the level-complete screen and the game-over screen, the
# character shop, the gift screen, a boss at the end of the road and two other themes, each taken as a
# screenshot by the game and checked by window_png_check (built beside the game). Also the start without
# any display, which plays one headless level instead. Exits 77 (skipped) only when xvfb-run is missing.
set -u
game="$1"
dump="$2"
check="$(dirname "$game")/window_png_check"
here="$(cd "$(dirname "$0")/../.." && pwd)"

[ -x "$check" ] || { echo "FAIL: $check was not built"; exit 1; }
source "$here/tests/support/under_xvfb.sh"
under_xvfb WINDOW_TEST_UNDER_XVFB 77 "$0" "$@"

dir=$(mktemp -d)
trap '[ -n "${KEEP_SHOTS:-}" ] && cp "$dir"/*.png "$KEEP_SHOTS"/; rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# A figure from a window_png_check line ("distinct=123 ink=0.01 ...") or from a stats JSON line.
field() { grep -o "$1=[0-9.]*" <<<"$2" | head -n 1 | cut -d= -f2; }
json() { grep -o "\"$1\":{[^}]*}" <<<"$2" | grep -o "\"$3\":[0-9.]*" | cut -d: -f2; }
# The frame at which the run entered a game state, from the stats line's "states" list.
entered() { grep -o "\[\"$1\",[0-9]*\]" <<<"$2" | head -n 1 | grep -o '[0-9]*'; }
last_state() { grep -o '"states":\[.*\]\]' <<<"$1" | grep -o '\["[A-Z]*",[0-9]*\]' | tail -n 1 | cut -d'"' -f2; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# Runs the game in the window with a fresh data folder (or, with $progress set, one holding that progress);
# the stats line lands in $stats.
progress=""
run() {  # name args...
  local name=$1
  shift
  rm -rf "$dir/data-$name"
  if [ -n "$progress" ]; then
    mkdir -p "$dir/data-$name"
    # shellcheck disable=SC2086
    "$dump" "$dir/data-$name/settings.db" $progress > /dev/null || fail "$name: cannot write the progress $progress"
  fi
  "$game" --stats --data-dir "$dir/data-$name" "$@" > "$dir/$name.out" 2> "$dir/$name.err" \
    || fail "$name: exit status $? ($(grep -v '^info' "$dir/$name.err" | tail -n 3))"
  stats=$(tail -n 1 "$dir/$name.out")
  grep -q '"draw_calls"' <<<"$stats" || fail "$name: no stats line: $stats"
}
shot() {  # name args...: a run that must leave a screenshot of the window's size
  run "$@" --screenshot "$dir/$1.png"
  [ -s "$dir/$1.png" ] || fail "$1: no screenshot written"
  whole=$("$check" stats "$dir/$1.png") || fail "$1: unreadable PNG"
  [ "$(field width "$whole")" = 540 ] && [ "$(field height "$whole")" = 960 ] || fail "$1: picture is not 540x960: $whole"
  # A blank or broken frame has a handful of colours; the game's shaded scene has thousands.
  [ "$(field distinct "$whole")" -ge 1000 ] || fail "$1: looks blank: $whole"
}
differ() {  # a b min-share
  local d
  d=$(field changed "$("$check" diff "$dir/$1.png" "$dir/$2.png")")
  above "$d" "$3" || fail "$1 and $2 look alike (changed share $d)"
}
# The result screens put a dark panel with white and gold text in the middle of the screen.
panel() {  # name
  local p
  p=$("$check" stats "$dir/$1.png" 0.2 0.40 0.8 0.55)
  above 100 "$(field luma "$p")" || fail "$1: no dark result panel in the middle: $p"
  above "$(field ink "$p")" 0.02 || fail "$1: the result panel shows no text: $p"
}

# The menu, once it has settled.
shot menu --frames 60
[ "$(last_state "$stats")" = MENU ] || fail "menu: the game is not on the menu: $stats"
above "$(json draw_calls "$stats" max)" 0 || fail "menu: no draw calls counted: $stats"

# The first frame is the loading screen: the title and the bar, before the game scene replaces it on its
# own (the menu above was reached with no input).
run loading --frames 1 --screenshot "$dir/loading.png"
[ -s "$dir/loading.png" ] || fail "loading: no screenshot written"
differ menu loading 0.1
bar=$("$check" stats "$dir/loading.png" 0.2 0.752 0.8 0.77)
above 130 "$(field luma "$bar")" || fail "loading: no bar across the lower screen: $bar"
title=$("$check" stats "$dir/loading.png" 0.2 0.24 0.8 0.34)
above "$(field ink "$title")" 0.1 || fail "loading: no title: $title"

# One level played by the bot in the window: when it started and when it was won.
run level --autoplay --frames 4000
grep -q '^level 1 won' "$dir/level.out" || fail "the bot did not win level 1 in the window: $(head -n 3 "$dir/level.out")"
started=$(entered GAME "$stats")
won=$(entered LEVELCOMPLETE "$stats")
[ -n "$started" ] && [ -n "$won" ] || fail "level: states missing from $stats"

# The middle of the run: the road and the squad instead of the menu, and the HUD's level label
# (top left) standing out from the sky where the menu shows nothing.
shot run --autoplay --frames $(( (started + won) / 2 ))
[ "$(last_state "$stats")" = GAME ] || fail "run: not in the middle of the level: $stats"
differ menu run 0.1
label_run=$("$check" stats "$dir/run.png" 0.05 0.03 0.35 0.09)
label_menu=$("$check" stats "$dir/menu.png" 0.05 0.03 0.35 0.09)
above "$(field ink "$label_run")" 0.05 || fail "run: no HUD text in the label area: $label_run"
above "$(field ink "$label_run")" "$(awk -v m="$(field ink "$label_menu")" 'BEGIN { print m * 4 }')" \
  || fail "run: the label area looks as empty as the menu's: run $label_run, menu $label_menu"

# The level-complete screen, a second after it came up.
shot complete --autoplay --frames $(( won + 60 ))
[ "$(last_state "$stats")" = LEVELCOMPLETE ] || fail "complete: not on the level-complete screen: $stats"
differ run complete 0.2
panel complete

# From the fourth level on the bot claims doubled: the local host's rewarded video covers the screen with
# its countdown (5 s of game time). Two pictures a second apart: the same dark video screen, the digit in
# the gold ring changed. Then the whole level: the claim waits for the countdown, the video is watched to
# its end, and the level is paid and left.
progress="LEVEL=3"
run doubled --autoplay --frames 4000
grep -q '^level 1 won' "$dir/doubled.out" || fail "doubled: the bot did not win the fourth level: $(head -n 3 "$dir/doubled.out")"
won4=$(entered LEVELCOMPLETE "$stats")
[ -n "$won4" ] || fail "doubled: no level-complete screen in $stats"
menu4=$(grep -o '\["MENU",[0-9]*\]' <<<"$stats" | grep -o '[0-9]*' | awk -v w="$won4" '$1 > w' | head -n 1)
[ -n "$menu4" ] || fail "doubled: the claim never left the level-complete screen: $stats"
[ $(( menu4 - won4 )) -ge 390 ] || fail "doubled: the claim left after $(( menu4 - won4 )) frames, before the video's end"
grep -q 'watched to the end; answered 1' "$dir/doubled.err" || fail "doubled: no video watched to its end"
! grep -q 'closed early' "$dir/doubled.err" || fail "doubled: the bot closed a video"
[ "$("$dump" "$dir/data-doubled/settings.db" | grep '^LEVEL ' | cut -d' ' -f2)" = 4 ] || fail "doubled: the level was not paid"
mean() { grep -o 'mean=[0-9.,]*' <<<"$1" | cut -d= -f2 | cut -d, -f"$2" | cut -d. -f1; }  # 1 red, 3 blue
for at in 150 210; do
  shot "video$at" --autoplay --frames $(( won4 + at ))
  [ "$(last_state "$stats")" = LEVELCOMPLETE ] || fail "video$at: not on the level-complete screen: $stats"
  dark=$("$check" stats "$dir/video$at.png" 0.05 0.85 0.95 0.97)
  above 40 "$(field luma "$dark")" || fail "video$at: the video does not cover the screen: $dark"
  ring=$("$check" stats "$dir/video$at.png" 0.42 0.61 0.58 0.70)
  above "$(mean "$ring" 1)" "$(( $(mean "$ring" 3) + 60 ))" || fail "video$at: no gold countdown ring: $ring"
  above "$(field ink "$ring")" 0.05 || fail "video$at: no digit in the countdown ring: $ring"
done
progress=""
differ complete video150 0.3
counted=$(field changed "$("$check" diff "$dir/video150.png" "$dir/video210.png" 0.42 0.61 0.58 0.70)")
above "$counted" 0.03 || fail "video: the countdown did not change in a second (changed share $counted)"
still=$(field changed "$("$check" diff "$dir/video150.png" "$dir/video210.png" 0 0.1 1 0.55)")
above 0.01 "$still" || fail "video: the video screen itself changed (changed share $still)"

# Game over: the same game with a first level packed with enemies and no gates, which the bot loses.
mkdir -p "$dir/hard"
cp -r "$here/assets/." "$dir/hard/"
sed -i 's#"chunks/Gate_L_3"#"chunks/Enemies_5", "chunks/Enemies_5", "chunks/Enemies_5", "chunks/Enemies_5"#' \
  "$dir/hard/scenes/Game.json"
run lose --autoplay --asset-dir "$dir/hard" --frames 3000
grep -q '^level 1 lost' "$dir/lose.out" || fail "the bot did not lose the packed level: $(head -n 3 "$dir/lose.out")"
lost=$(entered GAMEOVER "$stats")
shot over --autoplay --asset-dir "$dir/hard" --frames $(( lost + 60 ))
[ "$(last_state "$stats")" = GAMEOVER ] || fail "over: not on the game-over screen: $stats"
differ complete over 0.1
panel over

# The character shop, straight from the command line: the shop's own backdrop, the free character on its
# stand, the arrows and the wallet. Each visit of the shop asks for an interstitial, which covers it until
# closed; with no advert ready the shop itself shows.
shot shop --scene Shop --dev-keys --no-ads --frames 60  # --scene is a developer option
differ menu shop 0.3
shot shopad --scene Shop --dev-keys --frames 60
differ shop shopad 0.2
top=$("$check" stats "$dir/shop.png" 0 0.2 1 0.35)
channel() { grep -o 'mean=[0-9.,]*' <<<"$1" | cut -d= -f2 | cut -d, -f"$2"; }  # 1 red, 2 green, 3 blue
above "$(channel "$top" 3)" "$(( $(channel "$top" 1) + 40 ))" || fail "shop: not the shop's blue backdrop: $top"
stand=$("$check" stats "$dir/shop.png" 0.3 0.4 0.7 0.75)
above "$(field ink "$stand")" 0.1 || fail "shop: nothing on the stand: $stand"

# A gift level (the fifth of a cycle): the boss stands at the end of the road, then the gift screen.
giftlevel="LEVEL=4 LEVELCOUNTER=4 BULLETDAMAGE=5"
progress=$giftlevel
run giftlevel --autoplay --frames 2400
started=$(entered GAME "$stats")
gift=$(entered GIFT "$stats")
[ -n "$started" ] && [ -n "$gift" ] || fail "giftlevel: the bot never reached the gift screen: $stats"
near=$(( started + (gift - started) * 7 / 10 ))
shot boss --autoplay --frames $near
[ "$(last_state "$stats")" = GAME ] || fail "boss: not in the run: $stats"
# The same moment of the same level on the fourth level of the cycle: a small group instead of the boss.
progress="LEVEL=4 LEVELCOUNTER=3 BULLETDAMAGE=5"
shot noboss --autoplay --frames $near
differ boss noboss 0.003
progress=$giftlevel
shot giftscreen --autoplay --frames $(( gift + 200 ))
[ "$(last_state "$stats")" = GIFT ] || fail "giftscreen: not on the gift screen: $stats"
panel giftscreen
chests=$("$check" stats "$dir/giftscreen.png" 0.1 0.25 0.9 0.55)
above "$(field ink "$chests")" 0.15 || fail "giftscreen: no chests on the panel: $chests"

# Two more themes in the middle of a run: the ground beside the road and the sky change colour.
for theme in 1 3; do
  progress="INDEXCOUNT=$theme LEVEL=$(( 5 * theme + 1 ))"
  shot theme$theme --autoplay --frames 600
  [ "$(last_state "$stats")" = GAME ] || fail "theme$theme: not in the run: $stats"
  differ run theme$theme 0.25
done
differ theme1 theme3 0.25

# The sixth level ends with the line past which the squad stops firing: a red line painted across the
# road, left of the volley's stream, with its label above.
progress="LEVEL=5 LEVELCOUNTER=0 BULLETDAMAGE=5"
shot stopline --autoplay --frames 2080
[ "$(last_state "$stats")" = GAME ] || fail "stopline: not in the run: $stats"
line=$("$check" stats "$dir/stopline.png" 0.2 0.45 0.35 0.49)
above "$(channel "$line" 1)" "$(( $(channel "$line" 3) + 20 ))" || fail "stopline: no red line across the road: $line"
progress=""

# Without any display the game says so once and plays one headless level instead; a screenshot cannot
# be taken then. No sound of the catalogue is missing.
env -u DISPLAY -u WAYLAND_DISPLAY "$game" --data-dir "$dir/data-nodisplay" > "$dir/nd.out" 2> "$dir/nd.err" \
  || fail "no display: exit status $? ($(tail -n 3 "$dir/nd.err"))"
[ "$(grep -c 'no display available' "$dir/nd.err")" -eq 1 ] || fail "no display: expected one line saying so: $(cat "$dir/nd.err")"
grep -q '^level 1 won' "$dir/nd.out" || fail "no display: the headless level was not played"
grep -q '"levels_completed":1' "$dir/nd.out" || fail "no display: no report"
! grep -q 'no clip named' "$dir/nd.err" || fail "no display: sounds missing: $(grep 'no clip named' "$dir/nd.err")"
env -u DISPLAY -u WAYLAND_DISPLAY "$game" --screenshot "$dir/x.png" --data-dir "$dir/data-nodisplay" > /dev/null 2>&1
[ $? -eq 1 ] || fail "no display: a screenshot request must fail"

echo "window: loading, menu, run, level complete (frame $((won + 60))), the doubled claim's video countdown," \
  "game over (frame $((lost + 60))), shop, boss," \
  "gift screen, two themes and the stop line checked"
