# The phone's build of libgame.so (ndk-build, arm64-v8a; see Application.mk): the engine, the
# framework, the game and the JNI natives in one shared library. The desktop-only sources (the
# desktop host's surfaces and its picture natives, the GLFW window and the headless EGL context
# of tests) stay out.
#
# The third-party libraries come as prebuilt static modules from NDK_MODULE_PATH, one folder per
# library, each with its own Android.mk: png, jpeg, freetype, curl, openssl (the modules ssl and
# crypto), tinyxml2; rapidjson is header-only under the same path.
#
# tools/phone/check_android_mk.py checks that these rules compile what CMake builds into the
# desktop's libgame.so, less the desktop-only files, and link every library it links.
LOCAL_PATH := $(call my-dir)
ROOT := $(LOCAL_PATH)/../..

include $(CLEAR_VARS)
LOCAL_MODULE := game

ENGINE_DIRS := base core actions input render direct nodes storage net audio platform
GAME_DIRS := shell tile dot share find leaderboard room

SOURCES := $(foreach d,$(ENGINE_DIRS),$(wildcard $(ROOT)/engine/$(d)/*.cpp)) \
           $(shell find $(ROOT)/Classes/qelCore -name '*.cpp') \
           $(foreach d,$(GAME_DIRS),$(wildcard $(ROOT)/Classes/$(d)/*.cpp)) \
           $(wildcard $(LOCAL_PATH)/*.cpp)
# (A make pattern holds one %, so the file patterns go through wildcard.)
DESKTOP_ONLY := $(wildcard $(LOCAL_PATH)/Desktop*Natives.cpp) $(wildcard $(ROOT)/engine/platform/Glfw*.cpp) \
                $(ROOT)/engine/platform/JniDesktop.cpp $(ROOT)/engine/render/EglContext.cpp
SOURCES := $(filter-out $(DESKTOP_ONLY),$(SOURCES))
LOCAL_SRC_FILES := $(SOURCES:$(LOCAL_PATH)/%=%)

LOCAL_C_INCLUDES := $(ROOT) $(ROOT)/Classes $(ROOT)/Classes/qelCore
LOCAL_CPPFLAGS := -std=c++17 -Wall -Wextra -fexceptions -frtti
LOCAL_LDLIBS := -llog -landroid -lEGL -lGLESv2 -lOpenSLES -lz
LOCAL_STATIC_LIBRARIES := png jpeg freetype curl ssl crypto tinyxml2

include $(BUILD_SHARED_LIBRARY)

$(call import-module,png)
$(call import-module,jpeg)
$(call import-module,freetype)
$(call import-module,curl)
$(call import-module,openssl)
$(call import-module,tinyxml2)
