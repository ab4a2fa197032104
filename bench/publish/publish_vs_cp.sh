#!/usr/bin/env bash
# The whole publish of a project with 1,000 local tracks of 200 KB each, against cp copying
# the same 1,000 files into an empty folder, and publishing the unchanged project again,
# measured in the same run: each round's figures, then the median of N rounds.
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
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
cps=(); pubs=(); agains=()
for r in $(seq "$rounds"); do
  rm -rf "$work/cp" "$work/out"; sync
  t0=$(now); mkdir "$work/cp"; cp "$work"/music/*.mp3 "$work/cp/"; t1=$(now)
  "$pagelathe" publish "$work/site.plp" -o "$work/out" >/dev/null; t2=$(now)
  "$pagelathe" publish "$work/site.plp" -o "$work/out" >/dev/null; t3=$(now)
  cps+=("$(echo "$t1 - $t0" | bc)"); pubs+=("$(echo "$t2 - $t1" | bc)"); agains+=("$(echo "$t3 - $t2" | bc)")
  printf 'round %d: cp %.3f s, publish %.3f s, again %.3f s\n' "$r" "${cps[-1]}" "${pubs[-1]}" "${agains[-1]}"
done
[ "$(ls "$work/out/media" | wc -l)" -eq 1000 ] || { echo "publish did not copy every track" >&2; exit 1; }
cp_m=$(printf '%s\n' "${cps[@]}" | median); pub_m=$(printf '%s\n' "${pubs[@]}" | median)
again_m=$(printf '%s\n' "${agains[@]}" | median)
printf 'median: cp %.3f s, publish %.3f s (%.2f x cp), again %.3f s (%.2f x publish)\n' "$cp_m" "$pub_m" \
  "$(echo "$pub_m / $cp_m" | bc -l)" "$again_m" "$(echo "$again_m / $pub_m" | bc -l)"
