#!/usr/bin/env bash
# Configures (once) and builds Velorina in build/. Extra arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELORINA_WERROR=ON "$@"
fi
cmake --build build
