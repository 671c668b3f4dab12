#pragma once
// The leaderboard form "lb": three boards on three pages, 0 the friends board, 1 this week's
// board, 2 the all-time board. Built as a pop-up once the player signed in, it uploads the
// player's two totals and loads the three boards (qel::GameLeaderBoard); each page fills as its
// board arrives (a cached board at once, inside the constructor).
//
// A page: a header with the board's top entry (score, name, avatar, the page's animation) and the
// player's own rank and score with the gap to the top, and a pooled list of the other entries (10
// rows re-bound by index while scrolling, whatever the board's length). Three tab check boxes
// switch the page: the indicator slides to the tab in 0.5 s and the page changes when it arrives;
// a tab change during the slide cancels it.
//
// Controls of layout "lb" (editor names):
//   or41 loading mark (until a board arrives)   or46 back (ranking activity's onBack)
//   or45 share                                  or55 share on the friends page
//   or8, or9, or51  tabs of pages 0, 1, 2       or49 the tab indicator
//   or47, or53, or10  list views of pages 0, 1, 2, stretched between or48 and or11
//   header: or38 panel holding or7 (top score), or3 (page animation), or5 (top name),
//           or2 (clip box of the top avatar), or14 (own rank), or17 (own score),
//           or21 (gap to the top) with its decoration or44
//   row template or25: or29 name, or31 score, or32 rank, or27 own-row highlight, or42 avatar clip
// The page animations are the editor data fields 12, 13 and 11 (pages 0, 1, 2).
//
// Engine thread only.
#include <array>
#include <string>

#include "engine/base/Math.h"
#include "leaderboard/LeaderBoardData.h"
#include "tile/FormBase.h"

namespace cc {
class UIBase;
class UIListView;
}  // namespace cc

namespace qel {

class LBForm : public cc::CreateSimpleT<LBForm, FormBase> {
public:
    static constexpr const char* kLayout = "lb";
    static constexpr const char* kAvatarPlaceholder = "vfs/lb_avatar_fail.png";
    static constexpr const char* kNotOnTheList = "Not on the list";
    static constexpr int kPageCount = 3;
    static constexpr int kFriendsPage = 0;
    static constexpr int kWeekPage = 1;
    static constexpr int kAllTimePage = 2;
    // Seconds the indicator takes to slide to a tab.
    static constexpr float kIndicatorSeconds = 0.5f;
    // Names of this many bytes or more are cut.
    static constexpr size_t kNameCutBytes = 17;

    explicit LBForm(cc::CustomControlCreateFuncParameters&& params);

    // Stores a page's board (its first entry the player's own), refreshes the header when the page
    // is current and fills the page's list.
    void setPage_(int page, const LeaderBoardList& board);
    // Fills the header from the page's entries when the page is the current one.
    void refreshPage_(int page);

    // A name as a row shows it: whole when shorter than 17 bytes, else its first 16 bytes or
    // fewer, ending on a UTF-8 character boundary, then "...".
    static std::string rowName(const std::string& name);

    // The board a page received last (empty until one arrived).
    const LeaderBoardList& board(int page) const;
    cc::UIListView* listOf(int page) const;
    cc::UIBase* tabOf(int page) const;

    // Fields.
    engine::Vec2 indicatorHome;
    std::array<LeaderBoardData, kPageCount> topEntries{};
    std::array<LeaderBoardData, kPageCount> ownEntries{};
    std::array<int, kPageCount> pageActions{};
    int currentPage = kWeekPage;

protected:
    ~LBForm() override;

private:
    cc::UIBase* control_(const char* name) const;
    void wireTabs_();
    void startLoads_();
    // The indicator's x for a page.
    float indicatorX_(int page) const;
    void onTabChanged_(int page, bool ticked);
    void showAvatar_(const LeaderBoardData& top);
    void fillList_(int page, const LeaderBoardList& board);
    // Only the current page's list shows.
    void showListOf_(int page);

    std::array<LeaderBoardList, kPageCount> boards_;
    // Tags the header's avatar sprite per refresh, so that an avatar asked for an earlier header
    // never lands on a later one.
    int headerSerial_ = 0;
};

}  // namespace qel
