#pragma once
// The login form "lb_login": shown by the ranking scene to a player who is not signed in (or
// whose sign-in failed). Its button starts the host's social login; the result arrives through
// QelSDK::snsCallback_, which the form takes over when it is built (the newest login form gets
// the events; a form that has gone ignores them).
//
// Controls of layout "lb_login":
//   or4  the login button: starts the host's login and shows or7; it takes no tap while or7 shows
//   or9  back: the ranking activity's onBack
//   or7  the waiting mark, shown while the host's login runs
//
// Social-login events (event, ok, value; value unused):
//   5  the friends list is ready: Friends::init
//   1  the login result: or7 hides. Failed: toast "login fails error 2". Succeeded: Friends::initMe;
//      no id: toast "login fails error 1"; else the player is registered with the leaderboard,
//      and then this form closes and "lb" pops up (once, however many registrations succeed),
//      or the toast "login fails error 3" shows and the form stays.
// Engine thread only.
#include "qelCore/base/CreateT.h"
#include "qelCore/ui/UICustomBase.h"

namespace qel {

class LBLoginForm : public cc::CreateSimpleT<LBLoginForm, cc::UICustomBase> {
public:
    static constexpr const char* kLayout = "lb_login";

    explicit LBLoginForm(cc::CustomControlCreateFuncParameters&& params);

    // The social-login handler (what QelSDK::snsCallback_ calls while this form lives).
    void onSocialLogin(int event, bool ok, int value);

    bool isWaiting() const;

protected:
    ~LBLoginForm() override;

private:
    cc::UIBase* control_(const char* name) const;
    // Shows or hides the waiting mark; the login button takes taps only while it is hidden.
    void showWaiting_(bool waiting);
    void onLoginResult_(bool ok);
    // Whether the pop-up stack still holds this form.
    bool isOpen_() const;
};

}  // namespace qel
