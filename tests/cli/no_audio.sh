#!/usr/bin/env bash
# The game where no sound can be played: an audio driver that does not exist, and a sound server that is
# not running. In the window (on a virtual X server) it says so in one line, plays a level through to
# its result screen with every sound silently skipped, and quits normally; the headless autoplay never
# opens a device and is not disturbed either. Needs xvfb-run (scripts/deps.sh installs xvfb).
set -u
game="$1"

source "$(dirname "$0")/../support/under_xvfb.sh"
under_xvfb NO_AUDIO_TEST_UNDER_XVFB 1 "$0" "$@"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
errors() { grep -v -e '^info' -e '^stats: ' "$1"; }  # the window's --stats summary is not an error

# name|environment|game arguments|what the stats line must show: the first plays a whole level in the
# window (shots, kills, the finish and its jingle), the second the menu's first seconds.
cases=(
  "no such audio driver|SDL_AUDIODRIVER=no-such-driver|--autoplay --levels 1 --screenshot $dir/1.png|\"levels_completed\":1"
  "sound server not running|SDL_AUDIODRIVER=pulseaudio PULSE_SERVER=unix:$dir/no-such-socket|--frames 120 --screenshot $dir/2.png|\"frames\":120"
)
i=0
for c in "${cases[@]}"; do
  i=$((i + 1))
  IFS='|' read -r name vars args expect <<<"$c"
  # shellcheck disable=SC2086
  env $vars "$game" --stats --data-dir "$dir/data-$i" $args > "$dir/out.txt" 2> "$dir/err.txt"
  status=$?
  [ $status -eq 0 ] || fail "$name: exit status $status ($(errors "$dir/err.txt" | tail -n 3))"
  [ "$(grep -c '^info: audio: ' "$dir/err.txt")" -eq 1 ] && grep -q '^info: audio: no sound device' "$dir/err.txt" \
    || fail "$name: expected one line saying there is no sound device: $(grep 'audio' "$dir/err.txt")"
  ! errors "$dir/err.txt" | grep -q . || fail "$name: error lines: $(errors "$dir/err.txt" | head -n 3)"
  [ -s "$dir/$i.png" ] || fail "$name: the window run did not reach its screenshot"
  grep -q "$expect" "$dir/out.txt" || fail "$name: the stats line lacks $expect: $(tail -n 1 "$dir/out.txt")"
done

SDL_AUDIODRIVER=no-such-driver "$game" --headless --autoplay --levels 1 --data-dir "$dir/data-headless" \
  > "$dir/out.txt" 2> "$dir/err.txt" || fail "headless: exit status $? ($(errors "$dir/err.txt" | tail -n 3))"
! errors "$dir/err.txt" | grep -q . || fail "headless: error lines: $(errors "$dir/err.txt" | head -n 3)"
grep -q '"levels_completed":1' "$dir/out.txt" || fail "headless: the level was not won: $(tail -n 1 "$dir/out.txt")"
echo "no audio: ${#cases[@]} window runs and the headless autoplay, silent and whole"
