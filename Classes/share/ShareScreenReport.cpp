/*
 * Takes a snapshot of the open share screen by reading its controls through the UI manager, and
 * turns it into key=value text. Hook calls leave no trace in the controls, so a watcher gathers
 * them in a static list that the snapshot copies; they add up until watching is started anew.
 */
#include "share/ShareScreenReport.h"

#include "dot/DotForm.h"
#include "dot/GameDotScene.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UILabelBase.h"
#include "share/ShareExternInterface.h"
#include "share/ShareForm.h"
#include "share/ShareMainForm.h"
#include "share/ShareParts.h"
#include "shell/GameDataManager.h"

namespace qel {

namespace {

std::vector<std::string>& recordedHooks() {
    static std::vector<std::string> hooks;
    return hooks;
}

// A null control fails the cast just as a control of another kind does, so both read as an empty
// text.
std::string textOf(const cc::UIBase* control) {
    if (auto* label = dynamic_cast<const cc::UILabelBase*>(control)) return label->getString();
    return std::string();
}

bool shown(const cc::UIBase* control) { return control && control->isVisible(); }

std::string joined(const std::vector<std::string>& items, const char* separator) {
    std::string out;
    // The separator goes before each item but the first, so an empty list gives an empty text.
    for (size_t i = 0; i < items.size(); ++i) out += (i ? separator : "") + items[i];
    return out;
}

}  // namespace

ShareScreenReport reportShareScreen() {
    ShareScreenReport report;
    cc::UIManager* ui = cc::UIManager::getInstance();
    for (const auto& form : ui->getPopUpStack()) report.popUps.push_back(form->getControlName());
    report.goldTotal = GameDataManager::getInstance()->gold;
    report.hooks = recordedHooks();

    // The pop-up is tried first; the main form is consulted only when no pop-up of this class is
    // open, and popUp keeps which of the two was found.
    auto* screen = ui->getPopUpForm<ShareMainForm*>(share::kShareForm);
    report.popUp = screen != nullptr;
    if (!screen) screen = ui->getFormByName<ShareMainForm*>(share::kShareForm, 0);
    if (screen) {
        report.open = true;
        report.saveName = screen->saveName;
        report.time = textOf(screen->shareControl("tb5"));
        // With the panel hidden both texts stay empty, so numbers left in its labels are not
        // reported.
        if (shown(screen->shareControl("or9"))) {
            report.score = textOf(screen->shareControl("tb6"));
            report.gold = textOf(screen->shareControl("or15"));
        }
        const cc::UIBase* doubling = screen->shareControl("or17");
        report.doublingOffered = doubling && doubling->isEnableUserTouch() && shown(screen->shareControl("or9"));
        report.watermark = shown(screen->shareControl("or5"));
    } else if (auto* dot = ui->getPopUpForm<ShareForm*>(share::kShareForm)) {
        // Both screen classes open under the same form name, so the class asked for tells them
        // apart. Score, time, gold and saveName keep their defaults here.
        report.open = report.popUp = report.dot = true;
        report.watermark = shown(dot->shareControl("or5"));
        const cc::UIBase* holder = dot->shareControl("or4");
        report.picture = holder && holder->findChildByName(DotForm::kLayout, GameDotScene::kHolderControl);
    }
    // Read apart from the screen above, so an open gold pop-up is reported even when no share
    // screen was found.
    if (cc::UIBase* pop = ui->getPopUpForm(share::kVideoPopUp)) {
        report.goldPopUp = textOf(pop->findChildByName(share::kVideoPopUp, "tb1"));
        report.goldPopUpCaption = textOf(pop->findChildByName(share::kVideoPopUp, "or6"));
    }
    return report;
}

std::string formatShareScreenReport(const ShareScreenReport& r) {
    std::string out;
    auto line = [&out](const char* key, const std::string& value) { out += std::string(key) + "=" + value + "\n"; };
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    line("open", flag(r.open));
    line("popUp", flag(r.popUp));
    line("saveName", r.saveName);
    line("score", r.score);
    line("time", r.time);
    line("gold", r.gold);
    line("doublingOffered", flag(r.doublingOffered));
    line("watermark", flag(r.watermark));
    line("popUps", joined(r.popUps, ","));
    line("goldPopUp", r.goldPopUp);
    line("goldPopUpCaption", r.goldPopUpCaption);
    line("goldTotal", std::to_string(r.goldTotal));
    line("hooks", joined(r.hooks, ","));
    line("dot", flag(r.dot));
    line("picture", flag(r.picture));
    return out;
}

void watchShareHooks() {
    recordedHooks().clear();
    ShareExternInterface::setWatcher([](const std::string& hook, const std::vector<std::string>& args) {
        recordedHooks().push_back(hook + "(" + joined(args, ", ") + ")");
    });
}

}  // namespace qel
