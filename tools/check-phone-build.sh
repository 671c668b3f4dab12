#!/usr/bin/env bash
# The phone's build, checked on this machine without the Android toolkit (ndk-build, its clang
# and libc++ for arm64-v8a are not here):
#   drift  android/jni/Android.mk compiles the sources CMake builds into libgame.so, less the
#          desktop-only ones, and links every library CMake links (tools/phone/check_android_mk.py)
#   clang  the whole tree built with clang and libc++ (the phone's compiler and C++ library),
#          warnings as errors, in build-clang/; its C++ suites run
#   arm64  libgame.so and the C++ suites cross-built for 64-bit ARM Linux with clang and Debian's
#          arm64 libraries, in build-arm64/; the suites run under qemu-user (GL on Mesa's
#          software renderer for arm64)
# With no argument all three run, in that order; name some to run only those:
#   tools/check-phone-build.sh drift
# JOBS=N caps the parallel jobs. Installs the packages of tools/phone/packages.txt that are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
checks=("$@")
if [ ${#checks[@]} -eq 0 ]; then checks=(drift clang arm64); fi
for c in "${checks[@]}"; do
  case "$c" in drift|clang|arm64) ;; *) echo "unknown check: $c (drift, clang, arm64)" >&2; exit 2 ;; esac
done
tools/setup.sh tools/packages.txt tools/phone/packages.txt

# Both builds: release flags as the phone's (APP_OPTIM release: -O2), GoogleTest built with the code's
# own compiler and C++ library, no benchmarks, no window.
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG"
        "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DGTEST_FROM_SOURCE=ON -DWARNINGS_AS_ERRORS=ON
        -DBUILD_BENCH=OFF -DENGINE_WINDOW=OFF -DBUILD_JVM=ON)

configure_clang() {
  mkdir -p build-clang
  cmake -S . -B build-clang "${common[@]}" -DCMAKE_TOOLCHAIN_FILE=tools/phone/clang-libc++.cmake \
    > build-clang/configure.log 2>&1 || { cat build-clang/configure.log; exit 1; }
}

step() { printf '\n== %s\n' "$*"; }

for c in "${checks[@]}"; do
  case "$c" in
  drift)
    step "drift: Android.mk against CMake's libgame.so"
    configure_clang
    tools/phone/check_android_mk.py build-clang
    ;;
  clang)
    step "clang + libc++: build and C++ suites (build-clang/)"
    configure_clang
    # libgame.so with its JNI natives, and every C++ suite (the JVM suites stay with ./test.sh:
    # their probe libraries share libgame.so's singletons through GCC's unique symbols).
    cmake --build build-clang -j "$jobs" --target gamelib cpp_tests
    ctest --test-dir build-clang --output-on-failure -j "$jobs" -L cpp
    ;;
  arm64)
    step "arm64: cross build and C++ suites under qemu-user (build-arm64/)"
    # The assets are data, the same on every target: the native build makes them, the cross
    # build (which cannot run the builders it makes) reads them from there.
    configure_clang
    cmake --build build-clang -j "$jobs" --target assets
    mkdir -p build-arm64
    ln -sfn ../build-clang/assets build-arm64/assets
    # Emulated, the suites run several times slower: each runs as shares spread over the cores.
    cmake -S . -B build-arm64 "${common[@]}" -DCMAKE_TOOLCHAIN_FILE=tools/phone/aarch64-linux-gnu.cmake \
      -DBUILD_ASSETS=OFF -DTEST_SHARDS=4 > build-arm64/configure.log 2>&1 \
      || { cat build-arm64/configure.log; exit 1; }
    cmake --build build-arm64 -j "$jobs" --target gamelib cpp_tests
    readelf -h build-arm64/libgame.so | grep -q "AArch64" \
      || { echo "build-arm64/libgame.so is not an arm64 library" >&2; exit 1; }
    ctest --test-dir build-arm64 --output-on-failure -j "$jobs" -L cpp
    ;;
  esac
done
