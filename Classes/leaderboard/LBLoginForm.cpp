#include "leaderboard/LBLoginForm.h"

#include "leaderboard/LeaderBoardData.h"
#include "leaderboard/SignIn.h"
#include "qelCore/ui/UIManager.h"
#include "shell/QelSDK.h"

namespace qel {
namespace {

const char* kLoginButton = "or4";
const char* kBack = "or9";
const char* kWaiting = "or7";

const int kLoginEvent = 1;
const int kFriendsEvent = 5;

}  // namespace

LBLoginForm::LBLoginForm(cc::CustomControlCreateFuncParameters&& params) {
    initWith(params);
    QelSDK::snsCallback_ = cc::guarded(getLifeToken(), [this](int event, bool ok, int value) {
        onSocialLogin(event, ok, value);
    });
    if (cc::UIBase* back = control_(kBack)) back->setTouchEndCallback([](cc::UIBase*) { signin::leaveRanking(); });
    showWaiting_(false);
    if (cc::UIBase* login = control_(kLoginButton)) {
        login->setTouchEndCallback([this](cc::UIBase*) {
            signin::startHostLogin();
            showWaiting_(true);
        });
    }
}

LBLoginForm::~LBLoginForm() = default;

cc::UIBase* LBLoginForm::control_(const char* name) const { return findChildByName(kLayout, name); }

bool LBLoginForm::isOpen_() const {
    for (const auto& form : cc::UIManager::getInstance()->getPopUpStack())
        if (form.get() == this) return true;
    return false;
}

bool LBLoginForm::isWaiting() const {
    const cc::UIBase* waiting = control_(kWaiting);
    return waiting && waiting->isVisible();
}

void LBLoginForm::showWaiting_(bool waiting) {
    if (cc::UIBase* mark = control_(kWaiting)) mark->setVisible(waiting);
    // A second tap while the host's login runs would start another one.
    if (cc::UIBase* login = control_(kLoginButton)) login->setEnableUserTouch(!waiting);
}

void LBLoginForm::onSocialLogin(int event, bool ok, int /*value*/) {
    if (event == kFriendsEvent) {
        Friends::getInstance()->init();
    } else if (event == kLoginEvent) {
        onLoginResult_(ok);
    }
}

void LBLoginForm::onLoginResult_(bool ok) {
    showWaiting_(false);
    if (!ok) {
        signin::toast(signin::kLoginFailedToast);
        return;
    }
    Friends::getInstance()->initMe();
    const bool sent = signin::registerPlayer(cc::guarded(getLifeToken(), [this](bool registered) {
        // Two logins can both be registering (a second tap once the first result came, or the
        // host reporting twice). The first to succeed closes this form and opens the boards; the
        // form lives on until its removal has run, and a later answer then does nothing.
        if (!isOpen_()) return;
        if (!registered) {
            signin::toast(signin::kLoginRegisterToast);
            return;
        }
        // This form itself, not the top one: another pop-up may lie above it by now.
        cc::UIManager* ui = cc::UIManager::getInstance();
        ui->removePopUpForm(this);
        ui->popUpFormByName(signin::kBoardForm);
    }));
    if (!sent) signin::toast(signin::kLoginNoIdToast);
}

}  // namespace qel
