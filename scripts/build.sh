#!/usr/bin/env bash
# Configures and builds the project. Usage: scripts/build.sh [--sanitize] [BUILD_DIR]
#   --sanitize  AddressSanitizer and UndefinedBehaviorSanitizer (default folder build-asan)
# PLURA_WERROR=ON in the environment makes every warning an error (CI sets it).
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=OFF
dir=build
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=ON
  dir=build-asan
  shift
fi
dir=${1:-$dir}

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLURA_SANITIZE=$sanitize \
  -DPLURA_WERROR="${PLURA_WERROR:-OFF}" >/dev/null
cmake --build "$dir" -j "$(nproc)"
