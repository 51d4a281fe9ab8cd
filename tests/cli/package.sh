#!/usr/bin/env bash
# The Debian package as a player gets it: cpack builds it from this build folder; its control fields
# name the game's section and every package it needs (each library the game links, found through the
# dynamic loader and dpkg, plus the EGL/GL libraries that SDL loads and the fonts); unpacked into a
# temporary root, the installed game runs from an unrelated working folder, uses its own copy of the
# assets and wins a level of the headless autoplay.
set -u
game="$1"
build="$(cd "$(dirname "$game")/.." && pwd)"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

[ -f "$build/CPackConfig.cmake" ] || fail "no CPackConfig.cmake in $build"
for tool in cpack dpkg-deb dpkg-shlibdeps readelf; do
  command -v "$tool" > /dev/null || fail "$tool is missing (scripts/deps.sh installs cmake, dpkg-dev and binutils)"
done
cpack --config "$build/CPackConfig.cmake" -B "$dir/pkg" > "$dir/cpack.txt" 2>&1 \
  || fail "cpack failed: $(tail -n 5 "$dir/cpack.txt")"
debs=("$dir"/pkg/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = squad-run ] || fail "package name is \"$(field Package)\""
[ "$(field Section)" = games ] || fail "section is \"$(field Section)\""
[ -n "$(field Version)" ] && [ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] \
  || fail "version, maintainer or description missing: $(dpkg-deb -f "$deb")"
depends=$(field Depends)
# The package names of Depends, without versions or alternatives' bars.
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/[[:space:]]//g' | grep .)
has() { grep -qx "$1" <<<"$names"; }
for p in libsdl2-2.0-0 libsqlite3-0 libfreetype6 libgles2 libegl1 libstdc++6 libc6 fonts-droid-fallback fonts-dejavu-core; do
  has "$p" || fail "Depends lacks $p: $depends"
done
grep -q '^libbullet' <<<"$names" || fail "Depends lacks the Bullet library: $depends"
# Every package named exists here (the game runs on this machine, so all of them are installed).
while read -r p; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || fail "Depends names $p, which is not an installed package"
done <<<"$names"

root="$dir/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
installed="$root/usr/bin/game"
[ -x "$installed" ] || fail "no usr/bin/game in the package: $(dpkg-deb -c "$deb" | head -n 5)"
[ -f "$root/usr/share/squad-run/assets/scenes/Game.json" ] || fail "the assets are not under usr/share/squad-run/assets"
# Each library the installed game links belongs to a package that Depends names.
for lib in $(readelf -d "$installed" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
  path=$(ldconfig -p | awk -v l="$lib" '$1 == l && /x86-64|x86_64|64bit/ { print $NF; exit }')
  [ -n "$path" ] || path=$(ldconfig -p | awk -v l="$lib" '$1 == l { print $NF; exit }')
  [ -n "$path" ] || fail "the game links $lib, which the loader cannot find"
  owner=""
  for f in "$path" "$(readlink -f "$path")"; do  # merged /usr: a package may list either spelling
    for g in "$f" "${f#/usr}" "/usr$f"; do
      [ -n "$owner" ] || owner=$(dpkg -S "$g" 2>/dev/null | head -n 1 | cut -d: -f1)
    done
  done
  [ -n "$owner" ] || fail "no package owns $path ($lib)"
  has "$owner" || fail "the game links $lib from $owner, which Depends does not name: $depends"
done

# Run from a folder that has nothing to do with the source tree or the build.
mkdir -p "$dir/elsewhere"
(cd "$dir/elsewhere" && "$installed" --headless --autoplay --levels 1 --data-dir "$dir/data") \
  > "$dir/out.txt" 2> "$dir/err.txt" || fail "the installed game failed with status $? ($(grep -v '^info' "$dir/err.txt" | tail -n 3))"
grep -qx "info: assets: $root/usr/share/squad-run/assets (installed)" "$dir/err.txt" \
  || fail "the installed game did not use its own assets: $(grep 'assets' "$dir/err.txt")"
! grep -v '^info' "$dir/err.txt" | grep -q . || fail "error lines: $(grep -v '^info' "$dir/err.txt" | head -n 3)"
grep -q '^level 1 won' "$dir/out.txt" || fail "the installed game did not win its level: $(head -n 3 "$dir/out.txt")"
grep -q '"levels_completed":1' "$dir/out.txt" || fail "no report line: $(tail -n 1 "$dir/out.txt")"
[ -f "$dir/data/settings.db" ] || fail "the installed game wrote no settings.db to its data folder"
echo "package: $(basename "$deb"), Depends: $depends"
