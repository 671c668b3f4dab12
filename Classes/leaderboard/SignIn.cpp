/*
 * Wraps the host's static Java methods for signing in, and passes the signed-in player's record on
 * to the leaderboard registration.
 */
#include "leaderboard/SignIn.h"

#include <utility>

#include "engine/platform/JavaBridge.h"
#include "leaderboard/GameLeaderBoard.h"
#include "leaderboard/LeaderBoardData.h"
#include "shell/HostClasses.h"

namespace qel {
namespace signin {

bool isSignedIn() { return engine::javaCallStaticBool(kSdkBridgeClass, "isLogin", "()Z"); }

void startHostLogin() { engine::javaCallStaticVoid(kSdkBridgeClass, "login", "()V"); }

void toast(const char* text) { engine::javaCallStaticVoid(kSdkBridgeClass, "toast", "(Ljava/lang/String;)V", {text}); }

void leaveRanking() { engine::javaCallStaticVoid(kRankingActivityClass, "onBack", "()V"); }

bool registerPlayer(std::function<void(bool ok)> done) {
    // The copy keeps id, name and picture from one record, even if Friends' me is overwritten
    // during the call.
    const UserInfo me = Friends::getInstance()->me;
    if (me.id.empty()) return false;
    GameLeaderBoard::initV2(me.id, me.name, me.picture, std::move(done));
    return true;
}

}  // namespace signin
}  // namespace qel
