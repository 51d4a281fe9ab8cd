# Shared by scripts/run, scripts/test and scripts/bench: installs the missing Debian packages and
# builds a CMake preset. Sourced, not run.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config dpkg-dev
  libsdl2-dev libgles-dev libgl-dev libbullet-dev libsqlite3-dev nlohmann-json3-dev libglm-dev
  libfreetype-dev fonts-droid-fallback fonts-dejavu-core openjdk-17-jdk-headless
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri
  clang-16 libclang-rt-16-dev
  emscripten python3-fonttools chromium chromium-driver python3-selenium
)

step() { printf '==> %s\n' "$*"; }

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    step "all packages present"
    return
  fi
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  step "installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

build_preset() {  # preset [extra cmake arguments]
  local preset="$1"
  shift
  step "configuring and building the $preset preset"
  cmake --preset "$preset" "$@" >/dev/null
  cmake --build --preset "$preset" -- -k 0
}
