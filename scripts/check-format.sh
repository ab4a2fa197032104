#!/usr/bin/env bash
# Fails when any C++ file of the project differs from what clang-format (the repository's
# .clang-format) makes of it, and names the files. Fix with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."

# Tracked and new files alike; node_modules and build folders are ignored by git.
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
  '*.cpp' '*.h' '*.hpp' '*.cc' | sort -u)
[ "${#files[@]}" -gt 0 ] || exit 0

# One run over all files is quick; only on failure is each file asked again to name it.
clang-format --dry-run --Werror "${files[@]}" >/dev/null 2>&1 && exit 0
bad=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ "${#bad[@]}" -gt 0 ]; then
  echo "Not formatted with clang-format:" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
