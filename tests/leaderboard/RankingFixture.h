#pragma once
// The ranking scene, its forms and the avatar cache against a real HTTP server on loopback, on the
// game set-up of support/GameTestSupport.h (real GL, a 720 x 1280 view, the application's assets,
// a fresh writable directory, a recording Java backend in place of the host).
//
// The server plays a leaderboard: registration and uploads answer 200, the boards answer what the
// test put in weekBoard, worldBoard and friendsBoard, and /avatar/<name> answers the avatar the
// test put in avatars (a 404 for any other). `status` is the status of registrations and uploads,
// `boardStatus` that of the boards,
// and `holdBoards` (`holdAll`) keeps board requests (every leaderboard request) waiting until
// server.release().
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Math.h"
#include "engine/platform/JavaBridge.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"

namespace cc {
class UIBase;
}
namespace qel {
class LBForm;
class LBLoginForm;
}  // namespace qel

class RankingTest : public ::testing::Test {
protected:
    RankingTest();

    void SetUp() override;
    void TearDown() override;

    // ---- the host ----
    // The host answers isLogin true, and `me` and `friends` with these texts.
    void signedInHost(const std::string& me, const std::string& friends = "[]");
    std::vector<std::string> toasts() const;
    size_t callsTo(const std::string& method) const { return java->callsTo(method).size(); }

    // ---- the scene and its forms ----
    // The ranking activity's initTileMap, then a frame.
    void openRanking();
    // Frames until `pred` holds (answers come from the HTTP client's threads); false after 20 s.
    template <class Pred>
    bool waitFor(Pred pred);
    // Frames until every request queued so far has been answered and its completion has run: a
    // last request through the client's queue, which answers in order, comes back.
    bool drainQueuedRequests();
    // Names of the pop-ups open now, bottom first.
    std::vector<std::string> popUps() const;
    qel::LBForm* boardForm() const;
    qel::LBLoginForm* loginForm() const;
    // A control of an open pop-up.
    cc::UIBase* control(const std::string& form, const char* name) const;
    std::string text(const std::string& form, const char* name) const;
    // A finger put down and lifted on the middle of a control, through the host's touch path.
    void tap(const cc::UIBase* control);
    void step(int frames = 1);

    // ---- the server ----
    // Paths of the requests received so far (targets without the query).
    std::vector<std::string> requestPaths() const;
    // A PNG of a solid colour, w x h pixels.
    static std::string pngOf(int width, int height, bool alpha = false);
    std::string avatarUrl(const std::string& name) const { return server.url("/avatar/" + name); }

    testing_support::TempDir dir;
    std::string writable;
    std::shared_ptr<engine::RecordingJavaBackend> java;

    std::mutex answersMutex;  // guards the answers below, read by the server's threads
    std::string weekBoard = "[]";
    std::string worldBoard = "[]";
    std::string friendsBoard = R"({"status":1,"data":[]})";
    std::map<std::string, std::string> avatars;
    std::atomic<int> status{200};       // registration and uploads
    std::atomic<int> boardStatus{200};  // the three boards
    std::atomic<bool> holdBoards{false};
    std::atomic<bool> holdAll{false};  // every leaderboard request waits until server.release()
    std::atomic<bool> holdAvatars{false};
    std::atomic<int> answered{0};
    testing_support::HttpTestServer server;

private:
    testing_support::HttpTestReply answer(const testing_support::HttpTestRequest& request);
};

template <class Pred>
bool RankingTest::waitFor(Pred pred) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        step();
        if (pred()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
