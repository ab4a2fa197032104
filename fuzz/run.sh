#!/usr/bin/env bash
# Builds every fuzz target under fuzz/*/ with clang and runs each for N seconds (default 60)
# from its committed seed corpus.
#
#   bash fuzz/run.sh [SECONDS] [TARGET...]
#
# New inputs go to <build>/corpus/<target>, never into the repository; a crash leaves its
# input in <build>/artifacts/<target>/ and makes the script exit non-zero after all targets ran.
# PLURA_FUZZ_BUILD overrides the build folder (default build-fuzz at the repository root);
# PLURA_WERROR=ON makes every warning an error (CI sets it).
set -euo pipefail

seconds=${1:-60}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PLURA_FUZZ_BUILD:-$root/build-fuzz}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_FLAGS="$flags" \
  -DPLURA_BUILD_FUZZ=ON -DPLURA_BUILD_TESTS=OFF -DPLURA_BUILD_BENCH=OFF \
  -DPLURA_WERROR="${PLURA_WERROR:-OFF}" >/dev/null
ninja -C "$build" plura_fuzzers

status=0
while IFS='|' read -r name exe corpus; do
  [ -n "$name" ] || continue
  if [ $# -gt 0 ] && [[ ! " $* " == *" $name "* ]]; then
    continue
  fi
  work="$build/corpus/$name"
  artifacts="$build/artifacts/$name"
  mkdir -p "$work" "$artifacts"
  dirs=("$work")
  [ -n "$corpus" ] && [ -d "$corpus" ] && dirs+=("$corpus")
  echo "== $name: ${seconds}s"
  if ! LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" "$exe" -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix="$artifacts/" "${dirs[@]}"; then
    echo "== $name: FAILED (inputs in $artifacts)" >&2
    status=1
  fi
done < "$build/fuzzers.list"
exit $status
