/*
 * Writes the ranking scene's state as text lines and finds where a control is on the screen. Both
 * functions look up the open forms through the UI manager at the time of the call and change
 * nothing in them.
 */
#include "leaderboard/RankingReport.h"

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "leaderboard/LBForm.h"
#include "leaderboard/LeaderBoardData.h"
#include "qelCore/ui/UIManager.h"
#include "shell/ControlSteps.h"
#include "shell/SceneGlobals.h"

namespace qel {
namespace {

void addLine(std::string& out, const std::string& key, const std::string& value) {
    out += key;
    out += '=';
    out += value;
    out += '\n';
}

// Gives "rank|name|score", with the name passed through rowName so that it reads as the form's
// rows show it.
std::string entryText(const LeaderBoardData& e) { return std::to_string(e.rank) + "|" + LBForm::rowName(e.info.name) + "|" + std::to_string(e.score); }

void addBoard(std::string& out, const LBForm* form, int page) {
    const std::string key = "board" + std::to_string(page);
    const LeaderBoardList& board = form->board(page);
    // An empty board is reported as -1, never 0, and gets no further lines.
    addLine(out, key, board.empty() ? "-1" : std::to_string(board.size()));
    if (board.empty()) return;
    const LeaderBoardData& own = form->ownEntries[size_t(page)];
    addLine(out, key + ".own", std::to_string(own.rank) + "|" + std::to_string(own.score));
    addLine(out, key + ".top", entryText(form->topEntries[size_t(page)]));
    // The first two entries get no row line, though the count includes them. A board of five
    // entries therefore reports 5 and has row0 to row2.
    for (size_t i = 2; i < board.size(); ++i) {
        // The last bar is written for other players as well, so each row has the same number of
        // fields.
        addLine(out, key + ".row" + std::to_string(i - 2), entryText(board[i]) + (board[i].uid == own.uid ? "|own" : "|"));
    }
}

}  // namespace

std::string rankingReport() {
    std::string out;
    addLine(out, "scene", rankScene ? "RankScene" : "none");
    cc::UIManager* ui = cc::UIManager::getInstance();
    std::string popups;
    for (const auto& form : ui->getPopUpStack()) popups += (popups.empty() ? "" : ",") + form->getControlName();
    addLine(out, "popups", popups);
    const UserInfo& me = Friends::getInstance()->me;
    addLine(out, "me", me.id.empty() ? std::string() : me.id + " " + me.name);
    const auto* form = ui->getPopUpForm<LBForm*>(LBForm::kLayout);
    addLine(out, "page", form ? std::to_string(form->currentPage) : "-1");
    // Without the leaderboard form the report ends at page=-1, with no loading or board lines.
    if (!form) return out;
    const cc::UIBase* loading = form->findChildByName(LBForm::kLayout, "or41");
    addLine(out, "loading", loading && loading->isVisible() ? "true" : "false");
    for (int page = 0; page < LBForm::kPageCount; ++page) addBoard(out, form, page);
    return out;
}

bool controlFramePoint(const std::string& form, const std::string& control, engine::Vec2* out) {
    const cc::UIBase* open = cc::UIManager::getInstance()->getPopUpForm(form);
    // When the form is not open the lookup is skipped and out is left untouched.
    return open && controlFrameCentre(open->findChildByName(form, control), out);
}

}  // namespace qel
