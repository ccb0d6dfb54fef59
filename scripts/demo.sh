#!/usr/bin/env bash
# The main job: install what is missing, build, install the VST3 bundle into ~/.vst3, and render a
# generated test signal (plucks and a click) through the installed bundle, as a host loads it; then the
# same signal through the AAX module, registered and driven by our recording AAX host.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build"
cmake --install "$root/build" --component vst3
mkdir -p "$root/out"
"$root/build/tools/springrender/springrender" "$root/out"
# The control library on one sheet: out/gallery.png and out/gallery@2x.png.
"$root/build/tools/gallery/gallery" "$root/out"

host="$root/build/tools/plughost/plughost"
bundle="$HOME/.vst3/VelmoraCoilwave.vst3"
"$host" info "$bundle"
"$host" render "$bundle" -o "$root/out/vst3-one-spring.wav" "Springs Number=One"
"$host" render "$bundle" -o "$root/out/vst3-two-springs.wav" "Springs Number=Two" Time=90 Decay=80
"$host" render "$bundle" -o "$root/out/vst3-three-springs-wet.wav" --64 "Springs Number=Three" Dry/Wet=100 \
  Brightness=6000
"$host" render "$bundle" -o "$root/out/vst3-mono-44k.wav" -c 1 -r 44100 -b 128 Resonance=80

# No AAX host runs on Linux: plughost registers the AAX module through its one entry with a recording
# collection, prints what an AAX host would see, and drives one instance (render, chunk save and restore).
"$host" aax "$root/build/VelmoraCoilwave.aaxplugin" -o "$root/out/aax-two-springs.wav" "Springs Number=Two" \
  Time=90 Dry/Wet=50

# The editor in an X11 window of plughost (its own Xvfb when no display is set), with the built-in signal
# playing so the spring pictures light up: one screenshot per number of springs.
display=()
[ -n "${DISPLAY:-}" ] || display=(--xvfb)
for springs in One Two Three; do
  "$host" editor "$bundle" "${display[@]}" --play "Springs Number=$springs" wait:1500 \
    -o "$root/out/editor-$(echo "$springs" | tr 'A-Z' 'a-z').png"
done
