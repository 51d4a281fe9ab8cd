# Sourced by the tests that open the game's window: re-runs the calling script once under a virtual X
# server of the phone's portrait size (540x960, 24-bit). The variable named by MARKER tells the second run
# that it is the one under the server. Without xvfb-run it says so and exits with STATUS (1 fails the test,
# 77 has CTest report it as skipped; scripts/deps.sh installs xvfb, so neither happens on a machine that
# the scripts set up).
# Usage: under_xvfb MARKER STATUS "$0" "$@"
under_xvfb() {
  local marker=$1 status=$2 script=$3
  shift 3
  [ -n "${!marker:-}" ] && return 0
  if ! command -v xvfb-run > /dev/null; then
    local word=FAIL
    [ "$status" -eq 77 ] && word=SKIP
    echo "$word: xvfb-run is missing (scripts/deps.sh installs xvfb)"
    exit "$status"
  fi
  export "$marker=1"
  exec xvfb-run -a -s "-screen 0 540x960x24" bash "$script" "$@"
}
