# Sourced by scripts/run and scripts/test: installs what is missing and builds.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${ORBELA_BUILD_DIR:-$ROOT/build}"

PACKAGES=(cmake ninja-build ccache g++ clang libclang-rt-14-dev qt6-base-dev qt6-serialport-dev libgl-dev
          xvfb xauth imagemagick poppler-utils fonts-urw-base35)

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

# configure_and_build <build dir> [cmake options...]: options given are applied to a build
# directory that exists too.
configure_and_build() {
    local dir="$1"; shift
    if [ ! -f "$dir/build.ninja" ] || (($#)); then
        cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    fi
    cmake --build "$dir" --parallel "$(nproc)"
}
