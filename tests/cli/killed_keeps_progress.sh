#!/usr/bin/env bash
# A game that is killed (the phone's task switcher, a crash, a power cut) keeps the progress of its last
# frame: the headless autoplay is killed with SIGKILL right after it reported a finished level, and the
# database it leaves opens with that level and wallet (or later ones) in it. Progress is written at the
# end of every frame, not only on a clean quit.
set -u
game="$1"
dump="$2"
dir=$(mktemp -d)
trap 'kill -9 $pid 2>/dev/null; rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for target in 2 4; do
  rm -rf "$dir/d"
  "$game" --headless --autoplay --levels 40 --seed 3 --data-dir "$dir/d" > "$dir/out" 2> /dev/null &
  pid=$!
  for _ in $(seq 1 600); do
    grep -q "^level $target " "$dir/out" && break
    kill -0 $pid 2> /dev/null || fail "the game ended before level $target"
    sleep 0.02
  done
  kill -9 $pid 2> /dev/null
  wait $pid 2> /dev/null
  line=$(grep "^level $target " "$dir/out") || fail "no line for level $target: $(cat "$dir/out")"
  ! grep -q '^{' "$dir/out" || fail "the game finished before it was killed"
  stored=$(grep -o 'stored level [0-9]*' <<<"$line" | grep -o '[0-9]*$')
  values=$("$dump" "$dir/d/settings.db") || fail "the database of a killed game does not open"
  level=$(awk '$1 == "LEVEL" { print $2 }' <<<"$values")
  [ -n "$level" ] && [ "$level" -ge "$stored" ] \
    || fail "killed after \"$line\": the database holds level ${level:-none} (values: $values)"
  echo "killed after level $target: the database holds level $level"
done
