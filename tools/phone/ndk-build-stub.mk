# Reads an Android.mk the way ndk-build does and prints what each module would build, without
# the NDK: the same GNU make evaluates the file's own rules (wildcard, foreach, shell, filter-out),
# with ndk-build's few definitions stood in for here. Used by check_android_mk.py:
#   make -s -f ndk-build-stub.mk ANDROID_MK=/path/to/jni/Android.mk
# prints one line per module field: "<field>|<module>|<value>".
STUB_DIR := $(patsubst %/,%,$(dir $(lastword $(MAKEFILE_LIST))))

# ndk-build: the folder of the Android.mk being read.
my-dir = $(patsubst %/,%,$(dir $(lastword $(filter-out $(STUB_DIR)/%,$(MAKEFILE_LIST)))))

# The variables a module sets, cleared by CLEAR_VARS and printed by the BUILD_* includes.
MODULE_FIELDS := LOCAL_PATH LOCAL_SRC_FILES LOCAL_C_INCLUDES LOCAL_CFLAGS LOCAL_CPPFLAGS \
                 LOCAL_STATIC_LIBRARIES LOCAL_WHOLE_STATIC_LIBRARIES LOCAL_SHARED_LIBRARIES LOCAL_LDLIBS
CLEAR_VARS := $(STUB_DIR)/ndk-build-stub-clear.mk
BUILD_SHARED_LIBRARY := $(STUB_DIR)/ndk-build-stub-module.mk
BUILD_STATIC_LIBRARY := $(STUB_DIR)/ndk-build-stub-module.mk
PREBUILT_SHARED_LIBRARY := $(STUB_DIR)/ndk-build-stub-module.mk
PREBUILT_STATIC_LIBRARY := $(STUB_DIR)/ndk-build-stub-module.mk
BUILD_EXECUTABLE := $(STUB_DIR)/ndk-build-stub-module.mk

# A module folder imported from NDK_MODULE_PATH (outside this repository): only its name.
import-module = $(info import||$(1))

include $(ANDROID_MK)

.PHONY: all
all: ;
