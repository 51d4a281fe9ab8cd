#!/usr/bin/env bash
# A long headless autoplay, twice: once in the debug build under AddressSanitizer and
# UndefinedBehaviorSanitizer (it must end with status 0 and not one sanitizer report, leaks included), and
# once in the release build, whose resident memory at the end of the run may be at most 2048 kB above what
# it was right after the 10th level over 300 levels. Memory that grows level by level (a list that is only
# ever appended to, a scene that is never freed) shows as a steady climb between the two figures, so a
# shorter run gets the same allowance per level (2048 kB over 290 levels), but never less than 256 kB, the
# allocator's own give and take: the 30-level form allows 256 kB, where a climb of 16 kB a level shows.
#
#   tests/cli/soak.sh GAME_DEBUG GAME_RELEASE LEVELS [SEED]
#
# scripts/soak runs 300 levels; scripts/test runs 30.
set -u
if [ $# -lt 3 ] || ! [[ "$3" =~ ^[0-9]+$ ]] || [ "$3" -le 10 ]; then
  echo "usage: tests/cli/soak.sh GAME_DEBUG GAME_RELEASE LEVELS [SEED] (LEVELS above 10: memory is compared from the 10th on)" >&2
  exit 2
fi
debug_game="$1"
release_game="$2"
levels="$3"
seed="${4:-1}"
kLimitKb=$(( 2048 * (levels - 10) / 290 ))
[ "$kLimitKb" -ge 256 ] || kLimitKb=256
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Plays the levels with one build; leaves the last line (the JSON report) in $report and the seconds taken
# in $seconds.
play() {  # name game
  local name=$1 game=$2 start end status
  start=$(date +%s.%N)
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
    "$game" --headless --autoplay --levels "$levels" --seed "$seed" --data-dir "$dir/$name" \
    > "$dir/$name.out" 2> "$dir/$name.err"
  status=$?
  end=$(date +%s.%N)
  seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')
  # Sanitizer reports go to standard error; so do the game's error lines (anything but "info").
  if grep -qE 'runtime error:|ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|SUMMARY: [A-Za-z]*Sanitizer' \
       "$dir/$name.err"; then
    grep -m 1 -B 2 -A 30 -E 'runtime error:|ERROR: [A-Za-z]*Sanitizer' "$dir/$name.err"
    fail "$name: a sanitizer report after $(grep -c '^level ' "$dir/$name.out") levels"
  fi
  [ "$status" -eq 0 ] || fail "$name: exit status $status ($(grep -v '^info' "$dir/$name.err" | tail -n 3))"
  ! grep -v '^info' "$dir/$name.err" | grep -q . || fail "$name: error lines: $(grep -v '^info' "$dir/$name.err" | head -n 3)"
  [ "$(grep -c '^level ' "$dir/$name.out")" -eq "$levels" ] \
    || fail "$name: expected $levels level lines, found $(grep -c '^level ' "$dir/$name.out")"
  report=$(tail -n 1 "$dir/$name.out")
  [[ "$report" == "{"* ]] || fail "$name: the last line is not the report: $report"
}
num() { grep -o "\"$1\":-\?[0-9]*" <<<"$report" | head -n 1 | cut -d: -f2; }

play debug "$debug_game"
echo "soak debug (sanitizers): $levels levels, $(num levels_completed) won, in ${seconds} s, no sanitizer report"

play release "$release_game"
after10=$(num rss_kb_after_10)
end=$(num rss_kb_end)
[ -n "$after10" ] && [ -n "$end" ] || fail "release: the report has no resident memory figures: ${report:0:300}"
growth=$((end - after10))
echo "soak release: $levels levels, $(num levels_completed) won, in ${seconds} s; resident memory ${after10} kB after 10 levels, ${end} kB at the end (${growth} kB more)"
[ "$growth" -le "$kLimitKb" ] \
  || fail "release: resident memory grew by $growth kB between the 10th level and the end (limit $kLimitKb kB)"
