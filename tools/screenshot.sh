#!/usr/bin/env bash
# Takes the README's screenshot: the editor on a copy of the bundled sample under a virtual X
# display, with a remote script selected. Needs a built program (./run.sh builds one); installs
# the X tools it drives (ZOLT_SCREENSHOT_PACKAGES).
#
#   tools/screenshot.sh [ZOLTSCRIPT] [OUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure-packages.sh
ensure_packages "${ZOLT_SCREENSHOT_PACKAGES[@]}"
program=$(realpath "${1:-build/release/src/app/zoltscript}")
out=${2:-resources/screenshot.png}

# The status bar shows the script's full path: the picture is taken on a copy of the sample in
# a neutral folder, so that no folder of this machine shows in it.
sample=/tmp/zolt
if [ -e "$sample" ]; then
  echo "$sample is in the way: remove it and run again" >&2
  exit 1
fi
pids=()
cleanup() {
  [ ${#pids[@]} -eq 0 ] || kill "${pids[@]}" 2>/dev/null || true
  rm -rf "$sample"
}
trap cleanup EXIT
mkdir -p "$sample"
cp -R examples/client "$sample/client"

display=:97
Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
# Settings and recovery copies of their own: nothing the user's editor remembers shows.
export XDG_CONFIG_HOME=$sample/config XDG_STATE_HOME=$sample/state
sleep 1

"$program" "$sample/client/zolt.ini" >/dev/null 2>&1 &
pids+=($!)
window=$(xdotool search --sync --name "Zolt Script Editor" | head -1)
sleep 1
# The window opens centred at its first-start size: expand "Remote" and pick the greeting
# script.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 29)) $((Y + 77)) click 1
sleep 0.5
xdotool mousemove $((X + 100)) $((Y + 131)) click 1
sleep 1
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out"
echo "wrote $out"
