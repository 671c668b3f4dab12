/*
 * Fills and switches the three pages of the leaderboard form. The constructor prepares the
 * controls first and starts the requests last, because a cached board can come back through
 * setPage_ before the constructor ends. setPage_ stores a non-empty board whichever page is
 * showing, and refreshPage_ paints the shared header from the stored entries, but only for
 * currentPage. A ticked tab changes currentPage when the indicator's slide ends and paints again,
 * so a board that arrived while its page was hidden appears then. The list views are separate per
 * page and are just shown or hidden on a switch.
 */
#include "leaderboard/LBForm.h"

#include <memory>
#include <vector>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/JavaBridge.h"
#include "engine/storage/Settings.h"
#include "leaderboard/BitmapLoader.h"
#include "leaderboard/GameLeaderBoard.h"
#include "leaderboard/SignIn.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UIAniBox.h"
#include "qelCore/ui/controls/UICheckBox.h"
#include "qelCore/ui/controls/UIClipBox.h"
#include "qelCore/ui/controls/UIFlowLayoutPanel.h"
#include "qelCore/ui/controls/UIListView.h"
#include "shell/ControlSteps.h"
#include "shell/GameDataManager.h"
#include "shell/HostClasses.h"
#include "shell/RankingNatives.h"

namespace qel {
namespace {

const char* kLoading = "or41";
const char* kBack = "or46";
const char* kShare = "or45";
const char* kFriendsShare = "or55";
const char* kIndicator = "or49";
const char* kListTop = "or48";
const char* kListBottom = "or11";
const char* kTopPanel = "or38";
const char* kTopScore = "or7";
const char* kPageAnimation = "or3";
const char* kTopName = "or5";
const char* kTopAvatar = "or2";
const char* kOwnRank = "or14";
const char* kOwnScore = "or17";
const char* kGap = "or21";
const char* kGapMark = "or44";

const char* kRowTemplate = "or25";
const char* kRowName = "or29";
const char* kRowScore = "or31";
const char* kRowRank = "or32";
const char* kRowOwnMark = "or27";
const char* kRowAvatar = "or42";

const char* kHeaderSprite = "avatar";
const char* kRowSprite = "icon";

// Per page: tab, list view, editor data field of its animation.
const char* const kTabs[LBForm::kPageCount] = {"or8", "or9", "or51"};
const char* const kLists[LBForm::kPageCount] = {"or47", "or53", "or10"};
const int kAnimationFields[LBForm::kPageCount] = {12, 13, 11};

// The boards: tag and period of pages 1 and 2; the friends board is "World" without a period.
const char* kWeekTag = "All";
const char* kAllTimeTag = "World";

// Pooled rows: prototypes, rows made at once, their avatar clip's scale, and the width a shown
// avatar is scaled to.
const int kPoolRows = 10;
const int kPreAddRows = 12;
const float kRowAvatarClipScale = 0.6f;
const float kRowAvatarWidth = 130.0f;
// Alignment between the list's two neighbours: vertically.
const int kAlignVertical = 1;

void shareFromHost() { engine::javaCallStaticVoid(kSdkBridgeClass, "share", "()V"); }

void showPlaceholder(engine::Sprite* sprite) { BitmapLoader::showFile(sprite, LBForm::kAvatarPlaceholder); }

float widthOf(const engine::Node* node) { return node->getContentSize().width; }

}  // namespace

LBForm::LBForm(cc::CustomControlCreateFuncParameters&& params) {
    initWith(params);
    // Read before startLoads_, since a cached board makes refreshPage_ use these ids while the
    // constructor is still running.
    for (int page = 0; page < kPageCount; ++page) pageActions[size_t(page)] = editorAction(kAnimationFields[page]);

    setShown(control_(kLoading), true);
    if (cc::UIBase* back = control_(kBack)) back->setTouchEndCallback([](cc::UIBase*) { signin::leaveRanking(); });
    if (cc::UIBase* share = control_(kFriendsShare)) {
        share->setTouchEndCallback([](cc::UIBase*) { shareFromHost(); });
        // The form opens on the week page, so this button starts hidden and untouchable;
        // refreshPage_ turns both on for the friends page.
        share->setVisible(false);
        share->setEnableUserTouch(false);
    }
    if (cc::UIBase* share = control_(kShare)) share->setTouchEndCallback([](cc::UIBase*) { shareFromHost(); });
    for (int page = 0; page < kPageCount; ++page) {
        if (cc::UIListView* list = listOf(page)) list->adaptScreenSize();
    }
    // These three calls keep this order: the tab wiring records the indicator's resting place
    // before a slide can move it, and the loads come last because they may call back at once.
    showListOf_(currentPage);
    wireTabs_();
    startLoads_();
}

LBForm::~LBForm() = default;

cc::UIBase* LBForm::control_(const char* name) const { return findChildByName(kLayout, name); }

cc::UIListView* LBForm::listOf(int page) const {
    if (page < 0 || page >= kPageCount) return nullptr;
    return dynamic_cast<cc::UIListView*>(control_(kLists[page]));
}

cc::UIBase* LBForm::tabOf(int page) const {
    if (page < 0 || page >= kPageCount) return nullptr;
    return control_(kTabs[page]);
}

const LeaderBoardList& LBForm::board(int page) const {
    // A bad page number gets a reference to this lasting empty list, so the caller never holds a
    // reference to a temporary.
    static const LeaderBoardList kNone;
    return page >= 0 && page < kPageCount ? boards_[size_t(page)] : kNone;
}

std::string LBForm::rowName(const std::string& name) {
    if (name.size() < kNameCutBytes) return name;
    // Twenty ASCII letters keep their first 16. Six characters of three bytes each (18 bytes)
    // start with cut at 16, inside the sixth character; the loop steps back to 15, so five whole
    // characters remain before the dots.
    size_t cut = kNameCutBytes - 1;
    // Back to the first byte of the character the cut would split (continuation bytes are
    // 10xxxxxx).
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut) + "...";
}

// ---- tabs ----------------------------------------------------------------------------------------

void LBForm::wireTabs_() {
    // The position set in the layout is taken as the week page's place, and the other two places
    // are computed from it.
    if (cc::UIBase* indicator = control_(kIndicator)) indicatorHome = indicator->getPosition();
    for (int page = 0; page < kPageCount; ++page) {
        auto* box = dynamic_cast<cc::UICheckBox*>(tabOf(page));
        if (!box) continue;
        box->stateChanged += [this, page](cc::UICheckBox*, bool ticked) { onTabChanged_(page, ticked); };
    }
}

// The tabs are spaced a third of the indicator's width apart, leftwards from home. With home at x
// 300 and a width of 90, the week page is at 300, the all-time page at 270 and the friends page at
// 240.
float LBForm::indicatorX_(int page) const {
    const cc::UIBase* indicator = control_(kIndicator);
    const float width = indicator ? widthOf(indicator) : 0;
    if (page == kFriendsPage) return indicatorHome.x - width * 2 / 3;
    if (page == kAllTimePage) return indicatorHome.x - width / 3;
    return indicatorHome.x;
}

void LBForm::onTabChanged_(int page, bool ticked) {
    cc::UIBase* indicator = control_(kIndicator);
    // Stopping the slide also drops the callback at its end, so an interrupted switch never
    // changes currentPage. This happens for an untick as well as for a tick.
    if (indicator) indicator->stopAllActions();
    if (!ticked) {
        engine::log("%s", page == kWeekPage ? "not checked 1" : "not checked 2");
        return;
    }
    // currentPage changes only on arrival. Until then the old page stays current, and a board
    // arriving for it still refreshes the header.
    auto arrive = [this, page] {
        currentPage = page;
        refreshPage_(page);
    };
    // Without an indicator there is no slide to wait for, so the page changes at once.
    if (!indicator) {
        arrive();
        return;
    }
    indicator->runAction(engine::Sequence::create(
        engine::MoveTo::create(kIndicatorSeconds, engine::Vec2(indicatorX_(page), indicatorHome.y)),
        engine::CallFunc::create(arrive)));
}

// ---- boards --------------------------------------------------------------------------------------

void LBForm::startLoads_() {
    GameDataManager* data = GameDataManager::getInstance();
    // Both totals are sent without waiting for an answer; the loads below don't depend on the
    // uploads having finished.
    GameLeaderBoard::uploadV2(kWeekTag, data->getWeekScore(), true, nullptr);
    GameLeaderBoard::uploadV2(kAllTimeTag, engine::UserDefault::getInstance()->getIntegerForKey(ranking::kAllTimeScoreKey, 0),
                              false, nullptr);

    // A cached board arrives inside loadV2, the others later: each completion checks that the
    // form is still there.
    auto pageFiller = [this](int page) {
        // The success flag is ignored because a failed load still delivers a list holding the
        // player alone, which fills the page like any other board.
        return cc::guarded(getLifeToken(), [this, page](bool, const LeaderBoardList& board) { setPage_(page, board); });
    };
    GameLeaderBoard::loadV2(kWeekTag, true, pageFiller(kWeekPage));
    GameLeaderBoard::loadV2(kAllTimeTag, false, pageFiller(kAllTimePage));
    Friends* people = Friends::getInstance();
    // The friends must be initialised before their ids are collected, as the ids are the keys of
    // that container.
    people->init();
    std::vector<std::string> ids;
    ids.reserve(people->friends.size());
    for (const auto& entry : people->friends) ids.push_back(entry.first);
    GameLeaderBoard::loadV2(kAllTimeTag, false, ids, pageFiller(kFriendsPage));
}

// Entry 0 is the player's own, entry 1 the top one, and entries from 2 on go to the list. The
// loading mark goes away even for an empty board, which otherwise leaves the page's stored entries
// as they were.
void LBForm::setPage_(int page, const LeaderBoardList& board) {
    setShown(control_(kLoading), false);
    if (page < 0 || page >= kPageCount || board.empty()) return;
    const size_t p = size_t(page);
    boards_[p] = board;
    // With nobody else on the board the player is also the top entry. The rank is forced to 1, and
    // the gap comes out as 0.
    if (board.size() == 1) {
        ownEntries[p] = board[0];
        ownEntries[p].rank = 1;
        topEntries[p] = ownEntries[p];
    } else {
        ownEntries[p] = board[0];
        topEntries[p] = board[1];
    }
    refreshPage_(page);
    // The list is filled even when the page is hidden, because a later tab switch only changes its
    // visibility.
    if (board.size() > 2) fillList_(page, board);
}

void LBForm::refreshPage_(int page) {
    // Nothing is lost by returning here: the entries are already stored, and onTabChanged_ calls
    // this again when the page becomes current.
    if (page != currentPage) {
        engine::log("page %d, current %d", page, currentPage);
        return;
    }
    if (page < 0 || page >= kPageCount) return;
    const LeaderBoardData& top = topEntries[size_t(page)];
    const LeaderBoardData& own = ownEntries[size_t(page)];

    setLabel(control_(kTopScore), std::to_string(top.score));
    // The panel is laid out again after the score text changes, as the new text may have another
    // width.
    if (auto* panel = dynamic_cast<cc::UIFlowLayoutPanel*>(control_(kTopPanel))) panel->doLayout();
    if (auto* box = dynamic_cast<cc::UIAniBox*>(control_(kPageAnimation))) {
        if (box->getAniPlayer()) box->getAniPlayer()->setActionID(pageActions[size_t(page)], true);
    }
    setLabel(control_(kTopName), top.info.name);
    showAvatar_(top);
    // A negative rank means the player has no place on this board and shows as text instead of a
    // number.
    setLabel(control_(kOwnRank), own.rank < 0 ? std::string(kNotOnTheList) : std::to_string(own.rank));
    setLabel(control_(kOwnScore), std::to_string(own.score));

    const bool friendsPage = page == kFriendsPage;
    if (cc::UIBase* share = control_(kFriendsShare)) {
        share->setVisible(friendsPage);
        share->setEnableUserTouch(friendsPage);
    }
    setShown(control_(kGap), !friendsPage);
    setShown(control_(kGapMark), !friendsPage);
    // Scores are never negative, so the gap fits an int.
    if (!friendsPage) setLabel(control_(kGap), std::to_string(top.score - own.score));
    showListOf_(page);
}

// The avatar sprite is created on the first call and found by name afterwards, so repeated
// refreshes reuse one child instead of stacking new ones.
void LBForm::showAvatar_(const LeaderBoardData& top) {
    auto* clip = dynamic_cast<cc::UIClipBox*>(control_(kTopAvatar));
    if (!clip || !clip->getContentNode()) return;
    engine::Node* content = clip->getContentNode();
    auto* sprite = content->getChildByName<engine::Sprite>(kHeaderSprite);
    if (!sprite) {
        sprite = engine::Sprite::create(kAvatarPlaceholder);
        if (!sprite) return;
        sprite->setName(kHeaderSprite);
        sprite->setAnchorPoint(engine::Vec2(0, 0));
        content->addChild(sprite);
    } else {
        showPlaceholder(sprite);
    }
    // The new tag must be in place before the load below starts, so that the request belongs to
    // this refresh.
    sprite->setTag(++headerSerial_);
    // Fits the placeholder to the clip's width: a picture 240 wide in a clip 120 wide gets scale
    // 0.5. The check avoids dividing by zero, and the load's callback repeats the sum because the
    // real avatar may have another width.
    if (widthOf(sprite) > 0) sprite->setScale(widthOf(clip) / widthOf(sprite));
    BitmapLoader::load(top.info.picture, sprite, getLifeToken(), [clip, sprite](bool shown) {
        if (shown && widthOf(sprite) > 0) sprite->setScale(widthOf(clip) / widthOf(sprite));
    });
}

void LBForm::showListOf_(int page) {
    for (int p = 0; p < kPageCount; ++p) {
        if (cc::UIListView* list = listOf(p)) list->setVisible(p == page);
    }
}

// ---- pooled rows ---------------------------------------------------------------------------------

void LBForm::fillList_(int page, const LeaderBoardList& board) {
    cc::UIListView* list = listOf(page);
    if (!list) return;
    // The header already shows entries 0 and 1, so a board of 12 entries gives 10 rows, and row 0
    // shows entry 2.
    const int rows = static_cast<int>(board.size()) - 2;
    list->alignWith(control_(kListTop), control_(kListBottom), kAlignVertical);
    list->setItemPoolAllShowCount(rows);

    // Rows are bound again while scrolling, long after the caller's board may be gone. The
    // callback therefore holds its own copy, shared so that copying the callback doesn't copy the
    // list.
    auto entries = std::make_shared<const LeaderBoardList>(board);
    const std::string ownUid = board[0].uid;
    cc::LifeGuard guard = getLifeToken();
    // Builds a bare row with a placeholder icon; fillRow supplies the data. The icon is added once
    // here and found by its name at every later binding.
    auto createRow = []() -> cc::UIBase* {
        cc::UIBase* row = cc::UIManager::getInstance()->createUIControlByName(kLayout, kRowTemplate, true);
        if (!row) return nullptr;
        auto* clip = row->findChildByName<cc::UIClipBox*>(kLayout, kRowAvatar);
        if (clip && clip->getContentNode()) {
            if (engine::Sprite* icon = engine::Sprite::create(kAvatarPlaceholder)) {
                icon->setName(kRowSprite);
                clip->getContentNode()->addChild(icon);
            }
            clip->setScale(kRowAvatarClipScale);
        }
        return row;
    };
    auto fillRow = [entries, ownUid, guard](cc::UIBase* row, int index) {
        // Guards the shift by two: with 12 entries index 9 reads the last one, and index 10 is
        // refused.
        if (!row || index < 0 || size_t(index) + 2 >= entries->size()) return;
        const LeaderBoardData& entry = (*entries)[size_t(index) + 2];
        setLabel(row->findChildByName(kLayout, kRowName), rowName(entry.info.name));
        setLabel(row->findChildByName(kLayout, kRowScore), std::to_string(entry.score));
        setLabel(row->findChildByName(kLayout, kRowRank), std::to_string(entry.rank));
        // The player can appear a second time among the ranked entries; comparing ids finds that
        // row and marks it.
        setShown(row->findChildByName(kLayout, kRowOwnMark), entry.uid == ownUid);
        auto* clip = row->findChildByName<cc::UIClipBox*>(kLayout, kRowAvatar);
        engine::Node* content = clip ? clip->getContentNode() : nullptr;
        auto* icon = content ? content->getChildByName<engine::Sprite>(kRowSprite) : nullptr;
        if (!icon) return;
        // A reused icon takes the index it now serves before its load starts, which tells its
        // requests for different rows apart.
        icon->setTag(index);
        showPlaceholder(icon);
        // A reused icon still has the scale of its previous avatar, so it is reset for the
        // placeholder. A loaded picture 260 wide then gets 0.5, making it 130 wide inside the
        // clip, or 78 after the clip's own 0.6.
        icon->setScale(1);
        icon->setAnchorPoint(engine::Vec2(0, 0));
        BitmapLoader::load(entry.info.picture, icon, guard, [icon](bool shown) {
            if (shown && widthOf(icon) > 0) icon->setScale(kRowAvatarWidth / widthOf(icon));
        });
    };
    list->setUseItemPoolMode(true, true, kPoolRows, rows, createRow, fillRow, kPreAddRows);
}

}  // namespace qel
