#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
#   C++ suites: AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
#   JVM end-to-end suites (a JVM loading libgame.so): plain build in build/
# Extra arguments go to ctest (for example: ./test.sh -R tile). JOBS=N caps the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
jobs="${JOBS:-$(nproc)}"

# GL is called only by the renderer (engine/render) and by the direct drawing module
# (engine/direct): no other source of the library includes a GLES header.
if gles=$(grep -rlE '^\s*#\s*include\s*[<"]GLES[0-9]*/' engine Classes android | grep -vE '^engine/(render|direct)/'); then
  echo "GLES headers included outside engine/render and engine/direct:" >&2
  echo "$gles" >&2
  exit 1
fi
# The picture scenes reach the screens shown over them (share, leaderboard, find) only through the
# seams the install call fills (Classes/shell/GameInstall.cpp), never by including their folders.
if seams=$(grep -rlE '^\s*#\s*include\s*"(share|leaderboard|find)/' Classes/tile Classes/dot); then
  echo "picture scene sources including the share, leaderboard or find folders:" >&2
  echo "$seams" >&2
  exit 1
fi

cmake -S . -B build-asan -G Ninja -DSANITIZE=ON -DBUILD_BENCH=OFF -DBUILD_JVM=OFF -DENGINE_WINDOW=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -L cpp "$@"

cmake -S . -B build -G Ninja -DBUILD_BENCH=ON
# Android.mk must compile what CMake builds into libgame.so (the phone's build is not run here;
# tools/check-phone-build.sh checks more of it).
tools/phone/check_android_mk.py build
cmake --build build -j "$jobs"
if ctest --test-dir build -N -L jvm | grep -q "Total Tests: [1-9]"; then
  ctest --test-dir build --output-on-failure -j "$jobs" -L jvm "$@"
fi
