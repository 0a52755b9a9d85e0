#!/usr/bin/env bash
# Sets Curbside up on a Debian 12 machine, builds it in Release, then either
# starts the game or runs the whole test suite.
#
#   tools/setup.sh run [game arguments...]   # install what is missing, build, play
#   tools/setup.sh test                      # install what is missing, build, run every test
#   tools/setup.sh sanitize                  # the whole suite again, built with ASan + UBSan (build-sanitize/)
#   tools/setup.sh fuzz [SECONDS]            # each libFuzzer target for SECONDS (default 30; build-fuzz/)
#   tools/setup.sh heap [OPTIONS]            # peak heap in level 9, headless and windowed (tools/measure/heap_peak.py)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode="${1:-run}"
shift || true

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbullet-dev libsqlite3-dev libssl-dev nlohmann-json3-dev libglm-dev libstb-dev libtinygltf-dev libmeshoptimizer-dev
  libgl-dev libgles-dev libegl-dev libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdg-utils
  python3
)
# The fuzz targets are built with clang and its libFuzzer runtime.
if [ "$mode" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi
# Heap figures are taken with heaptrack.
if [ "$mode" = heap ]; then
  packages+=(heaptrack)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
  else
    echo "Some packages are missing. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$here/build" -j "$jobs"

case "$mode" in
  run)
    exec "$here/build/curbside" "$@"
    ;;
  test)
    ctest --test-dir "$here/build" -j "$jobs" --output-on-failure --timeout 900
    ;;
  sanitize)
    exec "$here/tools/sanitize/run-suite.sh" "$here" "$jobs"
    ;;
  fuzz)
    exec "$here/tools/sanitize/run-fuzzers.sh" "$here" "$jobs" "${1:-30}"
    ;;
  heap)
    exec python3 "$here/tools/measure/heap_peak.py" "$@"
    ;;
  *)
    echo "usage: tools/setup.sh run|test|sanitize|fuzz [SECONDS]|heap [OPTIONS]" >&2
    exit 2
    ;;
esac
