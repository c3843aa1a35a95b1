# Sourced by every script here: installs what is missing and builds.
#
# One build tree serves the program, the demo, the screenshots and the plain stage of
# scripts/test: build-clang, clang with -O2 and no debug information (with its precompiled
# header a file compiles in a third of GCC's time). scripts/run builds only the program and
# the simulator in it; scripts/test later adds the tests and benchmarks to the same tree.
# ORBELA_DEBUG_BUILD=1 makes scripts/run, scripts/demo and the screenshots use a developer's
# GCC RelWithDebInfo tree in build/ instead; ORBELA_BUILD_DIR puts their tree in another folder.
# Builds run CMAKE_BUILD_PARALLEL_LEVEL jobs (CMake's own variable), by default one a processor.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

PLAIN="$ROOT/build-clang"
PLAIN_OPTIONS=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG")
if [ -n "${ORBELA_DEBUG_BUILD:-}" ] && [ "${ORBELA_DEBUG_BUILD}" != 0 ]; then
    BUILD="${ORBELA_BUILD_DIR:-$ROOT/build}"
    BUILD_OPTIONS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
else
    BUILD="${ORBELA_BUILD_DIR:-$PLAIN}"
    BUILD_OPTIONS=("${PLAIN_OPTIONS[@]}")
fi

PACKAGES=(cmake ninja-build ccache g++ clang libclang-rt-14-dev qt6-base-dev qt6-serialport-dev libgl-dev
          xvfb xauth imagemagick poppler-utils fonts-urw-base35 openbox x11-utils)

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        local SUDO=""
        [ "$(id -u)" -eq 0 ] || SUDO="sudo"
        $SUDO apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
    fi
}

# configure_and_build <build dir> [cmake options...] [-- targets...]: options given are
# applied to a build directory that exists too; without targets everything is built.
configure_and_build() {
    local dir="$1"; shift
    local options=()
    while (($#)) && [ "$1" != "--" ]; do
        options+=("$1"); shift
    done
    (($#)) && shift
    if [ ! -f "$dir/build.ninja" ] || ((${#options[@]})); then
        cmake -S "$ROOT" -B "$dir" -G Ninja "${options[@]}"
    fi
    if (($#)); then
        cmake --build "$dir" --parallel "$JOBS" --target "$@"
    else
        cmake --build "$dir" --parallel "$JOBS"
    fi
}

# build_targets <targets...>: builds only these in the program's tree, configuring it first
# when it is new (an existing tree keeps its settings, so nothing already built is redone).
build_targets() {
    if [ -f "$BUILD/build.ninja" ]; then
        configure_and_build "$BUILD" -- "$@"
    else
        configure_and_build "$BUILD" "${BUILD_OPTIONS[@]}" -- "$@"
    fi
}
