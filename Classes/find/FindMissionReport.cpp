/*
 * Takes a snapshot of the find mission for inspection, prints it as text, locates controls on the
 * screen and resets the mission's stored state. The snapshot is read from the settings store, the
 * FindExternInterface record and the live controls, so it reflects what is displayed and not only
 * what the form's fields hold. Stored values are read first and are filled in even when the form
 * is closed; the details of the view follow only for an open form. The reset works on settings and
 * files alone and leaves the record and a form on screen as they are.
 */
#include "find/FindMissionReport.h"

#include <sstream>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/nodes/Label.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"
#include "find/FindForm.h"
#include "find/FindFormParts.h"
#include "find/FindMissionKeys.h"
#include "shell/ControlSteps.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UIClipBox.h"
#include "shell/FindExternInterface.h"
#include "shell/FindTools.h"
#include "shell/GameDataManager.h"
#include "shell/RankingNatives.h"

namespace qel {

namespace {

using namespace findmission;

// Describes card 0 to 8 by what hangs in its clip box, or13 to or21: "empty" without a tagged
// face, "face" for anything not named as a card back, otherwise the text of the back's first
// label, or "back" when it has none.
std::string cardFace(const cc::UIBase* grid, int card) {
    auto* clip = dynamic_cast<cc::UIClipBox*>(childControl(grid, orName(13 + card)));
    engine::Node* face = clip ? clip->getContentNode()->getChildByTag(kAddedTag) : nullptr;
    if (!face) return "empty";
    if (face->getName() != kCardBackName) return "face";
    for (engine::Node* child : face->getChildren()) {
        if (auto* percent = dynamic_cast<engine::Label*>(child)) return percent->getString();
    }
    return "back";
}

// The comma goes before every item but the first, so an empty list gives an empty string.
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out;
}

}  // namespace

FindMissionReport reportFindMission() {
    FindMissionReport report;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    report.countDown = settings->getIntegerForKey(kCountDownKey, 0);
    report.lastTick = settings->getIntegerForKey(kLastTickKey, 0);
    report.found = settings->getIntegerForKey(kFoundCountKey, 0);
    report.allTimeScore = settings->getIntegerForKey(ranking::kAllTimeScoreKey, 0);
    report.weekScore = GameDataManager::getInstance()->getWeekScore();
    const FindExternInterface* record = FindExternInterface::getInstance();
    report.fromFind = record->fromFind;
    report.finished = record->finished;
    report.progress = record->progress;
    report.pictureKey = record->pictureKey;

    cc::UIManager* ui = cc::UIManager::getInstance();
    auto* form = ui->getFormByName<FindForm*>(kMainForm, 0);
    // The form counts as open only if it is also the manager's current form and still attached to
    // a parent.
    report.open = form && ui->getCurrentForm(0) == form && form->getParent();
    if (!report.open) {
        report.view = "none";
        return report;
    }
    auto shown = [form](const char* name) {
        cc::UIBase* control = form->findChildByName(kMainForm, name);
        return control && control->isVisible();
    };
    // The shuffle is tested first because the intro panel or10 is still visible while it runs: the
    // start button hides only or11. The child count matters since the emptied layer outlives the
    // shuffle.
    if (form->cardLayer && form->cardLayer->getChildrenCount() > 0) report.view = "shuffle";
    else if (shown("or10")) report.view = "intro";
    else if (shown("or36")) report.view = "main";
    else report.view = "none";

    for (const auto& popUp : ui->getPopUpStack()) {
        report.popUps.push_back(popUp->getControlName());
        if (popUp->getControlName() != kResultPopUp) continue;
        cc::UIBase* holder = childControl(popUp.get(), "or18");
        auto* text = holder ? dynamic_cast<engine::Label*>(holder->getChildByTag(kAddedTag)) : nullptr;
        // If several result pop-ups are stacked, the text of the last one in the stack remains.
        report.resultText = text ? text->getString() : std::string();
    }

    cc::UIBase* clockHolder = childControl(form->findChildByName(kMainForm, "or56"), "or55");
    auto* clock = clockHolder ? dynamic_cast<engine::Label*>(clockHolder->getChildByTag(FindForm::kLabelTag)) : nullptr;
    report.clockText = clock ? clock->getString() : std::string();
    // Asks the scheduler whether the tick is really scheduled, instead of reading the form's
    // clockRunning field.
    report.clockRunning = form->isScheduled(kScheduleSelector(FindForm::countDownInterval));

    // In the other views both lists stay empty.
    if (report.view == "main") {
        cc::UIBase* grid = form->findChildByName(kMainForm, "or36");
        for (int i = 0; i < FindForm::kCardCount; ++i) report.cards.push_back(cardFace(grid, i));
        for (int i = 0; i < FindForm::kTargetCount && size_t(i) < form->targets.size(); ++i)
            report.targets.push_back(shown(orName(47 + i).c_str()) ? "found" : "open");
    }
    return report;
}

// Writes one name=value line per field in a fixed order; lists are joined by commas.
std::string formatFindMissionReport(const FindMissionReport& r) {
    std::ostringstream out;
    out << "open=" << (r.open ? "true" : "false") << "\n"
        << "view=" << r.view << "\n"
        << "popUps=" << joined(r.popUps) << "\n"
        << "resultText=" << r.resultText << "\n"
        << "clockText=" << r.clockText << "\n"
        << "clockRunning=" << (r.clockRunning ? "true" : "false") << "\n"
        << "countDown=" << r.countDown << "\n"
        << "lastTick=" << r.lastTick << "\n"
        << "found=" << r.found << "\n"
        << "allTimeScore=" << r.allTimeScore << "\n"
        << "weekScore=" << r.weekScore << "\n"
        << "cards=" << joined(r.cards) << "\n"
        << "targets=" << joined(r.targets) << "\n"
        << "fromFind=" << (r.fromFind ? "true" : "false") << "\n"
        << "finished=" << (r.finished ? "true" : "false") << "\n"
        << "progress=" << r.progress << "\n"
        << "pictureKey=" << r.pictureKey << "\n";
    return out.str();
}

// Searches the pop-ups from the last opened to the first and then the current form, so a control
// in a pop-up wins over one beneath it. A match that cannot be touched now does not end the
// search; the first touchable one decides the result.
bool controlFramePosition(const std::string& layout, const std::string& name, engine::Vec2* at) {
    cc::UIManager* ui = cc::UIManager::getInstance();
    std::vector<cc::UIBase*> places;
    const auto& popUps = ui->getPopUpStack();
    // The index is tested before it is lowered, so the unsigned counter stops after 0 and an empty
    // stack gives no pass.
    for (size_t i = popUps.size(); i-- > 0;) places.push_back(popUps[i].get());
    places.push_back(ui->getCurrentForm(0));
    for (cc::UIBase* place : places) {
        cc::UIBase* control = place ? place->findChildByName(layout, name) : nullptr;
        if (control && control->isTouchableNow()) return controlFrameCentre(control, at);
    }
    return false;
}

// Clears what would make the next entry resume: countdown, last tick, found count, intro flag,
// reward guard and each picture's progress and files. Scores already earned are kept.
void startFindMissionAfresh(const std::vector<std::string>& pictures, const std::string& missionName) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // With the key gone the countdown reads as 0, which makes the next view build start a full
    // one.
    for (const char* key : {kCountDownKey, kLastTickKey, kFoundCountKey}) settings->deleteValueForKey(key);
    settings->deleteValueForKey(missionName);
    settings->deleteValueForKey(rewardGuardKey(missionName));
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string dir = files->getWritablePath();
    for (const std::string& key : pictures) {
        // The key becomes part of a path to delete, so one that is no plain file name is passed
        // over entirely, its progress setting included.
        if (!FindTools::isPlainFileName(key)) continue;
        settings->deleteValueForKey(key);
        // For a key "a1" these are a1.xml, a1.xml_r.xml and a1.xml_w.xml in the writable folder.
        for (const char* suffix : {".xml", ".xml_r.xml", ".xml_w.xml"}) files->removeFile(dir + key + suffix);
        const std::string image = FindTools::backPathFromCurrentName(std::string(), key);
        if (!image.empty()) files->removeFile(image);
    }
}

}  // namespace qel
