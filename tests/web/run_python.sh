#!/usr/bin/env bash
# Runs a Python script of this folder with a Python that imports selenium: python3 on PATH may be one
# without Debian's modules, so Debian's own comes next. Usage: run_python.sh SCRIPT [ARGS...]
here=$(cd "$(dirname "$0")" && pwd)
script=$1
shift
for py in python3 /usr/bin/python3; do
  if command -v "$py" > /dev/null && "$py" -c 'import selenium' 2> /dev/null; then
    exec "$py" "$here/$script" "$@"
  fi
done
echo "FAIL: no Python that imports selenium (scripts/deps.sh installs python3-selenium)"
exit 1
