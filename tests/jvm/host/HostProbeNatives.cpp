// Natives of org.qel.test.HostProbe: a test library linked against libgame.so (not a copy of it),
// so everything here reaches the very engine, QelSDK and application that the loaded libgame.so
// runs. It stands in for the game code that is not part of the host bridge: it fills the QelSDK
// slots, requests rewarded videos, sends events and puts a scene on stage.
#include <jni.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/platform/Device.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JniBridge.h"
#include "engine/platform/JniGlue.h"
#include "engine/storage/FileUtils.h"
#include "shell/HostClasses.h"
#include "shell/QelSDK.h"

namespace {

// What the slots, reward actions and the test scene saw, in order (engine thread).
std::vector<std::string>& events() {
    static std::vector<std::string> log;
    return log;
}

void note(const std::string& line) { events().push_back(line); }

std::string flag(bool b) { return b ? "true" : "false"; }

int g_sceneUpdates = 0;

std::string point(engine::Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g,%g", static_cast<double>(p.x), static_cast<double>(p.y));
    return buf;
}

std::string touchLine(const char* what, const std::vector<engine::Touch*>& touches) {
    std::string line = what;
    for (engine::Touch* t : touches) line += " " + std::to_string(t->getId()) + "@" + point(t->getLocation());
    return line;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_qel_test_HostProbe_installSlots(JNIEnv*, jclass) {
    QelSDK::rewardAdCallback_ = [](bool ok, int id) { note("rewardAd " + flag(ok) + " " + std::to_string(id)); };
    QelSDK::snsCallback_ = [](int e, bool ok, int v) {
        note("sns " + std::to_string(e) + " " + flag(ok) + " " + std::to_string(v));
    };
    QelSDK::leaderBoardCallback_ = [](bool a, bool b, const char* c, const char* d) {
        note("lb " + flag(a) + " " + flag(b) + " [" + c + "] [" + d + "]");
    };
    QelSDK::serverCallback_ = [](int a, bool b, const char* c) {
        note("sr " + std::to_string(a) + " " + flag(b) + " [" + c + "]");
    };
    QelSDK::cacheCallback_ = [](int a, bool b, const char* c) {
        note("url " + std::to_string(a) + " " + flag(b) + " [" + c + "]");
    };
    QelSDK::adshowdCallback_ = [](int a, const char* b) { note("aws " + std::to_string(a) + " [" + b + "]"); };
    QelSDK::adclickedCallback_ = [](int a, const char* b) { note("awc " + std::to_string(a) + " [" + b + "]"); };
    QelSDK::adclosedCallback_ = [](int a, const char* b) { note("awd " + std::to_string(a) + " [" + b + "]"); };
    QelSDK::adloadCallback_ = [](const char* a, bool b) { note("lar [" + std::string(a) + "] " + flag(b)); };
    QelSDK::receiveNotificationDataCallback_ = [](const char* text) { note("nd [" + std::string(text) + "]"); };
}

JNIEXPORT void JNICALL Java_org_qel_test_HostProbe_clearSlots(JNIEnv*, jclass) {
    QelSDK::clearSlots();
}

// Everything noted since the last call, one line each, and forgets it.
JNIEXPORT jstring JNICALL Java_org_qel_test_HostProbe_takeEvents(JNIEnv* env, jclass) {
    std::string out;
    for (const std::string& line : events()) out += line + "\n";
    events().clear();
    return engine::jniNewString(env, out);
}

// Requests a rewarded video whose action notes "reward <tag>".
JNIEXPORT void JNICALL Java_org_qel_test_HostProbe_requestReward(JNIEnv* env, jclass, jstring tag) {
    showRewardAdWithCallback([name = engine::jniToUtf8(env, tag)] { note("reward " + name); });
}

JNIEXPORT jint JNICALL Java_org_qel_test_HostProbe_rewardIndex(JNIEnv*, jclass) { return QelSDK::rewardIndex_; }

JNIEXPORT jboolean JNICALL Java_org_qel_test_HostProbe_rewardWaiting(JNIEnv*, jclass, jint id) {
    return QelSDK::rewardListeners_.count(id) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_qel_test_HostProbe_trackEvent(JNIEnv* env, jclass, jstring name) {
    trackEventJni(engine::jniToUtf8(env, name));
}

JNIEXPORT jboolean JNICALL Java_org_qel_test_HostProbe_hasNotch(JNIEnv*, jclass) {
    return QelSDK::hasNotch() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_org_qel_test_HostProbe_notchCache(JNIEnv*, jclass) { return QelSDK::hasNotch_; }

JNIEXPORT jint JNICALL Java_org_qel_test_HostProbe_pendingEngineClosures(JNIEnv*, jclass) {
    return static_cast<jint>(engine::pendingEngineThreadFunctions());
}

// Bridge calls of the SDK bridge class by name and descriptor, as the game's code makes them.
JNIEXPORT jboolean JNICALL Java_org_qel_test_HostProbe_callSdkBool(JNIEnv* env, jclass, jstring method,
                                                                  jstring descriptor) {
    return engine::javaCallStaticBool(qel::kSdkBridgeClass, engine::jniToUtf8(env, method),
                                      engine::jniToUtf8(env, descriptor))
               ? JNI_TRUE
               : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_org_qel_test_HostProbe_callSdkString(JNIEnv* env, jclass, jstring method,
                                                                   jstring descriptor) {
    return engine::jniNewString(env, engine::javaCallStaticString(qel::kSdkBridgeClass, engine::jniToUtf8(env, method),
                                                                  engine::jniToUtf8(env, descriptor)));
}

// Reports writable directory + name to the host activity's onPictureComplete, as a capture does.
JNIEXPORT jboolean JNICALL Java_org_qel_test_HostProbe_reportWrittenFile(JNIEnv* env, jclass, jstring name) {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + engine::jniToUtf8(env, name);
    return engine::javaCallStaticVoid(qel::kHostActivityClass, "onPictureComplete", "(Ljava/lang/String;)V", {path})
               ? JNI_TRUE
               : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_org_qel_test_HostProbe_writablePath(JNIEnv* env, jclass) {
    return engine::jniNewString(env, engine::FileUtils::getInstance()->getWritablePath());
}

JNIEXPORT jstring JNICALL Java_org_qel_test_HostProbe_languageCode(JNIEnv* env, jclass) {
    return engine::jniNewString(env, engine::Application::getCurrentLanguageCode());
}

JNIEXPORT void JNICALL Java_org_qel_test_HostProbe_vibrate(JNIEnv*, jclass, jfloat seconds) {
    engine::Device::vibrate(seconds);
}

// Replaces the running scene with one that counts its updates and notes the touches it receives.
JNIEXPORT void JNICALL Java_org_qel_test_HostProbe_runCountingScene(JNIEnv*, jclass) {
    engine::Scene* scene = engine::Scene::create();
    scene->setName("counting");
    g_sceneUpdates = 0;
    engine::Director* director = engine::Director::getInstance();
    director->getScheduler()->scheduleUpdate(scene, 0, false, [](float) { ++g_sceneUpdates; });
    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [](const std::vector<engine::Touch*>& t, engine::Event*) { note(touchLine("began", t)); };
    listener->onTouchesMoved = [](const std::vector<engine::Touch*>& t, engine::Event*) { note(touchLine("moved", t)); };
    listener->onTouchesEnded = [](const std::vector<engine::Touch*>& t, engine::Event*) { note(touchLine("ended", t)); };
    listener->onTouchesCancelled = [](const std::vector<engine::Touch*>& t, engine::Event*) {
        note(touchLine("cancelled", t));
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    director->replaceScene(scene);
}

JNIEXPORT jint JNICALL Java_org_qel_test_HostProbe_sceneUpdates(JNIEnv*, jclass) { return g_sceneUpdates; }

// The application object's address, to see it replaced.
JNIEXPORT jlong JNICALL Java_org_qel_test_HostProbe_applicationId(JNIEnv*, jclass) {
    return static_cast<jlong>(reinterpret_cast<std::uintptr_t>(engine::Application::getInstance()));
}

// Runs the library's entry hook again, as a second load of the library would.
JNIEXPORT void JNICALL Java_org_qel_test_HostProbe_runEntryHook(JNIEnv* env, jclass) { appEntryHook(env); }

}  // extern "C"
