#!/usr/bin/env bash
# The game in its window (on a virtual X server) with its font files missing or broken: the font look-up
# is pointed at a folder of our own (SQUAD_RUN_FONT_DIR, which replaces the system's font folders).
# Empty: one error line, Latin text falls back to the built-in font, Chinese labels are left out, and a
# whole level still plays to its result screen. Only the Latin font, or a damaged Chinese font: one line
# each, no crash. The Chinese font alone, found by its usual file name: no error, and the picture shows
# the labels that the empty folder loses. Needs xvfb-run and the fonts that scripts/deps.sh installs.
set -u
game="$1"
check="$(dirname "$game")/window_png_check"

source "$(dirname "$0")/../support/under_xvfb.sh"
under_xvfb FONT_TEST_UNDER_XVFB 1 "$0" "$@"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
errors() { grep -v -e '^info' -e '^stats: ' "$1"; }
[ -x "$check" ] || fail "$check was not built"
latin=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
cjk=/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf
[ -f "$latin" ] && [ -f "$cjk" ] || fail "the system fonts are missing (scripts/deps.sh installs fonts-dejavu-core and fonts-droid-fallback)"

mkdir -p "$dir/empty" "$dir/latin" "$dir/damaged" "$dir/cjk"
ln -s "$latin" "$dir/latin/DejaVuSans-Bold.ttf"
head -c 4096 /dev/urandom > "$dir/damaged/DroidSansFallbackFull.ttf"
ln -s "$cjk" "$dir/cjk/DroidSansFallbackFull.ttf"

run() {  # folder game-arguments...: the run must succeed; its error lines land in $errs
  local folder=$1
  shift
  SQUAD_RUN_FONT_DIR="$dir/$folder" "$game" --stats --data-dir "$dir/data-$folder" "$@" \
    > "$dir/$folder.out" 2> "$dir/$folder.err"
  local status=$?
  [ $status -eq 0 ] || fail "$folder: exit status $status ($(errors "$dir/$folder.err" | tail -n 3))"
  errs=$(errors "$dir/$folder.err")
}
one_line() {  # folder pattern
  [ "$(grep -c . <<<"$errs")" -eq 1 ] && grep -q -- "$2" <<<"$errs" \
    || fail "$1: expected one error line matching \"$2\", got: $errs"
}

# The empty folder, through a whole level in the window: the HUD, the coin pop-ups and the result screen.
run empty --autoplay --levels 1 --screenshot "$dir/level.png"
one_line empty "^error: font: no Chinese font found in $dir/empty; Chinese labels will not show, Latin text uses the built-in font$"
grep -q '"levels_completed":1' "$dir/empty.out" || fail "empty: the level was not won: $(tail -n 1 "$dir/empty.out")"
[ -s "$dir/level.png" ] || fail "empty: no screenshot of the level's end"

# The first frames of the loading screen (its title and tip are Chinese) with each folder.
run empty --frames 20 --screenshot "$dir/empty.png"
run latin --frames 20 --screenshot "$dir/latin.png"
one_line latin "^error: font: no Chinese font found in $dir/latin; Chinese labels will not show$"
run damaged --frames 20 --screenshot "$dir/damaged.png"
one_line damaged "^error: font: cannot open $dir/damaged/DroidSansFallbackFull.ttf; Chinese labels will not show, Latin text uses the built-in font$"
run cjk --frames 20 --screenshot "$dir/cjk.png"
[ -z "$errs" ] || fail "cjk: the Chinese font in the folder was not found: $errs"

for shot in empty latin damaged cjk; do
  whole=$("$check" stats "$dir/$shot.png") || fail "$shot: unreadable screenshot"
  distinct=$(grep -o 'distinct=[0-9]*' <<<"$whole" | cut -d= -f2)
  [ "${distinct:-0}" -ge 1000 ] || fail "$shot: the picture looks blank: $whole"
done
# The loading screen's Chinese text shows with the font and is missing without it.
changed=$("$check" diff "$dir/empty.png" "$dir/cjk.png" | grep -o 'changed=[0-9.]*' | cut -d= -f2)
awk -v c="${changed:-0}" 'BEGIN { exit !(c > 0.002) }' || fail "the pictures with and without the Chinese font look alike (changed $changed)"
echo "missing font: one line per broken folder, the built-in font and a level played; changed share $changed"
