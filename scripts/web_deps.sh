#!/usr/bin/env bash
# Builds the libraries of the web build (SDL2, Bullet, SQLite, FreeType) for WebAssembly with
# emscripten, from the Debian source packages of the versions pinned below, into a cache outside the
# clone: ${XDG_CACHE_HOME:-$HOME/.cache}/squad-run-wasm/<key>. The key covers the versions, the
# emscripten version and the flags, so a second run, and a fresh clone on the same machine, reuse it.
#
# The sources come through apt-get with an apt configuration of its own inside the build folder (a
# deb-src line for Debian's archive): nothing of the system's apt setup changes.
#
# Run it, or source it: either way it ends with WEB_DEPS_PREFIX set (and printed when run) to the
# folder holding include/ and lib/. nlohmann-json and glm are header-only and come from the system.
set -euo pipefail

# The pinned versions: the Debian source packages of the native build's libraries.
WEB_DEPS_SDL2="libsdl2=2.26.5+dfsg-1"
WEB_DEPS_BULLET="bullet=3.24+dfsg-2"
WEB_DEPS_SQLITE="sqlite3=3.40.1-2+deb12u2"
WEB_DEPS_FREETYPE="freetype=2.12.1+dfsg-5+deb12u4"
WEB_DEPS_SUITES="bookworm bookworm-updates"
WEB_DEPS_MIRROR="http://deb.debian.org/debian"
WEB_DEPS_SECURITY_MIRROR="http://deb.debian.org/debian-security"
# Compiler flags of every library (the game's own flags are set by CMake): small, the page is downloaded.
WEB_DEPS_CFLAGS="-Os"
# SQLite: single-threaded, without what the settings store never uses (the options SQLite recommends and
# documents as safe for the amalgamation).
WEB_DEPS_SQLITE_DEFINES="-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0
 -DSQLITE_OMIT_JSON -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_SHARED_CACHE
 -DSQLITE_OMIT_DECLTYPE -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_MAX_EXPR_DEPTH=0 -DSQLITE_USE_ALLOCA"
# Bumped whenever the way a library is built changes.
WEB_DEPS_RECIPE=3

web_deps_main() {
    # emscripten's JavaScript tools need the node modules of Debian's packages.
    export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
    local root here
    here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
    root="$here"
    local work="$root/build/web-deps"
    local emver
    emver="$(emcc -dumpversion 2>/dev/null || true)"
    if [ -z "$emver" ]; then
        echo "web-deps: emcc is missing (scripts/deps.sh installs the emscripten package)" >&2
        return 1
    fi
    local key
    key="$(printf '%s\n' "$WEB_DEPS_SDL2" "$WEB_DEPS_BULLET" "$WEB_DEPS_SQLITE" "$WEB_DEPS_FREETYPE" \
        "$WEB_DEPS_CFLAGS" "$WEB_DEPS_SQLITE_DEFINES" "$WEB_DEPS_RECIPE" "emcc $emver" | sha256sum | cut -c1-16)"
    local cache="${XDG_CACHE_HOME:-$HOME/.cache}/squad-run-wasm/$key"
    if [ -f "$cache/.complete" ]; then
        WEB_DEPS_PREFIX="$cache"
        return 0
    fi
    echo "web-deps: building SDL2, Bullet, SQLite and FreeType for wasm into $cache (once per machine)"
    mkdir -p "$work" "$cache"
    local prefix="$cache"
    local jobs
    jobs="$(nproc 2>/dev/null || echo 4)"

    # An apt configuration of our own: source lines, lists and downloads all inside the build folder.
    local apt="$work/apt"
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts"
    {
        for suite in $WEB_DEPS_SUITES; do
            echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $WEB_DEPS_MIRROR $suite main"
        done
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $WEB_DEPS_SECURITY_MIRROR bookworm-security main"
    } >"$apt/sources.list"
    local aptopts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=$(id -un)"
        -o "Debug::NoLocking=1")
    echo "web-deps: apt-get update (source lists only, kept in build/web-deps/apt)"
    apt-get "${aptopts[@]}" -qq update

    local src="$work/src"
    mkdir -p "$src"
    local pkg dir
    for pkg in "$WEB_DEPS_SDL2" "$WEB_DEPS_BULLET" "$WEB_DEPS_SQLITE" "$WEB_DEPS_FREETYPE"; do
        dir="$src/${pkg%%=*}"
        if [ ! -f "$dir/.unpacked" ]; then
            echo "web-deps: apt-get source $pkg"
            rm -rf "$dir" && mkdir -p "$dir"
            (cd "$dir" && apt-get "${aptopts[@]}" -qq source "$pkg" >/dev/null)
            touch "$dir/.unpacked"
        fi
    done
    local d_sdl d_bullet d_sqlite d_ft
    d_sdl="$(find "$src/libsdl2" -mindepth 1 -maxdepth 1 -type d | head -1)"
    d_bullet="$(find "$src/bullet" -mindepth 1 -maxdepth 1 -type d | head -1)"
    d_sqlite="$(find "$src/sqlite3" -mindepth 1 -maxdepth 1 -type d | head -1)"
    d_ft="$(find "$src/freetype" -mindepth 1 -maxdepth 1 -type d | head -1)"

    local ob="$work/obj"
    rm -rf "$ob" && mkdir -p "$ob"

    # SDL2 with its own emscripten backend (video, audio, events), no threads, no 2D renderer (the game
    # draws with GL).
    echo "web-deps: SDL2"
    emcmake cmake -S "$d_sdl" -B "$ob/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$WEB_DEPS_CFLAGS" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF \
        -DSDL_ATOMIC=OFF -DSDL_HIDAPI=OFF -DSDL_JOYSTICK=ON -DSDL_RENDER=OFF \
        -DSDL_OFFSCREEN=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF >"$ob/sdl2.log" 2>&1 || { tail -30 "$ob/sdl2.log"; return 1; }
    cmake --build "$ob/sdl2" -j "$jobs" >>"$ob/sdl2.log" 2>&1 || { tail -30 "$ob/sdl2.log"; return 1; }
    cmake --install "$ob/sdl2" >>"$ob/sdl2.log" 2>&1

    # Bullet: the collision and dynamics libraries and the maths under them.
    echo "web-deps: Bullet"
    emcmake cmake -S "$d_bullet" -B "$ob/bullet" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_CXX_FLAGS="$WEB_DEPS_CFLAGS" -DCMAKE_C_FLAGS="$WEB_DEPS_CFLAGS" \
        -DBUILD_SHARED_LIBS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
        -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_PYBULLET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
        -DINSTALL_LIBS=ON -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBULLET2_MULTITHREADING=OFF \
        -DUSE_DOUBLE_PRECISION=OFF >"$ob/bullet.log" 2>&1 || { tail -30 "$ob/bullet.log"; return 1; }
    cmake --build "$ob/bullet" -j "$jobs" --target BulletDynamics BulletCollision LinearMath \
        >>"$ob/bullet.log" 2>&1 || { tail -30 "$ob/bullet.log"; return 1; }
    mkdir -p "$prefix/lib" "$prefix/include/bullet"
    find "$ob/bullet" -name 'libBullet*.a' -exec cp {} "$prefix/lib/" \;
    find "$ob/bullet" -name 'libLinearMath*.a' -exec cp {} "$prefix/lib/" \;
    (cd "$d_bullet/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)

    # SQLite: the amalgamation, single-threaded.
    echo "web-deps: SQLite"
    mkdir -p "$ob/sqlite"
    local amal="$d_sqlite/sqlite3.c"
    if [ ! -f "$amal" ]; then
        (cd "$d_sqlite" && ./configure >"$ob/sqlite/conf.log" 2>&1 && make sqlite3.c >>"$ob/sqlite/conf.log" 2>&1) ||
            { tail -30 "$ob/sqlite/conf.log"; return 1; }
    fi
    # shellcheck disable=SC2086
    emcc $WEB_DEPS_CFLAGS $WEB_DEPS_SQLITE_DEFINES -c "$amal" -o "$ob/sqlite/sqlite3.o"
    emar rcs "$prefix/lib/libsqlite3.a" "$ob/sqlite/sqlite3.o"
    cp "$d_sqlite/sqlite3.h" "$prefix/include/"
    [ -f "$d_sqlite/sqlite3ext.h" ] && cp "$d_sqlite/sqlite3ext.h" "$prefix/include/"

    # FreeType without the optional libraries (no zlib, PNG, HarfBuzz, Brotli, bzip2), and with only the
    # modules the game's atlas uses: TrueType outlines, rendered unhinted, then turned into distance
    # fields (the other drivers, the hinters and their interpreters would only add to the download).
    echo "web-deps: FreeType"
    cat >"$d_ft/include/freetype/config/ftmodule.h" <<'MODULES'
/* The modules of the web build's FreeType (written by scripts/web_deps.sh). */
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_sdf_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_bitmap_sdf_renderer_class )
MODULES
    sed -i -e 's|^#define TT_CONFIG_OPTION_BYTECODE_INTERPRETER|/* #undef TT_CONFIG_OPTION_BYTECODE_INTERPRETER */|' \
        -e 's|^#define FT_CONFIG_OPTION_USE_LZW|/* #undef FT_CONFIG_OPTION_USE_LZW */|' \
        -e 's|^#define FT_CONFIG_OPTION_USE_ZLIB|/* #undef FT_CONFIG_OPTION_USE_ZLIB */|' \
        "$d_ft/include/freetype/config/ftoption.h"
    emcmake cmake -S "$d_ft" -B "$ob/freetype" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$WEB_DEPS_CFLAGS" -DBUILD_SHARED_LIBS=OFF \
        -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_DISABLE_BROTLI=ON >"$ob/freetype.log" 2>&1 || { tail -30 "$ob/freetype.log"; return 1; }
    cmake --build "$ob/freetype" -j "$jobs" >>"$ob/freetype.log" 2>&1 || { tail -30 "$ob/freetype.log"; return 1; }
    cmake --install "$ob/freetype" >>"$ob/freetype.log" 2>&1

    printf '%s\n' "$WEB_DEPS_SDL2" "$WEB_DEPS_BULLET" "$WEB_DEPS_SQLITE" "$WEB_DEPS_FREETYPE" "emcc $emver" \
        >"$cache/VERSIONS"
    touch "$cache/.complete"
    WEB_DEPS_PREFIX="$cache"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    web_deps_main
    echo "$WEB_DEPS_PREFIX"
else
    web_deps_main || return 1
fi
