#pragma once
// The leaderboard against a real HTTP server on loopback: a fresh writable directory and settings
// store per test, the game data reloaded from it, the server's URL as the leaderboard override,
// and a fresh HTTP client. The server answers each request with what `route` says (by default
// 200 and an empty board).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Scheduler.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"
#include "leaderboard/GameLeaderBoard.h"
#include "leaderboard/LeaderBoard.h"
#include "leaderboard/LeaderBoardServer.h"
#include "shell/GameDataManager.h"
#include "shell/RemoteConfig.h"
#include "shell/WeekKey.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"

// What a load's completion received, and how often it ran.
struct BoardResult {
    int calls = 0;
    bool ok = false;
    qel::LeaderBoardList board;

    qel::GameLeaderBoard::BoardDone recorder() {
        return [this](bool success, const qel::LeaderBoardList& list) {
            ++calls;
            ok = success;
            board = list;
        };
    }
};

// What a bool completion received.
struct DoneResult {
    int calls = 0;
    bool ok = false;

    qel::GameLeaderBoard::Done recorder() {
        return [this](bool success) {
            ++calls;
            ok = success;
        };
    }
};

class LeaderBoardTest : public ::testing::Test {
protected:
    using Route = std::function<testing_support::HttpTestReply(const testing_support::HttpTestRequest&)>;

    LeaderBoardTest()
        : server([this](const testing_support::HttpTestRequest& r) {
              Route answer;
              {
                  std::lock_guard<std::mutex> lock(routeMutex);
                  answer = route;
              }
              if (hold) server.holdUntilReleased();
              return answer ? answer(r) : reply(200, "[]");
          }) {}

    // How the server answers from now on (a request already being served keeps its route).
    void setRoute(Route next) {
        std::lock_guard<std::mutex> lock(routeMutex);
        route = std::move(next);
    }

    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setWritablePath(writable.path());
        files->setSearchPaths({});
        files->setAssetsPath(TEST_ASSETS_DIR);
        RarOZE::reset();
        engine::UserDefault::getInstance()->reload();
        qel::GameDataManager::getInstance()->reload();
        engine::HttpClient::destroyInstance();
        engine::drainEngineThreadQueue();
        qel::LeaderBoard::init("", "", "");
        qel::GameLeaderBoard::uuid_.clear();
        qel::Friends::getInstance()->me = {"https://cdn.example/ann.png", "Ann", "u42"};
        qel::LeaderBoardServer::setUrlOverride(server.url(""));
    }

    void TearDown() override {
        server.release();
        engine::HttpClient::destroyInstance();
        engine::drainEngineThreadQueue();
        qel::LeaderBoard::init("", "", "");
        qel::GameLeaderBoard::uuid_.clear();
    }

    static testing_support::HttpTestReply reply(int status, std::string body) {
        testing_support::HttpTestReply r;
        r.status = status;
        r.body = std::move(body);
        return r;
    }

    // Sets the HTTP layer up for `id` as a registration would, without sending one.
    void signIn(const std::string& id = "u42") {
        qel::LeaderBoard::init(qel::LeaderBoardServer::baseUrl(), qel::LeaderBoardServer::appId(), id);
        qel::GameLeaderBoard::uuid_ = id;
    }

    // Runs the engine thread's queue until `pred` holds (HTTP answers come from a worker thread).
    template <class Pred>
    static bool waitFor(Pred pred) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            engine::drainEngineThreadQueue();
            if (pred()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::string cacheFile(const std::string& name) const { return writable.file(name); }
    int weekTotal() { return qel::GameDataManager::getInstance()->getWeekScore(); }
    int allTime() { return settings->getIntegerForKey("_All_", 0); }
    int storedRank(const char* key) { return settings->getIntegerForKey(key, -999); }

    testing_support::TempDir writable;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    std::mutex routeMutex;
    Route route;
    std::atomic<bool> hold{false};  // the server keeps every request waiting until release()
    testing_support::HttpTestServer server;
};
