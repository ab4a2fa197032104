#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test (unit, host command, browser).
# Usage: scripts/test.sh [--sanitize]   (--sanitize: the whole suite under ASan and UBSan)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh "$@"
dir=build
[ "${1:-}" = "--sanitize" ] && dir=build-asan

export QT_QPA_PLATFORM=offscreen
# Qt and fontconfig are not instrumented and keep caches for the life of the process.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$dir" -j "$(nproc)" --output-on-failure --timeout 600
