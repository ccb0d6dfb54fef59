#!/usr/bin/env bash
# The main job: install what is missing, build, install the VST3 bundle into ~/.vst3 and the VST2 plug-in into
# ~/.vst, and render a generated test signal (plucks and a click) through both installed plug-ins, as hosts
# load them (the two formats agree sample for sample); then the same signal through the AAX module,
# registered and driven by our recording AAX host.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build"
cmake --install "$root/build" --component vst3
cmake --install "$root/build" --component vst2
mkdir -p "$root/out"
"$root/build/tools/springrender/springrender" "$root/out"
# The control library on one sheet: out/gallery.png and out/gallery@2x.png.
"$root/build/tools/gallery/gallery" "$root/out"

host="$root/build/tools/plughost/plughost"
bundle="$HOME/.vst3/VelmoraCoilwave.vst3"
vst2="$HOME/.vst/VelmoraCoilwave.so"
"$host" info "$bundle"
"$host" info "$vst2"

# The same settings through both formats. Each render's audio runs on a new thread of plughost, whose noise
# generator starts from the same seed, so the renders repeat exactly; VST2 hands values over as 32-bit floats,
# so the settings are ones a float holds exactly (whole steps, 0, 25, 50, 75 or 100 %).
render_both() {
  local name=$1
  shift
  "$host" render "$bundle" -o "$root/out/vst3-$name.wav" "$@"
  "$host" render "$vst2" -o "$root/out/vst2-$name.wav" "$@"
  "$host" compare "$root/out/vst3-$name.wav" "$root/out/vst2-$name.wav"
}
render_both one-spring "Springs Number=One"
render_both two-springs "Springs Number=Two" Time=90 Decay=75
render_both three-springs-wet --64 "Springs Number=Three" Dry/Wet=100 Brightness=6000
render_both mono-44k -c 1 -r 44100 -b 128 Resonance=80

# No AAX host runs on Linux: plughost registers the AAX module through its one entry with a recording
# collection, prints what an AAX host would see, and drives one instance (render, chunk save and restore).
"$host" aax "$root/build/VelmoraCoilwave.aaxplugin" -o "$root/out/aax-two-springs.wav" "Springs Number=Two" \
  Time=90 Dry/Wet=50

# The editor in an X11 window of plughost (its own Xvfb when no display is set), with the built-in signal
# playing so the spring pictures light up: one screenshot per number of springs, and one of the VST2 editor.
display=()
[ -n "${DISPLAY:-}" ] || display=(--xvfb)
for springs in One Two Three; do
  "$host" editor "$bundle" "${display[@]}" --play "Springs Number=$springs" wait:1500 \
    -o "$root/out/editor-$(echo "$springs" | tr 'A-Z' 'a-z').png"
done
"$host" editor "$vst2" "${display[@]}" --play "Springs Number=Three" wait:1500 -o "$root/out/vst2-editor.png"
