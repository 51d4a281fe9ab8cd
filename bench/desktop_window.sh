#!/usr/bin/env bash
# Desktop figures, measured in a real 540 x 960 window on a virtual X server with software GL:
#   count draw_calls_max        the busiest frame's GL draw calls while the bot plays LEVELS levels (every
#                               authored level, the pool past them, six themes, bosses and gift screens)
#   ms frame_submit             median CPU time the renderer takes to build and submit a frame (the
#                               simulation excluded), from the same run
#   ms frame_max_after_first_second  the longest frame of that run once its first second is over: a
#                               hitch a player would see (new glyphs, a scene load)
#   ms startup_first_frame      process start to the first presented frame, median of five cold starts,
#                               timed from outside the process (exec and dynamic linking included)
# Usage: bench/desktop_window.sh BIN_DIR [LEVELS]. Prints one "kind name value" line per figure, or
# "kind name missing" when it could not be measured.
set -u
bin="$1"
levels="${2:-12}"
figures=("count draw_calls_max" "ms frame_submit" "ms frame_max_after_first_second" "ms startup_first_frame")
missing() { for f in "${figures[@]}"; do echo "$f missing"; done; exit 0; }

if [ -z "${DESKTOP_BENCH_UNDER_XVFB:-}" ]; then
  command -v xvfb-run > /dev/null || { echo "desktop_window: xvfb-run is missing" >&2; missing; }
  DESKTOP_BENCH_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 540x960x24" bash "$0" "$@"
fi

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
json() { grep -o "\"$1\":{[^}]*}" <<<"$2" | grep -o "\"$3\":[0-9.]*" | cut -d: -f2; }
scalar() { grep -o "\"$1\":[0-9.]*" <<<"$2" | head -n 1 | cut -d: -f2; }

# Every authored level, autoplayed in the window at the fixed frame time (the frame cap only guards
# against a bot that never finishes).
if "$bin/game" --autoplay --levels "$levels" --frames $((levels * 6000)) --stats --data-dir "$dir/all" \
    > "$dir/all.out" 2> "$dir/all.err"; then
  stats=$(tail -n 1 "$dir/all.out")
  draw=$(json draw_calls "$stats" max)
  submit=$(json submit_ms "$stats" median)
  hitch=$(scalar frame_max_after_first_second "$stats")
else
  echo "desktop_window: the autoplay run failed: $(tail -n 3 "$dir/all.err")" >&2
fi
if [ -n "${draw:-}" ]; then printf 'count draw_calls_max %.0f\n' "$draw"; else echo "count draw_calls_max missing"; fi
if [ -n "${submit:-}" ]; then printf 'ms frame_submit %.3f\n' "$submit"; else echo "ms frame_submit missing"; fi
if [ -n "${hitch:-}" ]; then
  printf 'ms frame_max_after_first_second %.1f\n' "$hitch"
else
  echo "ms frame_max_after_first_second missing"
fi

# Cold starts to the first presented frame, each with a fresh data folder.
starts=()
for i in 1 2 3 4 5; do
  t0=$(date +%s%N)
  out=$("$bin/game" --frames 1 --stats --data-dir "$dir/start$i" 2> /dev/null | tail -n 1)
  first=$(scalar first_present_unix_ms "$out")
  [ -n "$first" ] && starts+=("$(awk -v f="$first" -v t="$t0" 'BEGIN { printf "%.3f", f - t / 1e6 }')")
done
if [ ${#starts[@]} -gt 0 ]; then
  printf '%s\n' "${starts[@]}" | sort -g | awk '{ v[NR] = $1 } END { printf "ms startup_first_frame %.1f\n", v[int((NR + 1) / 2)] }'
else
  echo "ms startup_first_frame missing"
fi
