// The library's entry hook: the engine's JNI_OnLoad calls it once the Java bridge is up, on the
// thread that loads the library. It makes the application object; a second load replaces the
// first object and destroys it.
#include <jni.h>

#include "engine/base/Log.h"
#include "engine/platform/JniGlue.h"
#include "shell/AppDelegate.h"

void appEntryHook(JNIEnv* /*env*/) {
    engine::logTag("main", "appEntryHook");
    installApplication();
}
