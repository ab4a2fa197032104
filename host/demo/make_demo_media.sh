#!/usr/bin/env bash
# Makes the demo media that the default published page plays: five short pieces of music
# synthesised with sox (mp3 through libsox-fmt-mp3) and five covers drawn by make_covers.py.
# Everything here is made from nothing but these two scripts. Run it from anywhere.
set -euo pipefail
cd "$(dirname "$0")"

# piece OUT VOICE BEAT BARS CHORD...: each chord is "ROOT THIRD FIFTH" (note names); every bar
# plays its chord as an arpeggio of eight notes over the root an octave down, the progression
# twice over, then the first chord held to close.
piece() {
  local out=$1 voice=$2 beat=$3; shift 3
  local parts=() i=0
  for round in 1 2; do
    for chord in "$@"; do
      read -r root third fifth <<<"$chord"
      for note in "$root" "$third" "$fifth" "${third%[0-9]}$((${third: -1} + 1))" \
                  "${fifth%[0-9]}$((${fifth: -1} + 1))" "${third%[0-9]}$((${third: -1} + 1))" "$fifth" "$third"; do
        sox -n -r 44100 -c 2 "part$i.wav" synth "$beat" "$voice" "$note" pluck "${root%[0-9]}$((${root: -1} - 1))" \
          remix - gain -6 2>/dev/null
        parts+=("part$i.wav")
        i=$((i + 1))
      done
    done
  done
  read -r root third fifth <<<"$1"
  sox -n -r 44100 -c 2 "part$i.wav" synth 2 "$voice" "$root" "$voice" "$third" "$voice" "$fifth" remix - gain -9
  parts+=("part$i.wav")
  sox "${parts[@]}" -C 96 "$out" reverb 30 fade 0 -0 1.5 norm -3
  rm -f "${parts[@]}"
}

piece demo-01.mp3 pluck 0.22 "C4 E4 G4" "A3 C4 E4" "F3 A3 C4" "G3 B3 D4"
piece demo-02.mp3 sine 0.25 "A3 C4 E4" "F3 A3 C4" "C4 E4 G4" "G3 B3 D4"
piece demo-03.mp3 pluck 0.2 "D4 F4 A4" "A3 C4 E4" "A#3 D4 F4" "C4 E4 G4"
piece demo-04.mp3 triangle 0.18 "G3 B3 D4" "E3 G3 B3" "C4 E4 G4" "D4 F#4 A4"
piece demo-05.mp3 sine 0.28 "F3 A3 C4" "G3 B3 D4" "E3 G3 B3" "A3 C4 E4"

python3 make_covers.py
