#pragma once
// What the ranking scene and the login form share about signing in: the two forms' names, the
// host's sign-in calls, the toasts, and registering the signed-in player with the leaderboard.
//
//     if (!qel::signin::isSignedIn()) { ... pop up "lb_login" ... }
//     qel::Friends::getInstance()->initMe();
//     if (!qel::signin::registerPlayer([](bool ok) { ... })) qel::signin::toast(qel::signin::kNoIdToast);
//
// Host calls go through the SDK bridge class (isLogin, login, toast) and the ranking activity
// (onBack); a call whose lookup fails is skipped, and a failed isLogin counts as signed out.
// Engine thread only.
#include <functional>

namespace qel {
namespace signin {

inline constexpr const char* kBoardForm = "lb";
inline constexpr const char* kLoginForm = "lb_login";

// The toasts, each for one way a sign-in fails.
inline constexpr const char* kNoIdToast = "login fails";                                    // scene: no id
inline constexpr const char* kLoginNoIdToast = "login fails error 1";                       // form: no id
inline constexpr const char* kLoginFailedToast = "login fails error 2";                     // form: host said no
inline constexpr const char* kLoginRegisterToast = "login fails error 3";                   // form: server said no
inline constexpr const char* kSceneRegisterToast = "login fails error 3. try again later";  // scene: server said no

// The host's isLogin.
bool isSignedIn();
// Starts the host's social login; its outcome arrives as event 1 of QelSDK::snsCallback_.
void startHostLogin();
void toast(const char* text);
// The ranking activity's onBack: the player leaves the leaderboard.
void leaveRanking();

// Registers a copy of Friends' `me` with the leaderboard (qel::GameLeaderBoard::initV2); `done`
// gets the registration's success. False, with nothing sent and `done` not called, when the
// record's id is empty.
bool registerPlayer(std::function<void(bool ok)> done);

}  // namespace signin
}  // namespace qel
