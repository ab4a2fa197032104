#!/usr/bin/env bash
# Makes the Debian package of a build (scripts/build.sh first) and checks it with lintian, which
# must report no error. Usage: scripts/package-deb.sh [BUILD_DIR]   (default build)
# Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}

rm -f "$dir"/pagelathe_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/pagelathe_*.deb)
# Warnings are shown; the private libraries under /usr/lib make CPack add an ldconfig call,
# one of them.
status=0
report=$(lintian --fail-on error "$deb" 2>&1) || status=$?
grep -v '^running with root privileges' <<<"$report" >&2 || true
[ "$status" -eq 0 ] || { echo "lintian found errors in $deb" >&2; exit 1; }
echo "$deb"
