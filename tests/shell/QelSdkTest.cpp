// The game's side of the SDK bridge: answers queued to the engine thread and handed to the slots,
// the rewarded-video rule, analytics and the notch cache, against a recording Java backend.
#include "shell/QelSDK.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Scheduler.h"
#include "engine/platform/JavaBridge.h"
#include "qelCore/ui/UIScreen.h"
#include "shell/HostClasses.h"

namespace {

using engine::JavaArgs;

// QelSDK keeps its slots, waiting requests, last request id and notch answer in static members
// that outlive a test, so the fixture clears them on both sides of each one.
class QelSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Draining comes before the reset: answers left in the queue by earlier code run against
        // the old state, and whatever they change is then wiped. In the other order they could
        // reach this test's slots.
        engine::drainEngineThreadQueue();
        reset();
        java = std::make_shared<engine::RecordingJavaBackend>();
        engine::setJavaBackend(java);
    }
    void TearDown() override {
        engine::drainEngineThreadQueue();
        // The actions and slots set by the tests capture the fixture or locals of the test body,
        // so they have to go before the fixture is destroyed.
        reset();
        engine::setJavaBackend(nullptr);
    }
    static void reset() {
        QelSDK::clearSlots();
        QelSDK::rewardListeners_.clear();
        // The index holds the last id given out, so after 0 the next request gets id 1. The tests
        // rely on this when they answer with literal ids.
        QelSDK::rewardIndex_ = 0;
        // 0 means the host has not been asked yet; 1 and 2 are the remembered answers "notch" and
        // "no notch".
        QelSDK::hasNotch_ = 0;
    }
    // A rewarded-video request whose action notes `name`.
    void request(const std::string& name) {
        // The name is captured by value because the action runs in a later tick, when the caller's
        // string may be gone.
        showRewardAdWithCallback([this, name] { log.push_back("reward " + name); });
    }
    // This only queues the answer; no action or slot runs until tick() drains the queue.
    void answer(bool ok, int id) { QelSDK::postRewardResult(ok, id); }
    // The engine's next tick.
    static void tick() { engine::drainEngineThreadQueue(); }

    std::shared_ptr<engine::RecordingJavaBackend> java;
    std::vector<std::string> log;
};

TEST_F(QelSdkTest, RequestsGetIncreasingIdsAndCallShowRewardAd) {
    request("a");
    request("b");
    EXPECT_EQ(2, QelSDK::rewardIndex_);
    EXPECT_EQ(2u, QelSDK::rewardListeners_.size());
    const auto calls = java->callsTo("showRewardAd");
    ASSERT_EQ(2u, calls.size());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(qel::kSdkBridgeClass, calls[i].classPath);
        EXPECT_EQ("(Ljava/lang/String;I)V", calls[i].descriptor);
        // The id sent to the host is the one the listener is stored under, and the host must hand
        // it back in its answer: call 0 carries 1, call 1 carries 2.
        EXPECT_EQ((JavaArgs{"rewards", i + 1}), calls[i].args);
    }
}

TEST_F(QelSdkTest, TheRewardedVideoAnswerRule) {
    // Each row: answers given after the requests a (1) and b (2); what ran; which ids still wait.
    struct Case {
        const char* name;
        std::vector<std::pair<bool, int>> answers;
        std::vector<std::string> ran;
        std::vector<int> waiting;
    } cases[] = {
        {"(true, 2) runs the second only", {{true, 2}}, {"reward b"}, {1}},
        {"a repeated answer runs once", {{true, 1}, {true, 1}}, {"reward a"}, {2}},
        {"false then true runs nothing", {{false, 1}, {true, 1}}, {}, {2}},
        {"an unknown id changes nothing", {{true, 7}}, {}, {1, 2}},
        {"both in reverse order", {{true, 2}, {true, 1}}, {"reward b", "reward a"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset the ids would go on from the previous row, and the literal 1 and 2 in
        // the answers would match nothing.
        reset();
        log.clear();
        request("a");
        request("b");
        // All answers of a row are queued before the one tick. In the "false then true" row,
        // (false, 1) removes entry 1 without running it, so (true, 1) finds nothing and only 2
        // still waits.
        for (auto [ok, id] : c.answers) answer(ok, id);
        EXPECT_TRUE(log.empty()) << "answers wait for the engine thread";
        tick();
        EXPECT_EQ(c.ran, log);
        std::vector<int> waiting;
        for (auto& entry : QelSDK::rewardListeners_) waiting.push_back(entry.first);
        EXPECT_EQ(c.waiting, waiting);
    }
}

// The callback is told of refusals and of ids nobody requested, such as 9 here, so it does not
// depend on a waiting entry. For an accepted id it runs before the action.
TEST_F(QelSdkTest, TheRewardCallbackSeesEveryAnswerFirst) {
    QelSDK::rewardAdCallback_ = [this](bool ok, int id) {
        log.push_back("callback " + std::string(ok ? "true " : "false ") + std::to_string(id));
    };
    request("a");
    answer(true, 1);
    answer(false, 9);
    tick();
    EXPECT_EQ((std::vector<std::string>{"callback true 1", "reward a", "callback false 9"}), log);
}

// The action adds a new entry to the listeners while its own answer is being handled, so the
// handling must tolerate the container changing under it. The nested request gets id 2, which
// exists only once the first tick has run; hence the second answer and tick.
TEST_F(QelSdkTest, AnActionMayRequestTheNextVideo) {
    showRewardAdWithCallback([this] {
        log.push_back("first");
        request("second");
    });
    answer(true, 1);
    tick();
    answer(true, 2);
    tick();
    EXPECT_EQ((std::vector<std::string>{"first", "reward second"}), log);
    EXPECT_TRUE(QelSDK::rewardListeners_.empty());
}

TEST_F(QelSdkTest, AFailedShowCallKeepsTheEntryAndAnEmptyActionIsHarmless) {
    java->setMissing("showRewardAd");
    request("a");
    // The entry is stored whether or not the Java call went through, so a late answer for id 1 can
    // still run its action.
    EXPECT_EQ(1u, QelSDK::rewardListeners_.count(1));
    showRewardAdWithCallback(nullptr);
    // The null action took id 2. Calling an empty std::function throws, and since this answer is
    // queued first, a throw here would keep "reward a" from being logged.
    answer(true, 2);
    answer(true, 1);
    tick();
    EXPECT_EQ(std::vector<std::string>{"reward a"}, log);
}

TEST_F(QelSdkTest, RequestIdsStayPositivePastTheLargestInt) {
    // The next id is INT32_MAX itself. The one after must not be computed by plain addition, which
    // would overflow a signed int; it starts again at 1, skipping 0 and the negative numbers.
    QelSDK::rewardIndex_ = INT32_MAX - 1;
    request("last");
    request("wrapped");
    EXPECT_EQ(1, QelSDK::rewardIndex_);
    EXPECT_EQ(1u, QelSDK::rewardListeners_.count(INT32_MAX));
    EXPECT_EQ(1u, QelSDK::rewardListeners_.count(1));
}

TEST_F(QelSdkTest, EachAnswerReachesItsSlotOnTheNextTickInPostingOrder) {
    auto b = [](bool v) { return std::string(v ? "true" : "false"); };
    // These slots hold the local helper b by reference, so they may run only while this test body
    // does; the tick below empties the queue in time.
    QelSDK::snsCallback_ = [&](int e, bool ok, int v) { log.push_back("sns " + std::to_string(e) + b(ok) + std::to_string(v)); };
    QelSDK::leaderBoardCallback_ = [&](bool x, bool y, const char* s, const char* t) {
        log.push_back("lb " + b(x) + b(y) + s + "|" + t);
    };
    QelSDK::serverCallback_ = [&](int a, bool x, const char* s) { log.push_back("sr " + std::to_string(a) + b(x) + s); };
    QelSDK::cacheCallback_ = [&](int a, bool x, const char* s) { log.push_back("url " + std::to_string(a) + b(x) + s); };
    QelSDK::adshowdCallback_ = [&](int a, const char* s) { log.push_back("aws " + std::to_string(a) + s); };
    QelSDK::adclickedCallback_ = [&](int a, const char* s) { log.push_back("awc " + std::to_string(a) + s); };
    QelSDK::adclosedCallback_ = [&](int a, const char* s) { log.push_back("awd " + std::to_string(a) + s); };
    QelSDK::adloadCallback_ = [&](const char* s, bool x) { log.push_back(std::string("lar ") + s + b(x)); };
    QelSDK::receiveNotificationDataCallback_ = [&](const char* s) { log.push_back(std::string("nd ") + s); };

    // Posted from another thread, as the JVM's threads do.
    std::thread host([] {
        QelSDK::postSns(5, true, 3);
        QelSDK::postLeaderBoard(true, false, "x", "");
        QelSDK::postServer(1, true, "\xC3\xA9");
        QelSDK::postCache(2, false, "u");
        QelSDK::postAdShown(3, "s");
        QelSDK::postAdClicked(4, "c");
        QelSDK::postAdClosed(5, "d");
        QelSDK::postAdLoad("rewards", true);
        QelSDK::postNotificationData("{}");
    });
    // Joining first makes the two checks below free of races: all nine posts are done, each has
    // queued one function, and none has run a slot on the posting thread.
    host.join();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(9u, engine::pendingEngineThreadFunctions());
    tick();
    EXPECT_EQ((std::vector<std::string>{"sns 5true3", "lb truefalsex|", "sr 1true\xC3\xA9", "url 2falseu", "aws 3s",
                                        "awc 4c", "awd 5d", "lar rewardstrue", "nd {}"}),
              log);
}

TEST_F(QelSdkTest, EmptySlotsDoNothingAndASlotMayReplaceItselfWhileItRuns) {
    QelSDK::postSns(1, true, 0);
    QelSDK::postNotificationData("ignored");
    tick();  // no slot set: nothing happens

    std::string big(256, 'x');  // a capture large enough that a destroyed closure would show
    QelSDK::snsCallback_ = [this, big](int e, bool, int) {
        QelSDK::snsCallback_ = [this](int e2, bool, int) { log.push_back("new " + std::to_string(e2)); };
        // This line reads the captures after the assignment above has replaced the slot. It works
        // only if the caller keeps the running closure alive, for instance by calling a copy.
        log.push_back("old " + std::to_string(e) + " " + std::to_string(big.size()));
    };
    QelSDK::postSns(1, false, 0);
    // Both answers are queued while the old slot is set, yet the second reaches the new one: the
    // slot is looked up when the answer runs, not when it is posted.
    QelSDK::postSns(5, true, 0);
    tick();
    EXPECT_EQ((std::vector<std::string>{"old 1 256", "new 5"}), log);
}

TEST_F(QelSdkTest, TrackEventSendsTheEventWithDefaultDefault) {
    trackEventJni("color_bomb");
    const auto calls = java->callsTo("trackEvent");
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(qel::kSdkBridgeClass, calls[0].classPath);
    EXPECT_EQ("(Ljava/lang/String;Ljava/lang/String;)V", calls[0].descriptor);
    EXPECT_EQ((JavaArgs{"color_bomb", "default,default"}), calls[0].args);
}

TEST_F(QelSdkTest, TheNotchIsAskedOnceAndCached) {
    struct Case {
        const char* name;
        bool missing;
        bool answer;
        bool notch;
        int cached;
    } cases[] = {
        {"notch", false, true, true, 1},
        {"no notch", false, false, false, 2},
        {"failed lookup", true, true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QelSDK::hasNotch_ = 0;
        // The call record is cleared for each row so that the count of one lookup below belongs to
        // this row alone.
        java->clearCalls();
        java->clearAnswers();
        if (c.missing) java->setMissing("hasNotch");
        java->setBoolAnswer("hasNotch", c.answer);
        EXPECT_EQ(c.notch, QelSDK::hasNotch());
        EXPECT_EQ(c.cached, QelSDK::hasNotch_);
        // The host's answer is turned round, so a second lookup would show in the result. In the
        // failed row too the "no notch" is kept and the host is not asked again.
        java->setBoolAnswer("hasNotch", !c.answer);
        EXPECT_EQ(c.notch, QelSDK::hasNotch());
        ASSERT_EQ(1u, java->callsTo("hasNotch").size());
        EXPECT_EQ("()Z", java->callsTo("hasNotch")[0].descriptor);
    }
}

TEST_F(QelSdkTest, TheFrameworkLayoutSharesTheNotchCache) {
    java->setBoolAnswer("hasNotch", true);
    QelSDK::connectFrameworkLayout();
    EXPECT_EQ(70.0f, cc::UIScreen::notchOffset());  // the layout asks first
    EXPECT_EQ(1, QelSDK::hasNotch_);
    EXPECT_TRUE(QelSDK::hasNotch());
    EXPECT_EQ(1u, java->callsTo("hasNotch").size());

    QelSDK::hasNotch_ = 2;  // a cached "no notch" holds for the layout too
    EXPECT_FALSE(cc::UIScreen::hasNotch());
    EXPECT_EQ(1u, java->callsTo("hasNotch").size());
    // The layout's bindings are static members of another class, which reset() does not touch, so
    // they are undone here to keep later tests off the QelSDK cache.
    cc::UIScreen::bindNotchState(nullptr);
    cc::UIScreen::setNotchQuery(nullptr);
}

}  // namespace
