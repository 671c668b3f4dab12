/*
 * Host answers enter through the post* functions, which move their arguments into a closure for
 * the engine thread, where the matching slot is looked up and called. A rewarded video makes a
 * round trip: showRewardAdWithCallback files the action under a new id and sends that id to Java,
 * and onRewardResult later finds the action by the same id. The notch answer is cached in one
 * static that hasNotch and the framework's layout share. Everything but the post* functions must
 * run on the engine thread.
 */
#include "shell/QelSDK.h"

#include <cstdint>
#include <utility>

#include "engine/core/Scheduler.h"
#include "engine/platform/JavaBridge.h"
#include "qelCore/base/GlobleConfig.h"
#include "qelCore/ui/UIScreen.h"
#include "shell/HostClasses.h"

std::function<void(bool, int)> QelSDK::rewardAdCallback_;
std::function<void(int, bool, int)> QelSDK::snsCallback_;
std::function<void(bool, bool, const char*, const char*)> QelSDK::leaderBoardCallback_;
std::function<void(int, bool, const char*)> QelSDK::serverCallback_;
std::function<void(int, bool, const char*)> QelSDK::cacheCallback_;
std::function<void(int, const char*)> QelSDK::adshowdCallback_;
std::function<void(int, const char*)> QelSDK::adclickedCallback_;
std::function<void(int, const char*)> QelSDK::adclosedCallback_;
std::function<void(const char*, bool)> QelSDK::adloadCallback_;
std::function<void(const char*)> QelSDK::receiveNotificationDataCallback_;
std::map<int, std::function<void()>> QelSDK::rewardListeners_;
std::uint8_t QelSDK::hasNotch_ = 0;
std::int32_t QelSDK::rewardIndex_ = 0;

namespace {

// Calls a slot through a copy: a slot's function may replace the slot (a sign-in form built in
// answer to a sign-in event installs a new snsCallback_), which must not destroy the function
// while it runs.
template <class Fn, class... Args>
void callSlot(const Fn& slot, Args... args) {
    // The slot comes in by reference and is tested only when the queued closure runs, so a slot
    // set or cleared after the post still decides what happens to that answer.
    if (!slot) return;
    Fn fn = slot;
    fn(args...);
}

}  // namespace

// Goes through onRewardResult and not straight to the slot, because the action stored for this id
// has to be settled as well.
void QelSDK::postRewardResult(bool ok, int id) {
    engine::runOnEngineThread([ok, id] { onRewardResult(ok, id); });
}

void QelSDK::postSns(int event, bool ok, int value) {
    engine::runOnEngineThread([event, ok, value] { callSlot(snsCallback_, event, ok, value); });
}

void QelSDK::postLeaderBoard(bool a, bool b, std::string c, std::string d) {
    // The closure owns both strings, since the caller's are gone when it runs. The pointers passed
    // on die with the closure, so a slot that keeps the text must copy it.
    engine::runOnEngineThread([a, b, c = std::move(c), d = std::move(d)] {
        callSlot(leaderBoardCallback_, a, b, c.c_str(), d.c_str());
    });
}

void QelSDK::postServer(int a, bool b, std::string c) {
    engine::runOnEngineThread([a, b, c = std::move(c)] { callSlot(serverCallback_, a, b, c.c_str()); });
}

void QelSDK::postCache(int a, bool b, std::string c) {
    engine::runOnEngineThread([a, b, c = std::move(c)] { callSlot(cacheCallback_, a, b, c.c_str()); });
}

void QelSDK::postAdShown(int a, std::string b) {
    engine::runOnEngineThread([a, b = std::move(b)] { callSlot(adshowdCallback_, a, b.c_str()); });
}

void QelSDK::postAdClicked(int a, std::string b) {
    engine::runOnEngineThread([a, b = std::move(b)] { callSlot(adclickedCallback_, a, b.c_str()); });
}

void QelSDK::postAdClosed(int a, std::string b) {
    engine::runOnEngineThread([a, b = std::move(b)] { callSlot(adclosedCallback_, a, b.c_str()); });
}

void QelSDK::postAdLoad(std::string a, bool b) {
    engine::runOnEngineThread([a = std::move(a), b] { callSlot(adloadCallback_, a.c_str(), b); });
}

void QelSDK::postNotificationData(std::string text) {
    engine::runOnEngineThread(
        [text = std::move(text)] { callSlot(receiveNotificationDataCallback_, text.c_str()); });
}

void QelSDK::onRewardResult(bool ok, int id) {
    callSlot(rewardAdCallback_, ok, id);
    // The lookup waits until the slot has returned, because the slot's function may itself request
    // a video and so change the map.
    auto it = rewardListeners_.find(id);
    if (it == rewardListeners_.end()) return;
    // The entry leaves the map before its action runs, so the action may request another video
    // (adding an entry) without disturbing this one, and a repeated answer finds nothing.
    std::function<void()> action = std::move(it->second);
    rewardListeners_.erase(it);
    // A false answer has already removed the entry, so its action is dropped for good: a later
    // true for the same id would not run it.
    if (ok && action) action();
}

// Answers already queued when this runs find empty slots too. A true answer to a waiting rewarded
// video still runs its stored action, since that does not depend on a slot.
void QelSDK::clearSlots() {
    rewardAdCallback_ = nullptr;
    snsCallback_ = nullptr;
    leaderBoardCallback_ = nullptr;
    serverCallback_ = nullptr;
    cacheCallback_ = nullptr;
    adshowdCallback_ = nullptr;
    adclickedCallback_ = nullptr;
    adclosedCallback_ = nullptr;
    adloadCallback_ = nullptr;
    receiveNotificationDataCallback_ = nullptr;
}

namespace {
// Leaves the cache alone and only asks, so that hasNotch and the framework's layout can both use
// it as their question.
bool askHostHasNotch() { return engine::javaCallStaticBool(qel::kSdkBridgeClass, "hasNotch", "()Z"); }
}  // namespace

bool QelSDK::hasNotch() {
    // "No" is stored as 2 because 0 means not asked: storing 0 would repeat the Java call at every
    // query on a screen without a notch.
    if (hasNotch_ == 0) hasNotch_ = askHostHasNotch() ? 1 : 2;
    return hasNotch_ == 1;
}

void QelSDK::connectFrameworkLayout() {
    cc::GlobleConfig::getInstance()->sdkBridgeClass = qel::kSdkBridgeClass;
    // The framework keeps working with this address, which is valid for the whole process because
    // hasNotch_ is a static.
    cc::UIScreen::bindNotchState(&hasNotch_);
    cc::UIScreen::setNotchQuery(askHostHasNotch);
}

void showRewardAdWithCallback(std::function<void()> action) {
    // Ids stay positive: after the largest int the count starts again at 1.
    QelSDK::rewardIndex_ = QelSDK::rewardIndex_ >= INT32_MAX ? 1 : QelSDK::rewardIndex_ + 1;
    const int id = QelSDK::rewardIndex_;
    // Stored before Java is called, so that the answer cannot come ahead of its entry. Once the
    // ids have wrapped, an entry still waiting under the same id is replaced.
    QelSDK::rewardListeners_[id] = std::move(action);
    // The signature has to match the argument list in number, order and type: a String, then an
    // int (I), with no result (V).
    engine::javaCallStaticVoid(qel::kSdkBridgeClass, "showRewardAd", "(Ljava/lang/String;I)V", {"rewards", id});
}

bool rewardVideoReady() {
    // The name must be the one showRewardAdWithCallback requests, or the answer would not be about
    // the video that is then shown.
    return engine::javaCallStaticBool(qel::kSdkBridgeClass, "hasRewardAd", "(Ljava/lang/String;)Z", {"rewards"});
}

void showNoRewardToast() {
    engine::javaCallStaticVoid(qel::kSdkBridgeClass, "toast", "(Ljava/lang/String;)V", {"No reward ads"});
}

void trackEventJni(const std::string& event) {
    engine::javaCallStaticVoid(qel::kSdkBridgeClass, "trackEvent", "(Ljava/lang/String;Ljava/lang/String;)V",
                               {event, "default,default"});
}
