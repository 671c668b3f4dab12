/*
 * Puts the game, a loopback HTTP server and a recording host together for the ranking tests, with
 * helpers to open the scene, tap controls and read back toasts, pop-ups and requests. The server's
 * threads run answer(), which picks its reply from fields the test sets; the texts are shared
 * under answersMutex, while the statuses and holds are atomics. Completions run while the test
 * steps frames, so the waiting helpers step until a condition holds. SetUp clears process-wide
 * leaderboard state before pointing it at the server, and TearDown lets held requests go before it
 * destroys the client.
 */
#include "RankingFixture.h"

#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Image.h"
#include "leaderboard/BitmapLoader.h"
#include "leaderboard/GameLeaderBoard.h"
#include "leaderboard/LBForm.h"
#include "leaderboard/LBLoginForm.h"
#include "leaderboard/LeaderBoard.h"
#include "leaderboard/LeaderBoardData.h"
#include "leaderboard/LeaderBoardServer.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UILabelBase.h"
#include "shell/QelSDK.h"
#include "shell/RankingNatives.h"
#include "shell/RemoteConfig.h"
#include "support/GameTestSupport.h"

using testing_support::HttpTestReply;
using testing_support::HttpTestRequest;

// The server is the last data member, so the fields its threads read are built before it and
// destroyed after it.
RankingTest::RankingTest() : server([this](const HttpTestRequest& r) { return answer(r); }) {}

HttpTestReply RankingTest::answer(const HttpTestRequest& request) {
    HttpTestReply reply;
    const std::string path = request.path();
    const bool board = path == "/index/mobile_sv" || path == "/index/getFriendRank";
    const bool leaderboard = path.rfind("/index/", 0) == 0;
    const bool avatar = path.rfind("/avatar/", 0) == 0;
    // Waits before the lock is taken: a held request that owned answersMutex would block the test
    // and the other requests.
    if ((board && holdBoards) || (leaderboard && holdAll) || (avatar && holdAvatars)) server.holdUntilReleased();
    {
        std::lock_guard<std::mutex> lock(answersMutex);
        if (path.rfind("/avatar/", 0) == 0) {
            // The prefix has 8 characters, so /avatar/bob looks up "bob".
            auto it = avatars.find(path.substr(8));
            reply.status = it == avatars.end() ? 404 : 200;
            reply.body = it == avatars.end() ? "no such avatar" : it->second;
        } else {
            // Paths outside the boards, /drained included, get the registrations' status, so a
            // drain may be answered 500 and still end.
            reply.status = board ? boardStatus.load() : status.load();
            if (path == "/index/mobile_sv") {
                // The weekly and the world board share one path; the tag in the query tells them
                // apart.
                std::string tag;
                for (const auto& pair : request.query())
                    if (pair.first == "tag") tag = pair.second;
                reply.body = tag == "All" ? weekBoard : worldBoard;
            } else if (path == "/index/getFriendRank") {
                reply.body = friendsBoard;
            } else {
                reply.body = "ok";
            }
        }
    }
    ++answered;
    return reply;
}

void RankingTest::SetUp() {
    writable = dir.path() + "w/";
    java = testing_support::startGame(writable, "ranking-test");
    RarOZE::reset();
    engine::HttpClient::destroyInstance();
    engine::drainEngineThreadQueue();
    qel::BitmapLoader::forgetDownloads();
    qel::LeaderBoard::init("", "", "");
    qel::GameLeaderBoard::uuid_.clear();
    qel::Friends::getInstance()->reset();
    QelSDK::snsCallback_ = nullptr;
    qel::LeaderBoardServer::setUrlOverride(server.url(""));
}

void RankingTest::TearDown() {
    // Holds go off before the release, so a request that arrives afterwards is not held again.
    holdBoards = false;
    holdAll = false;
    holdAvatars = false;
    server.release();
    engine::HttpClient::destroyInstance();
    qel::BitmapLoader::forgetDownloads();
    testing_support::stopGame();
    QelSDK::snsCallback_ = nullptr;
    qel::LeaderBoard::init("", "", "");
    qel::GameLeaderBoard::uuid_.clear();
}

void RankingTest::signedInHost(const std::string& me, const std::string& friends) {
    java->setBoolAnswer("isLogin", true);
    java->setStringAnswer("me", me);
    java->setStringAnswer("friends", friends);
}

std::vector<std::string> RankingTest::toasts() const {
    std::vector<std::string> out;
    // A toast without arguments counts as an empty text, which keeps the number of toasts right.
    for (const auto& call : java->callsTo("toast")) out.push_back(call.args.empty() ? "" : call.args[0].asString());
    return out;
}

void RankingTest::openRanking() {
    qel::ranking::initTileMap();
    step();
}

bool RankingTest::drainQueuedRequests() {
    // Shared with the callback, which may still run after waitFor has given up and this function
    // has returned. The callback ignores the status, as only the arrival of the answer matters.
    auto done = std::make_shared<bool>(false);
    engine::HttpRequest last;
    last.url = server.url("/drained");
    last.callback = [done](const engine::HttpResponse&) { *done = true; };
    engine::HttpClient::getInstance()->send(std::move(last));
    return waitFor([done] { return *done; });
}

std::vector<std::string> RankingTest::popUps() const {
    std::vector<std::string> names;
    for (const auto& form : cc::UIManager::getInstance()->getPopUpStack()) names.push_back(form->getControlName());
    return names;
}

qel::LBForm* RankingTest::boardForm() const {
    return cc::UIManager::getInstance()->getPopUpForm<qel::LBForm*>("lb");
}

qel::LBLoginForm* RankingTest::loginForm() const {
    return cc::UIManager::getInstance()->getPopUpForm<qel::LBLoginForm*>("lb_login");
}

cc::UIBase* RankingTest::control(const std::string& form, const char* name) const {
    cc::UIBase* open = cc::UIManager::getInstance()->getPopUpForm(form);
    return open ? open->findChildByName(form, name) : nullptr;
}

std::string RankingTest::text(const std::string& form, const char* name) const {
    auto* label = dynamic_cast<cc::UILabelBase*>(control(form, name));
    // The placeholder keeps a missing form or control apart from a label whose text is empty.
    return label ? label->getString() : "<no label>";
}

void RankingTest::tap(const cc::UIBase* c) {
    ASSERT_NE(c, nullptr);
    // A control 200 high whose bottom is at 100 has its middle at 200, so the touch goes in at
    // 1280 - 200 = 1080 from the top.
    const engine::Rect r = c->getWorldRect();
    // Frame pixels with a top-left origin; the 720 x 1280 frame is the design.
    const engine::Vec2 at(r.origin.x + r.size.width / 2, 1280 - (r.origin.y + r.size.height / 2));
    engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
    input->handleTouchesBegin({7}, {at});
    input->handleTouchesEnd({7}, {at});
}

void RankingTest::step(int frames) { testing_support::stepFrames(frames); }

std::vector<std::string> RankingTest::requestPaths() const {
    std::vector<std::string> paths;
    for (const auto& request : server.requests())
        if (request.path() != "/drained") paths.push_back(request.path());
    return paths;
}

std::string RankingTest::pngOf(int width, int height, bool alpha) {
    const int channels = alpha ? 4 : 3;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * size_t(channels), 0);
    for (size_t i = 0; i < pixels.size(); i += size_t(channels)) {
        pixels[i] = 200;
        pixels[i + 1] = 60;
        pixels[i + 2] = 90;
        if (alpha) pixels[i + 3] = 255;
    }
    // An empty string is returned when the image cannot be built or encoded.
    engine::Image image;
    std::vector<uint8_t> png;
    if (!image.initWithRawData(pixels.data(), pixels.size(), width, height,
                               alpha ? engine::Image::Format::RGBA8 : engine::Image::Format::RGB8) ||
        !image.encodePNG(&png, alpha))
        return std::string();
    return std::string(png.begin(), png.end());
}
