#!/usr/bin/env bash
# The headless autoplay killed with SIGKILL at 20 random moments (start-up, menus, runs, result screens,
# scene loads), each run continuing on the database the previous kill left. After every kill the database
# opens and passes PRAGMA integrity_check, holds only keys and values the game writes, with the values of
# each frame in agreement (tests/support/check_settings.py), and has lost at most the last frame's writes:
#
# - the game prints a level's line ("..., stored level N, ...") after the frame whose flush stored N, so
#   the database holds at least the N of the last line before the kill; and since the next level is won
#   only after that line, at most N + 1;
# - the stored level never goes back from one kill to the next, the next run's lines go on from it (each
#   line: the level before it, plus one when won), and the login's account id, once stored, stays;
# - the game reopens every such database without an error line and without setting it aside as corrupt.
#
# The delays and the game's seeds come from a seeded generator; the seed is printed, and KILL_SEED=n repeats
# them (where the game stands after a delay still depends on the machine's speed). The delays suit the
# release build, which plays about ten levels a second; the sanitizer build gets through few levels.
set -u
game="$1"
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../support/check_settings.py"
assets="$here/../../assets"
kills=20
kMaxDelayMs=1500
seed="${KILL_SEED:-$(( $(date +%s%N) / 1000 % 1000000 ))}"
RANDOM=$seed
echo "killed at random: seed $seed (KILL_SEED=$seed repeats these kills)"
dir=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 $pid 2>/dev/null; rm -rf "$dir"' EXIT
fail() { echo "FAIL (seed $seed, kill $k): $*"; exit 1; }
data="$dir/data"

# The stored level of each complete level line (a line cut by the kill would have no theme at its end).
line_re='^level [0-9]+ (won|lost): .*, stored level -?[0-9]+, theme -?[0-9]+$'

k=0
level=0      # the stored level the last kill left (none yet: 0)
account=""
existed=false
for k in $(seq 1 $kills); do
  delay_ms=$((RANDOM % kMaxDelayMs))
  game_seed=$RANDOM
  "$game" --headless --autoplay --levels 100000 --seed "$game_seed" --data-dir "$data" > "$dir/out" 2> "$dir/err" &
  pid=$!
  sleep "$(awk -v ms="$delay_ms" 'BEGIN { printf "%.3f", ms / 1000 }')"
  kill -0 $pid 2> /dev/null || fail "the game ended before the kill: $(grep -v '^info' "$dir/err" | tail -n 3)"
  kill -9 $pid
  wait $pid 2> /dev/null
  pid=

  ! grep -v '^info' "$dir/err" | grep -q . \
    || fail "the game reported errors on the database of kill $((k - 1)): $(grep -v '^info' "$dir/err" | head -n 3)"
  ! ls "$data"/settings.db.corrupt-* > /dev/null 2>&1 || fail "the game set the database aside as corrupt"

  # The run's lines go on from the last database: each adds one level when won.
  expected=$level
  last=$level
  lines=0
  while read -r line; do
    stored=$(grep -o 'stored level -\?[0-9]*' <<<"$line" | grep -o -- '-\?[0-9]*$')
    [[ "$line" == *" won:"* ]] && expected=$((expected + 1))
    [ "$stored" -eq "$expected" ] || fail "\"$line\" after stored level $last (expected $expected)"
    last=$stored
    lines=$((lines + 1))
  done < <(grep -E "$line_re" "$dir/out")

  # Check a copy, so that the next run is the first to open the files the kill left (its WAL included).
  rm -rf "$dir/copy" && mkdir "$dir/copy"
  cp "$data"/settings.db* "$dir/copy/" 2> /dev/null
  result=$(/usr/bin/python3 "$check" "$dir/copy/settings.db" "$assets") || fail "after ${delay_ms} ms: $result"
  if [ "$result" = MISSING ]; then
    ! $existed || fail "the database is gone"
    [ "$lines" -eq 0 ] || fail "levels were stored but there is no database"
    echo "kill $k after ${delay_ms} ms: no database yet"
    continue
  fi
  existed=true
  now=$(awk '$1 == "LEVEL" { print $2 }' <<<"$result")
  id=$(awk '$1 == "ACCOUNT" { print $2 }' <<<"$result")
  [ "$now" -ge "$level" ] || fail "the stored level went back from $level to $now"
  [ "$now" -ge "$last" ] && [ "$now" -le $((last + 1)) ] \
    || fail "killed after stored level $last was reported, the database holds level $now"
  [ -z "$account" ] || [ "$id" = "$account" ] || fail "the account id changed from $account to ${id:-none}"
  [ -n "$id" ] && account=$id
  echo "kill $k after ${delay_ms} ms: $lines levels played, stored level $now (last line: $last)"
  level=$now
done
[ "$level" -gt 0 ] || fail "no level was ever stored: the kills came too early to test anything"
echo "killed at random: $kills kills, the database reached level $level"

# The check itself: it accepts the database of a game that played 16 levels and quit normally (upgrades,
# three cycles and a purchase in it), and rejects each change below made to a copy of that database, the
# writes a torn frame or another program would leave.
k=check
"$game" --headless --autoplay --levels 16 --seed 5 --data-dir "$dir/clean" > "$dir/clean.out" 2> /dev/null \
  || fail "16 levels: exit status $?"
result=$(/usr/bin/python3 "$check" "$dir/clean/settings.db" "$assets") || fail "a clean game's database: $result"
grep -q '"Soldier":1' "$dir/clean.out" && grep -q '"LEVEL":16' "$dir/clean.out" \
  || fail "the 16 levels did not buy a character or win every level: $(tail -n 1 "$dir/clean.out")"
mutations=(
  "UPDATE settings SET value = value - 1 WHERE key = 'BULLETLEVEL'"        # an upgrade without its price
  "UPDATE settings SET value = value + 1 WHERE key = 'LEVEL'"              # a level without its counter
  "UPDATE settings SET value = value + 10 WHERE key = 'ENEMYHEALTHPOINTKEY'"  # a cycle step half written
  "INSERT INTO settings VALUES('BOGUS', 1)"                                # a key the game never writes
  "UPDATE settings SET value = 'lots' WHERE key = 'COINS'"                 # not an integer
  "UPDATE settings SET value = -1 WHERE key = 'COINS'"                     # out of range
  "DELETE FROM settings WHERE key = 'BULLETSUPGRADECOINS'"                 # part of the first frame
  "DELETE FROM settings WHERE key = 'Soldier'"                             # a selection without its purchase
  "INSERT OR REPLACE INTO settings VALUES('SOUNDS', 2)"                    # a toggle is 0 or 1
  "CREATE TABLE extra(x)"                                                  # a table the game never makes
)
for m in "${mutations[@]}"; do
  rm -rf "$dir/m" && mkdir "$dir/m" && cp "$dir/clean"/settings.db* "$dir/m/"
  /usr/bin/python3 -c 'import sqlite3, sys
db = sqlite3.connect(sys.argv[1]); db.execute(sys.argv[2]); db.commit()' "$dir/m/settings.db" "$m" || fail "cannot apply: $m"
  ! /usr/bin/python3 "$check" "$dir/m/settings.db" "$assets" > "$dir/m/out" || fail "the check accepts: $m"
  echo "  rejected: $m ($(head -n 1 "$dir/m/out"))"
done
# Garbage over the second page: the file no longer passes the integrity check (or does not open).
rm -rf "$dir/m" && mkdir "$dir/m" && cp "$dir/clean"/settings.db* "$dir/m/"
/usr/bin/python3 -c 'import sqlite3, sys
db = sqlite3.connect(sys.argv[1]); db.execute("PRAGMA wal_checkpoint(TRUNCATE)"); db.close()' "$dir/m/settings.db"
printf 'garbage%.0s' $(seq 1 400) | dd of="$dir/m/settings.db" bs=1 seek=4100 conv=notrunc status=none
! /usr/bin/python3 "$check" "$dir/m/settings.db" "$assets" > "$dir/m/out" || fail "the check accepts a damaged file"
echo "  rejected: a damaged file ($(head -n 1 "$dir/m/out"))"
echo "killed at random: the check rejects ${#mutations[@]} kinds of foreign or torn writes and a damaged file"
