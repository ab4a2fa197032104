#!/usr/bin/env bash
# The whole publish of a project with 1,000 local tracks of 200 KB each against its peers,
# measured in the same run, each side taking its turn: a first publish into an empty folder
# against `cp -r` of the same 1,000 files, and publishing the unchanged project again against
# `rsync -a` bringing an up-to-date copy up to date (its quick check: size and time). Prints
# each round's figures, then the median of N rounds and the ratios.
# Usage: bench/publish/publish_vs_cp.sh [BUILD_DIR] [ROUNDS]   (default build, 5)
# CPU=N runs every side on that one core (taskset), so that the sides do not share the machine
# differently.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
rounds=${2:-5}
pagelathe=$build/bin/pagelathe
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pin=()
[ -n "${CPU:-}" ] && pin=(taskset -c "$CPU")

# 1,000 distinct 200 KB files, and a project whose one player plays them all.
mkdir -p "$work/music"
head -c $((200 * 1024 * 1000)) /dev/urandom | split -b $((200 * 1024)) -d -a 4 --additional-suffix=.mp3 - "$work/music/track-"
"$pagelathe" new "$work/site.plp" >/dev/null
"$pagelathe" tracks "$work/site.plp" clear >/dev/null
# Built with the host's own commands, every track in one "add" (this setup is not timed).
"$pagelathe" tracks "$work/site.plp" add "$work"/music/*.mp3 --artist "Bench" >/dev/null
n=$(ls "$work"/music/*.mp3 | wc -l)
echo "project: $n tracks of 200 KB"
have_rsync=1
command -v rsync >/dev/null || { have_rsync=0; echo "rsync is missing (scripts/setup.sh installs it): no rsync peer"; }

now() { date +%s.%N; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
cps=(); pubs=(); agains=(); rsyncs=()
for r in $(seq "$rounds"); do
  rm -rf "$work/cp" "$work/out" "$work/rsync"; sync
  t0=$(now); "${pin[@]}" cp -r "$work/music" "$work/cp"; t1=$(now)
  "${pin[@]}" "$pagelathe" publish "$work/site.plp" -o "$work/out" >/dev/null; t2=$(now)
  "${pin[@]}" "$pagelathe" publish "$work/site.plp" -o "$work/out" >/dev/null; t3=$(now)
  cps+=("$(echo "$t1 - $t0" | bc)"); pubs+=("$(echo "$t2 - $t1" | bc)"); agains+=("$(echo "$t3 - $t2" | bc)")
  line=$(printf 'round %d: cp -r %.3f s, publish %.3f s, again %.3f s' "$r" "${cps[-1]}" "${pubs[-1]}" "${agains[-1]}")
  if [ "$have_rsync" = 1 ]; then
    rsync -a "$work/music/" "$work/rsync/"
    t4=$(now); "${pin[@]}" rsync -a "$work/music/" "$work/rsync/"; t5=$(now)
    rsyncs+=("$(echo "$t5 - $t4" | bc)")
    line+=$(printf ', rsync -a (up to date) %.3f s' "${rsyncs[-1]}")
  fi
  echo "$line"
done
[ "$(ls "$work/out/media" | wc -l)" -eq 1000 ] || { echo "publish did not copy every track" >&2; exit 1; }
cp_m=$(printf '%s\n' "${cps[@]}" | median); pub_m=$(printf '%s\n' "${pubs[@]}" | median)
again_m=$(printf '%s\n' "${agains[@]}" | median)
printf 'median: cp -r %.3f s, publish %.3f s (%.2f x cp -r), again %.3f s (%.2f x publish)\n' "$cp_m" "$pub_m" \
  "$(echo "$pub_m / $cp_m" | bc -l)" "$again_m" "$(echo "$again_m / $pub_m" | bc -l)"
if [ "$have_rsync" = 1 ]; then
  rsync_m=$(printf '%s\n' "${rsyncs[@]}" | median)
  printf 'median: rsync -a (up to date) %.3f s; publishing again is %.2f x rsync -a\n' "$rsync_m" \
    "$(echo "$again_m / $rsync_m" | bc -l)"
fi
