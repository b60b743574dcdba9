#!/usr/bin/env bash
# Installs what the build and the tests need, then configures and builds.
# Usage: tools/setup.sh BUILD_DIR [cmake options...]
# With PC_BUILD_TARGET set, only that target (and what it needs) is built.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$1; shift

# One set-up and build at a time in a build folder: parallel ./run and ./test
# wait here for each other instead of linking half-built objects.
mkdir -p "$build"
exec 9>"$build/.setup.lock"
if ! flock -n 9; then
  echo "Waiting for another set-up or build in $build ..." >&2
  flock 9
fi

packages=(cmake g++ make pkg-config dpkg-dev file libncurses-dev libsdl2-dev libpng-dev libgtest-dev
          console-cyrillic ncurses-term tmux xvfb xauth xdotool python3 libbenchmark-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >&2
fi

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j"$(nproc)" ${PC_BUILD_TARGET:+--target "$PC_BUILD_TARGET"} >&2
