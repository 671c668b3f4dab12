#pragma once
// The game's side of the host's SDK bridge (advertising, sign-in, analytics, notifications).
//
// The bridge's natives may arrive on any Java thread. Each copies its arguments and hands them to
// one of the post* functions below, which queue a closure with engine::runOnEngineThread; on the
// engine thread the closure calls the matching slot when it is set and does nothing otherwise.
// Text arguments reach a slot as the characters of a UTF-8 copy that lives during the call.
//
// The slots, rewardListeners_, rewardIndex_ and hasNotch_ belong to the engine thread; nothing
// else touches them, so nothing is locked. They are built when the library is loaded.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

class QelSDK {
public:
    QelSDK() = delete;

    // ---- slots (empty unless the game sets them) ----
    // Every rewarded-video answer, before the stored action (native rr).
    static std::function<void(bool ok, int id)> rewardAdCallback_;
    // Social login: event 1 sign-in result, event 5 friends list ready (native sns).
    static std::function<void(int event, bool ok, int value)> snsCallback_;
    static std::function<void(bool, bool, const char*, const char*)> leaderBoardCallback_;  // lb
    static std::function<void(int, bool, const char*)> serverCallback_;                     // sr
    static std::function<void(int, bool, const char*)> cacheCallback_;                      // url
    static std::function<void(int, const char*)> adshowdCallback_;                          // aws
    static std::function<void(int, const char*)> adclickedCallback_;                        // awc
    static std::function<void(int, const char*)> adclosedCallback_;                         // awd
    static std::function<void(const char*, bool)> adloadCallback_;                          // lar
    static std::function<void(const char*)> receiveNotificationDataCallback_;               // nd
    // Rewarded-video requests waiting for their answer, by request id.
    static std::map<int, std::function<void()>> rewardListeners_;
    // The host's hasNotch answer: 0 not asked yet, 1 notch, 2 no notch.
    static std::uint8_t hasNotch_;
    // The id of the last rewarded-video request; 0 before the first.
    static std::int32_t rewardIndex_;

    // ---- the natives' work: any thread; each queues one closure for the next frame step ----
    static void postRewardResult(bool ok, int id);  // rr: the answer rule, onRewardResult
    static void postSns(int event, bool ok, int value);
    static void postLeaderBoard(bool a, bool b, std::string c, std::string d);
    static void postServer(int a, bool b, std::string c);
    static void postCache(int a, bool b, std::string c);
    static void postAdShown(int a, std::string b);
    static void postAdClicked(int a, std::string b);
    static void postAdClosed(int a, std::string b);
    static void postAdLoad(std::string a, bool b);
    static void postNotificationData(std::string text);

    // ---- engine thread ----
    // A rewarded-video answer: rewardAdCallback_ (when set) with (ok, id); then the entry of id,
    // if there is one, leaves rewardListeners_ and its action runs when ok. An answer for an id
    // without an entry runs only rewardAdCallback_.
    static void onRewardResult(bool ok, int id);
    // Empties every slot, so that later answers of the host reach no code; the requests waiting
    // in rewardListeners_ stay.
    static void clearSlots();
    // Whether the screen has a notch: asks the bridge's hasNotch once and caches the answer in
    // hasNotch_ (a failed call counts as no notch). The framework's layout places elements
    // measured from the top edge 70 units lower on such a screen.
    static bool hasNotch();
    // Makes the framework's layout use the same cache (hasNotch_) and the same question to the
    // host, and tells it the bridge's class path. The application does this at launch.
    static void connectFrameworkLayout();
};

// Engine thread. Requests a rewarded video: the next request id (1 for the first) keeps `action`
// in QelSDK::rewardListeners_, and the bridge's showRewardAd gets ("rewards", id). The action runs
// when the host answers (true, id) through rr. When the call cannot be made the entry stays.
// Callers ask rewardVideoReady() first.
void showRewardAdWithCallback(std::function<void()> action);

// Engine thread. The bridge's hasRewardAd("rewards"): a rewarded video is ready to be asked for
// (false when the method cannot be looked up).
bool rewardVideoReady();

// Engine thread. The toast "No reward ads", shown when a video is asked for and none is ready.
void showNoRewardToast();

// Engine thread. Sends an analytics event: the bridge's trackEvent(event, "default,default").
void trackEventJni(const std::string& event);
