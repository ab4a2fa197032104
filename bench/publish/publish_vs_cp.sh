#!/usr/bin/env bash
# The whole publish of a project with 1,000 local tracks of 200 KB each, against cp copying
# the same 1,000 files into an empty folder, measured in the same run, best of N rounds.
# Usage: bench/publish/publish_vs_cp.sh [BUILD_DIR] [ROUNDS]   (default build, 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
rounds=${2:-5}
pagelathe=$build/bin/pagelathe
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 1,000 distinct 200 KB files, and a project whose one player plays them all.
mkdir -p "$work/music"
head -c $((200 * 1024 * 1000)) /dev/urandom | split -b $((200 * 1024)) -d -a 4 --additional-suffix=.mp3 - "$work/music/track-"
"$pagelathe" new "$work/site.plp" >/dev/null
for i in 1 2 3 4 5; do "$pagelathe" tracks "$work/site.plp" remove 1 >/dev/null; done
# Built with the host's own commands, one "add" per track (this setup is not timed).
n=0
for f in "$work"/music/*.mp3; do
  "$pagelathe" tracks "$work/site.plp" add "$f" --title "Track $n" --artist "Bench" >/dev/null
  n=$((n + 1))
done
echo "project: $n tracks of 200 KB"

now() { date +%s.%N; }
best_cp=999; best_pub=999
for r in $(seq "$rounds"); do
  rm -rf "$work/cp" "$work/out"; sync
  t0=$(now); mkdir "$work/cp"; cp "$work"/music/*.mp3 "$work/cp/"; t1=$(now)
  "$pagelathe" publish "$work/site.plp" -o "$work/out" >/dev/null; t2=$(now)
  c=$(echo "$t1 - $t0" | bc); p=$(echo "$t2 - $t1" | bc)
  printf 'round %d: cp %.3f s, publish %.3f s\n' "$r" "$c" "$p"
  best_cp=$(echo "if ($c < $best_cp) $c else $best_cp" | bc)
  best_pub=$(echo "if ($p < $best_pub) $p else $best_pub" | bc)
done
[ "$(ls "$work/out/media" | wc -l)" -eq 1000 ] || { echo "publish did not copy every track" >&2; exit 1; }
printf 'best: cp %.3f s, publish %.3f s, ratio %.2f\n' "$best_cp" "$best_pub" "$(echo "$best_pub / $best_cp" | bc -l)"
