// Signing in from the ranking scene and from the login form: each path's toast and pop-up, the
// requests a successful sign-in sends, the social-login events, and answers that arrive after the
// scene or the form has gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "RankingFixture.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/storage/Settings.h"
#include "leaderboard/LBForm.h"
#include "leaderboard/LBLoginForm.h"
#include "leaderboard/LeaderBoardData.h"
#include "leaderboard/RankScene.h"
#include "qelCore/ui/UIManager.h"
#include "shell/GameDataManager.h"
#include "shell/QelSDK.h"
#include "shell/SceneGlobals.h"
#include "shell/WeekKey.h"
#include "tile/GameMainScene.h"

namespace {

using Strings = std::vector<std::string>;

// The name holds escaped quotes, so it must be unescaped when read and escaped again in the
// registration. The empty picture makes the avatar field empty.
const char* kAnn = R"({"id":"u42","name":"Ann \"A\"","picture":""})";

struct SignIn : RankingTest {
    // The login form up: the host says the player is not signed in.
    void openLoginForm() {
        java->setBoolAnswer("isLogin", false);
        openRanking();
        ASSERT_EQ(popUps(), Strings{"lb_login"});
    }
    // The host's social login answers through the SDK bridge's queue.
    void hostAnswers(int event, bool ok) {
        // The event goes into a queue and is heard when a frame runs, so the step is part of the
        // answer. In these tests 1 is the login's result and 5 the friends' arrival.
        QelSDK::postSns(event, ok, 0);
        step();
    }
    bool waitForBoardForm() { return waitFor([&] { return boardForm() != nullptr; }); }
};

}  // namespace

TEST_F(SignIn, InitTileMapOpensTheRankingSceneAndItsDestructionClearsTheGlobal) {
    openRanking();
    ASSERT_NE(rankScene, nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), rankScene);
    EXPECT_EQ(rankScene->getName(), "RankScene");

    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // Gives the swap and the old scene's destruction time to run; the global is cleared by the
    // second of these.
    step(2);
    EXPECT_EQ(rankScene, nullptr);
}

TEST_F(SignIn, TheTileSceneAndTheRankingSceneBothRegisterTheTwoForms) {
    for (qel::FormRegistry* forms : {&GameMainScene::formRegistry(), &RankScene::formRegistry()}) {
        // Comparing the functions' addresses shows that both scenes create the same form classes,
        // not just forms of the same names.
        EXPECT_EQ(forms->find("lb"), &qel::createFormOf<qel::LBForm>);
        EXPECT_EQ(forms->find("lb_login"), &qel::createFormOf<qel::LBLoginForm>);
    }
    EXPECT_EQ(RankScene::formRegistry().entries().size(), 2u);
}

TEST_F(SignIn, APlayerWhoIsNotSignedInGetsTheLoginFormAndNothingIsSent) {
    for (bool lookupFails : {false, true}) {
        SCOPED_TRACE(lookupFails ? "isLogin cannot be looked up" : "isLogin false");
        java->clearAnswers();
        if (lookupFails) java->setMissing("isLogin");
        openRanking();
        EXPECT_EQ(popUps(), Strings{"lb_login"});
        EXPECT_TRUE(toasts().empty());
        EXPECT_EQ(callsTo("me"), 0u);
    }
    // The drain makes the empty list below mean something: a request queued earlier would have
    // reached the server before the drain's own.
    ASSERT_TRUE(drainQueuedRequests());
    EXPECT_TRUE(requestPaths().empty());
}

TEST_F(SignIn, ASignedInPlayerWithoutAnIdGetsTheToastAndTheLoginForm) {
    // The order of the texts counts: the last one cannot be parsed, so the name checked after the
    // loop must have come from the second and outlived the third.
    for (const char* me : {"{}", R"({"id":"","name":"Nobody"})", "not json"}) {
        SCOPED_TRACE(me);
        java->clearCalls();
        signedInHost(me);
        openRanking();
        EXPECT_EQ(toasts(), Strings{"login fails"});
        EXPECT_EQ(popUps(), Strings{"lb_login"});
    }
    // An id present but empty still updated the record.
    EXPECT_EQ(qel::Friends::getInstance()->me.name, "Nobody");
    ASSERT_TRUE(drainQueuedRequests());
    EXPECT_TRUE(requestPaths().empty());
}

TEST_F(SignIn, AFailedRegistrationFromTheSceneAsksToTryAgainLater) {
    status = 500;
    signedInHost(kAnn);
    openRanking();
    ASSERT_TRUE(waitFor([&] { return !popUps().empty(); }));
    EXPECT_EQ(toasts(), Strings{"login fails error 3. try again later"});
    EXPECT_EQ(popUps(), Strings{"lb_login"});
}

TEST_F(SignIn, ASuccessfulSignInRegistersThenUploadsAndLoadsTheThreeBoards) {
    // The two scores differ so that a swap would show. The setting named _All_ holds the all-time
    // score and goes out under the tag World, while the week's score goes out under All.
    engine::UserDefault::getInstance()->setIntegerForKey("_All_", 5000);
    qel::GameDataManager::getInstance()->updateWeekScore(1200);
    signedInHost(kAnn, R"([{"id":"u7","name":"Bob","picture":""},{"id":"u9","name":"Cy","picture":""}])");
    openRanking();
    ASSERT_TRUE(waitForBoardForm());
    EXPECT_EQ(popUps(), Strings{"lb"});
    // An open form does not show that the board requests were answered, so the rest of the
    // sequence is waited for separately.
    ASSERT_TRUE(drainQueuedRequests());

    Strings paths;
    for (const std::string& p : requestPaths())
        if (p.rfind("/avatar/", 0) != 0) paths.push_back(p);
    // Registration comes first, then both uploads, then the boards, so the boards can already
    // include the new scores.
    EXPECT_EQ(paths, (Strings{"/index/commit_info", "/index/commit", "/index/commit", "/index/mobile_sv",
                              "/index/mobile_sv", "/index/getFriendRank"}));
    std::vector<testing_support::HttpTestRequest> sent;
    for (const auto& r : server.requests())
        if (r.path() != "/drained" && r.path().rfind("/avatar/", 0) != 0) sent.push_back(r);
    ASSERT_EQ(sent.size(), 6u);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    const std::string week = currentWeekKey(0);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].query(), (Pairs{{"uid", "u42"}, {"appid", "20089"}}));
    EXPECT_EQ(sent[0].form(), (Pairs{{"info", R"({"avatar":"","nick":"Ann \"A\"","uid":"u42"})"}}));
    EXPECT_EQ(sent[1].query(),
              (Pairs{{"uid", "u42"}, {"appid", "20089"}, {"tag", "All"}, {"score", "1200"}, {"week", week}}));
    EXPECT_EQ(sent[2].query(), (Pairs{{"uid", "u42"}, {"appid", "20089"}, {"tag", "World"}, {"score", "5000"}}));
    EXPECT_EQ(sent[3].method, "GET");
    EXPECT_EQ(sent[3].query(), (Pairs{{"uid", "u42"}, {"appid", "20089"}, {"start", "0"}, {"end", "100"},
                                      {"tag", "All"}, {"week", week}}));
    EXPECT_EQ(sent[4].query(),
              (Pairs{{"uid", "u42"}, {"appid", "20089"}, {"start", "0"}, {"end", "100"}, {"tag", "World"}}));
    EXPECT_EQ(sent[5].query(), (Pairs{{"appid", "20089"}, {"tag", "World"}}));
    // The player first, then every id of the friends map (the player's own among them).
    const Pairs body = sent[5].form();
    ASSERT_EQ(body.size(), 1u);
    const std::string uids = body[0].second;
    ASSERT_EQ(uids.rfind("u42|", 0), 0u) << uids;
    std::set<std::string> listed;
    // Starts at 4 to skip "u42|". With "u42|u7|u42|u9" it takes u7 from 4, u42 from 7 and u9 from
    // 11; the last find returns npos, which min turns into the length 13, and start becomes 14 and
    // ends the loop.
    for (size_t start = 4; start <= uids.size();) {
        const size_t bar = std::min(uids.find('|', start), uids.size());
        listed.insert(uids.substr(start, bar - start));
        start = bar + 1;
    }
    // A set, because the order of the friends and a repeated id are not checked.
    EXPECT_EQ(listed, (std::set<std::string>{"u42", "u7", "u9"}));
    EXPECT_TRUE(toasts().empty());
}

TEST_F(SignIn, ARegistrationAnswerAfterTheSceneWasReplacedDoesNothing) {
    signedInHost(kAnn);
    // A failure is the telling case: with the scene alive it would show a toast and the login
    // form, so silence means the answer was dropped.
    status = 500;
    holdAll = true;
    openRanking();
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    step(2);
    ASSERT_EQ(rankScene, nullptr);
    holdAll = false;
    server.release();
    ASSERT_TRUE(drainQueuedRequests());
    EXPECT_EQ(requestPaths(), Strings{"/index/commit_info"});
    EXPECT_TRUE(toasts().empty());
    EXPECT_TRUE(popUps().empty());
}

// ---- the login form ------------------------------------------------------------------------------

TEST_F(SignIn, TheLoginButtonStartsTheHostsLoginOnceWhileTheWaitingMarkShows) {
    openLoginForm();
    cc::UIBase* login = control("lb_login", "or4");
    cc::UIBase* waiting = control("lb_login", "or7");
    ASSERT_TRUE(login && waiting);
    EXPECT_FALSE(waiting->isVisible());
    step(20);  // the pop-up's in action
    tap(login);
    EXPECT_EQ(callsTo("login"), 1u);
    EXPECT_TRUE(waiting->isVisible());
    // The waiting mark is up, so this tap must not reach the host again.
    tap(login);
    EXPECT_EQ(callsTo("login"), 1u);

    // A failed login takes the mark down and makes the button work again, as the next tap's second
    // call shows.
    hostAnswers(1, false);
    EXPECT_FALSE(waiting->isVisible());
    EXPECT_EQ(toasts(), Strings{"login fails error 2"});
    EXPECT_EQ(popUps(), Strings{"lb_login"});
    tap(login);
    EXPECT_EQ(callsTo("login"), 2u);

    // Tapped while the second login is still unanswered: going back does not depend on it.
    tap(control("lb_login", "or9"));
    EXPECT_EQ(callsTo("onBack"), 1u);
    EXPECT_EQ(java->callsTo("onBack")[0].classPath, "org/qel/host/RankingActivity");
}

TEST_F(SignIn, ALoginWithoutAnIdShowsErrorOneAndTheFormStays) {
    openLoginForm();
    // A missing id and an empty one are treated alike. The second result is heard as well, so the
    // first failure did not stop the form from listening.
    java->setStringAnswer("me", R"({"name":"no id"})");
    hostAnswers(1, true);
    java->setStringAnswer("me", R"({"id":""})");
    hostAnswers(1, true);
    EXPECT_EQ(toasts(), (Strings{"login fails error 1", "login fails error 1"}));
    EXPECT_EQ(popUps(), Strings{"lb_login"});
    ASSERT_TRUE(drainQueuedRequests());
    EXPECT_TRUE(requestPaths().empty());
}

TEST_F(SignIn, AFailedRegistrationAfterALoginShowsErrorThreeAndTheFormStays) {
    openLoginForm();
    status = 500;
    java->setStringAnswer("me", kAnn);
    hostAnswers(1, true);
    ASSERT_TRUE(waitFor([&] { return !toasts().empty(); }));
    // The form's text differs from the scene's, which adds "try again later".
    EXPECT_EQ(toasts(), Strings{"login fails error 3"});
    EXPECT_EQ(popUps(), Strings{"lb_login"});
}

TEST_F(SignIn, ASuccessfulLoginClosesTheLoginFormItselfAndOpensTheBoards) {
    openLoginForm();
    // Another pop-up lies above the login form when the answer comes.
    cc::UIManager::getInstance()->popUpFormByName("item");
    ASSERT_EQ(popUps(), (Strings{"lb_login", "item"}));
    java->setStringAnswer("me", kAnn);
    hostAnswers(1, true);
    ASSERT_TRUE(waitForBoardForm());
    EXPECT_EQ(popUps(), (Strings{"item", "lb"}));
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(qel::Friends::getInstance()->me.id, "u42");
}

TEST_F(SignIn, TwoLoginsRegisteringAtOnceOpenTheBoardsOnce) {
    // The form lives on until its removal has run, so a second answer must see it closed.
    for (bool tapAgain : {false, true}) {
        SCOPED_TRACE(tapAgain ? "a second tap once the first result came" : "the host reports twice");
        // On the second pass this also clears away the board form left by the first, since the
        // helper expects the login form alone.
        openLoginForm();
        step(20);  // the pop-up's in action
        java->setStringAnswer("me", kAnn);
        // Holds both registrations, so the second login starts before the first has been answered.
        holdAll = true;
        if (tapAgain) {
            tap(control("lb_login", "or4"));
            hostAnswers(1, true);
            tap(control("lb_login", "or4"));
            hostAnswers(1, true);
        } else {
            // Both results are queued before one frame runs, so they are heard back to back.
            QelSDK::postSns(1, true, 0);
            QelSDK::postSns(1, true, 0);
            step();
        }
        holdAll = false;
        server.release();
        // Both answers are in after the drain; the extra frames let removals finish before the
        // stack is read.
        ASSERT_TRUE(drainQueuedRequests());
        step(5);
        EXPECT_EQ(popUps(), Strings{"lb"});
        EXPECT_TRUE(toasts().empty());
    }
}

TEST_F(SignIn, OnlyTheNewestLoginFormHearsTheHostAndAClosedOneHearsNothing) {
    openLoginForm();
    cc::UIManager* ui = cc::UIManager::getInstance();
    ui->popUpFormByName("lb_login");
    auto* older = dynamic_cast<qel::LBLoginForm*>(ui->getPopUpStack()[0].get());
    auto* newer = dynamic_cast<qel::LBLoginForm*>(ui->getPopUpStack()[1].get());
    ASSERT_TRUE(older && newer);
    tap(control("lb_login", "or4"));  // the top one: the newer
    EXPECT_TRUE(newer->isWaiting());

    // Both close; a late login result changes nothing and sends nothing.
    ui->removePopUpFormByName("lb_login");
    // Called a second time because two forms share the name. The frames that follow let both
    // removals run before the host answers.
    ui->removePopUpFormByName("lb_login");
    step(2);
    java->clearCalls();
    java->setStringAnswer("me", kAnn);
    hostAnswers(1, true);
    hostAnswers(5, true);
    // Not one call to the host: a listening form would have asked for "me" after event 1 or
    // "friends" after event 5.
    EXPECT_EQ(java->callCount(), 0u);
    ASSERT_TRUE(drainQueuedRequests());
    EXPECT_TRUE(requestPaths().empty());
}

TEST_F(SignIn, TheFriendsEventReadsTheHostsFriends) {
    openLoginForm();
    java->setStringAnswer("friends", R"([{"id":"u7","name":"Bob","picture":"p7"}])");
    hostAnswers(5, true);
    const qel::UserInfo* bob = qel::Friends::getInstance()->find("u7");
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(bob->name, "Bob");
    hostAnswers(3, true);  // other events: nothing
    // Still the one call made for event 5, so event 3 did not read the friends again.
    EXPECT_EQ(callsTo("friends"), 1u);
}
