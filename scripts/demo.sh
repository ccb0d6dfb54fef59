#!/usr/bin/env bash
# The main job: install what is missing, build, and render a generated test signal through the springs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build"
mkdir -p "$root/out"
"$root/build/tools/springrender/springrender" "$root/out"
