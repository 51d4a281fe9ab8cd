#!/usr/bin/env bash
# Figures of the web build (build/web, or the folder given), measured in headless Chromium:
#   count web_wasm_kb, count web_transfer_gzip_kb, count web_single_file_kb, ms web_first_frame,
#   us web_level_frame_busiest (tests/web/web_bench.py says how each is measured).
# Prints one "kind name value" line per figure, or "kind name missing" when it could not be measured.
# Usage: bench/web_bench.sh [WEB_DIR]
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
web="${1:-$here/build/web}"
figures=("count web_wasm_kb" "count web_transfer_gzip_kb" "count web_single_file_kb" "ms web_first_frame"
         "us web_level_frame_busiest")
out=$(bash "$here/tests/web/run_python.sh" web_bench.py "$web")
status=$?
# Whatever the measurement printed, then every figure it could not reach.
grep -E '^(count|ms|us|ratio) ' <<<"$out"
[ $status -eq 0 ] || echo "web_bench: $(grep -vE '^(count|ms|us|ratio) ' <<<"$out" | tail -n 3)" >&2
for f in "${figures[@]}"; do
  grep -q "^$f " <<<"$out" || echo "$f missing"
done
