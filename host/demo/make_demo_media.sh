#!/usr/bin/env bash
# Makes the demo media that the default published page plays: five short pieces of music
# synthesised with sox (mp3 through libsox-fmt-mp3) and five covers drawn by make_covers.py.
# Everything here is made from nothing but these two scripts. Run it from anywhere.
set -euo pipefail
cd "$(dirname "$0")"

# Each piece: a few plucked or sine notes, one after another, with a short fade at the end.
piece() {
  local out=$1; shift
  local parts=()
  local i=0
  for spec in "$@"; do
    sox -n -r 44100 -c 2 "part$i.wav" synth $spec
    parts+=("part$i.wav")
    i=$((i + 1))
  done
  sox "${parts[@]}" -C 96 "$out" fade 0 -0 0.4 norm -3
  rm -f "${parts[@]}"
}

piece demo-01.mp3 "0.5 pluck C4 pluck E4" "0.5 pluck E4 pluck G4" "0.5 pluck G4 pluck C5" "1 pluck C5 pluck E5"
piece demo-02.mp3 "0.4 sine A3" "0.4 sine C4" "0.4 sine E4" "0.4 sine A4" "1.2 sine E4 sine A4"
piece demo-03.mp3 "0.6 pluck D4 pluck F4" "0.6 pluck A4" "0.6 pluck F4 pluck D5" "1.2 pluck D4 pluck A4"
piece demo-04.mp3 "0.3 square G3" "0.3 square B3" "0.3 square D4" "0.3 square G4" "0.3 square D4" "1 triangle G3 triangle D4"
piece demo-05.mp3 "0.8 sine F3 sine C4" "0.8 sine G3 sine D4" "0.8 sine A3 sine E4" "1.2 sine F3 sine C4"

python3 make_covers.py
