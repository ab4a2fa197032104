#!/usr/bin/env bash
# Configures and builds the project.
# Usage: scripts/build.sh [--sanitize] [--target NAME] [BUILD_DIR]
#   --sanitize     AddressSanitizer and UndefinedBehaviorSanitizer (default folder build-asan)
#   --target NAME  only NAME and what it needs (pagelathe: the host, the module, their libraries
#                  and files); by default everything, tests and benchmarks included
# PLURA_WERROR=ON in the environment makes every warning an error (CI sets it).
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=OFF
dir=build
targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --sanitize) sanitize=ON; dir=build-asan; shift ;;
    --target) targets+=(--target "$2"); shift 2 ;;
    *) break ;;
  esac
done
dir=${1:-$dir}

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLURA_SANITIZE=$sanitize \
  -DPLURA_WERROR="${PLURA_WERROR:-OFF}" >/dev/null
cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
