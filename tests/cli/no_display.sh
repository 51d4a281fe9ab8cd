#!/usr/bin/env bash
# The game started for its window where no display can be reached: no display variables, an X display
# that nobody serves, a video driver that does not exist, X11 forced with no server. Each time the game
# says so in one line and plays one level of the headless autoplay instead (what scripts/run relies on),
# with its report and its sounds; a screenshot, which needs the window, fails with status 1 and one line.
set -u
game="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# No display, and no Wayland socket reachable either (a developer's desktop session must not leak in).
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER)
cases=(
  "nothing set|"
  "an X display nobody serves|DISPLAY=:4242"
  "a video driver that does not exist|SDL_VIDEODRIVER=no-such-driver"
  "X11 asked for by name|SDL_VIDEODRIVER=x11"
)
i=0
for c in "${cases[@]}"; do
  i=$((i + 1))
  name=${c%%|*}
  vars=${c#*|}
  # shellcheck disable=SC2086
  "${nodisplay[@]}" $vars "$game" --data-dir "$dir/data-$i" > "$dir/out.txt" 2> "$dir/err.txt"
  status=$?
  [ $status -eq 0 ] || fail "$name: exit status $status ($(grep -v '^info' "$dir/err.txt" | tail -n 3))"
  [ "$(grep -c 'no display available' "$dir/err.txt")" -eq 1 ] \
    || fail "$name: expected one line saying there is no display: $(cat "$dir/err.txt")"
  [ "$(grep -v '^info' "$dir/err.txt" | wc -l)" -eq 1 ] || fail "$name: other lines too: $(grep -v '^info' "$dir/err.txt")"
  grep -q '^level 1 won' "$dir/out.txt" || fail "$name: the headless level was not played: $(head -n 3 "$dir/out.txt")"
  grep -q '"levels_completed":1' "$dir/out.txt" || fail "$name: no report: $(tail -n 1 "$dir/out.txt")"
done

"${nodisplay[@]}" "$game" --screenshot "$dir/x.png" --data-dir "$dir/data-shot" > "$dir/out.txt" 2> "$dir/err.txt"
status=$?
[ $status -eq 1 ] || fail "a screenshot without a display must fail with status 1, got $status"
[ "$(grep -v '^info' "$dir/err.txt" | wc -l)" -eq 1 ] && grep -q 'no display available' "$dir/err.txt" \
  || fail "a screenshot without a display: expected one line: $(cat "$dir/err.txt")"
[ ! -e "$dir/x.png" ] || fail "a screenshot without a display wrote a file"
echo "no display: ${#cases[@]} ways, each one line and a headless level"
