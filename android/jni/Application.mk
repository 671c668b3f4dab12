# ndk-build settings for libgame.so: 64-bit ARM phones, the shared C++ runtime.
APP_ABI := arm64-v8a
APP_PLATFORM := android-21
APP_STL := c++_shared
APP_CPPFLAGS := -std=c++17
APP_OPTIM := release
