#!/usr/bin/env bash
# The main job: the desktop host running the game library as the phone's host does. It opens the
# bundled sample picture, or the picture file given as the first argument (./play.sh my.txt).
#   With a display: a window; drag with the mouse to touch, Ctrl or Shift + drag to pinch.
#   Without one (or with --headless): the picture coloured by taps off-screen, its capture and
#   timelapse frames written as PNG files to build/desktop-data/output/, then a short report.
# Installs what is missing, configures and builds the plain build in build/, then runs the launcher.
# Extra arguments go to the launcher, for example: ./play.sh --headless --frames 600 --size 1440x2160
set -euo pipefail
# A picture file named relative to where the command was typed.
args=()
for a in "$@"; do
  if [[ "$a" != -* && "$a" != /* && -f "$a" ]]; then args+=("$PWD/$a"); else args+=("$a"); fi
done
cd "$(dirname "$0")"
tools/setup.sh

mkdir -p build
cmake -S . -B build -G Ninja > build/configure.log 2>&1 || { cat build/configure.log; exit 1; }
cmake --build build -j "${JOBS:-$(nproc)}" --target gamelib host assets

java="java"
if [ -n "${JAVA_HOME:-}" ] && [ -x "$JAVA_HOME/bin/java" ]; then java="$JAVA_HOME/bin/java"; fi
mkdir -p build/desktop-data
exec "$java" -cp build/host.jar org.qel.desktop.Launcher build/libgame.so \
  --assets assets --writable build/desktop-data ${args[@]+"${args[@]}"}
