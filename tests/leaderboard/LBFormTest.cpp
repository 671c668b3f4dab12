// The leaderboard form against the loopback server: the three boards' headers and pooled rows,
// the player alone when a board fails, names cut at a character boundary, the tabs and their
// sliding indicator, a cached board shown at once, and answers that arrive after the form closed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RankingFixture.h"
#include "engine/base/Base64.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "leaderboard/BitmapLoader.h"
#include "leaderboard/LBForm.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UIAniBox.h"
#include "qelCore/ui/controls/UIClipBox.h"
#include "qelCore/ui/controls/UIListView.h"
#include "qelCore/ui/controls/UILabelBase.h"

namespace {

using qel::LBForm;

// One board answer entry: "i" holds the registration's JSON with the avatar URL in Base64.
std::string entry(int rank, long long score, const std::string& uid, const std::string& nick,
                  const std::string& avatar = "") {
    const std::string info = R"({\"avatar\":\")" + engine::base64Encode(avatar) + R"(\",\"nick\":\")" + nick +
                             R"(\",\"uid\":\")" + uid + R"(\"})";
    return "{\"r\":" + std::to_string(rank) + ",\"s\":" + std::to_string(score) + ",\"u\":\"" + uid +
           "\",\"i\":\"" + info + "\"}";
}

std::string board(const std::vector<std::string>& entries) {
    std::string out = "[";
    for (size_t i = 0; i < entries.size(); ++i) out += (i ? "," : "") + entries[i];
    return out + "]";
}

struct Boards : RankingTest {
    void setBoards(std::string week, std::string world, std::string friends) {
        std::lock_guard<std::mutex> lock(answersMutex);
        weekBoard = std::move(week);
        worldBoard = std::move(world);
        friendsBoard = std::move(friends);
    }
    // Signs Ann in from the scene and waits until the form has all three boards.
    LBForm* openBoards(const std::string& friends = "[]") {
        signedInHost(R"({"id":"u42","name":"Ann","picture":""})", friends);
        openRanking();
        if (!waitFor([&] { return boardForm() != nullptr; })) return nullptr;
        LBForm* form = boardForm();
        if (!waitFor([&] {
                return !form->board(0).empty() && !form->board(1).empty() && !form->board(2).empty();
            }))
            return nullptr;
        step(20);  // the form's in action
        return form;
    }
    std::string header(const char* name) const { return text("lb", name); }
    cc::UIBase* row(int page, int index) const { return boardForm()->listOf(page)->getItemByIndexInPoolMode(index); }
    static std::string rowText(cc::UIBase* row, const char* name) {
        auto* label = row ? dynamic_cast<cc::UILabelBase*>(row->findChildByName("lb", name)) : nullptr;
        return label ? label->getString() : "<no label>";
    }
    // Taps a tab and lets the indicator arrive.
    void choosePage(int page) {
        tap(boardForm()->tabOf(page));
        step(40);
    }
};

}  // namespace

TEST(RowName, IsCutToSixteenBytesAtACharacterBoundary) {
    struct Case {
        std::string name, shown;
    };
    const Case cases[] = {
        {"", ""},
        {"Sixteen bytes ok", "Sixteen bytes ok"},                   // 16 bytes: whole
        {"Seventeen bytes!!", "Seventeen bytes!..."},              // 17: 16 and "..."
        {"A much longer name than that", "A much longer na..."},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
        // 15 ASCII bytes, then a 2-byte letter across the 16th byte: cut before the letter.
        {"abcdefghijklmno\xC3\xA9xyz", "abcdefghijklmno..."},
        // Six 3-byte characters (18 bytes): five whole ones.
        {"\xE6\x9D\xB1\xE6\x9D\xB1\xE6\x9D\xB1\xE6\x9D\xB1\xE6\x9D\xB1\xE6\x9D\xB1",
         "\xE6\x9D\xB1\xE6\x9D\xB1\xE6\x9D\xB1\xE6\x9D\xB1\xE6\x9D\xB1..."},
        // A 4-byte character ending at byte 17.
        {"abcdefghijklm\xF0\x9F\x98\x80", "abcdefghijklm..."},
    };
    for (const Case& c : cases) EXPECT_EQ(LBForm::rowName(c.name), c.shown) << c.name;
}

TEST_F(Boards, EachPageShowsItsTopEntryTheOwnRankAndPooledRows) {
    setBoards(board({entry(9, 300, "u42", "Ann"), entry(1, 900, "u1", "Top of the week"), entry(2, 700, "u2", "Bea"),
                     entry(3, 300, "u42", "Ann"), entry(4, 100, "u4", "A name far too long for a row")}),
              board({entry(-1, 0, "u42", "Ann"), entry(1, 5000, "u5", "Alltime")}),
              R"({"status":1,"data":[{"boardrank":2,"score":40,"uid":"u42"},{"boardrank":1,"score":80,"uid":7},
                                      {"boardrank":2,"score":40,"uid":"u42"}]})");
    LBForm* form = openBoards(R"([{"id":"7","name":"Bob","picture":""}])");
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(control("lb", "or41")->isVisible());

    // This week (page 1, current at the start): top, own rank and score, the gap to the top.
    EXPECT_EQ(form->currentPage, 1);
    EXPECT_EQ(header("or7"), "900");
    EXPECT_EQ(header("or5"), "Top of the week");
    EXPECT_EQ(header("or14"), "3");  // re-ranked: the player's place on the sorted board
    EXPECT_EQ(header("or17"), "300");
    EXPECT_EQ(header("or21"), "600");
    EXPECT_TRUE(control("lb", "or21")->isVisible());
    EXPECT_FALSE(control("lb", "or55")->isVisible());
    auto* badge = dynamic_cast<cc::UIAniBox*>(control("lb", "or3"));
    ASSERT_TRUE(badge && badge->getAniPlayer());
    EXPECT_EQ(badge->getAniPlayer()->getActionID(), form->pageActions[1]);
    EXPECT_EQ(form->pageActions, (std::array<int, 3>{0, 1, 2}));  // editor data fields 12, 13, 11

    // Rows: the entries after the top one, the player's own highlighted.
    cc::UIListView* week = form->listOf(1);
    EXPECT_TRUE(week->isVisible());
    EXPECT_FALSE(form->listOf(0)->isVisible());
    ASSERT_TRUE(week->isItemPoolMode());
    EXPECT_EQ(week->getItemCount(), 3);
    const char* names[] = {"Bea", "Ann", "A name far too l..."};
    const char* ranks[] = {"2", "3", "4"};
    for (int i = 0; i < 3; ++i) {
        cc::UIBase* r = row(1, i);
        ASSERT_NE(r, nullptr) << i;
        EXPECT_EQ(rowText(r, "or29"), names[i]);
        EXPECT_EQ(rowText(r, "or32"), ranks[i]);
        EXPECT_EQ(r->findChildByName("lb", "or27")->isVisible(), i == 1) << i;
    }
    EXPECT_EQ(rowText(row(1, 0), "or31"), "700");

    // All time: two entries fill the header and leave the list alone; the player not on it.
    choosePage(2);
    EXPECT_EQ(form->currentPage, 2);
    EXPECT_EQ(header("or5"), "Alltime");
    EXPECT_EQ(header("or7"), "5000");
    EXPECT_EQ(header("or14"), "Not on the list");
    EXPECT_EQ(header("or21"), "5000");
    EXPECT_FALSE(form->listOf(2)->isItemPoolMode());
    EXPECT_TRUE(form->listOf(2)->isVisible());

    // Friends: names come from the host's friends; the share button replaces the gap.
    choosePage(0);
    EXPECT_EQ(form->currentPage, 0);
    EXPECT_EQ(header("or5"), "Bob");
    EXPECT_EQ(header("or7"), "80");
    EXPECT_EQ(header("or14"), "2");
    EXPECT_TRUE(control("lb", "or55")->isVisible());
    EXPECT_TRUE(control("lb", "or55")->isEnableUserTouch());
    EXPECT_FALSE(control("lb", "or21")->isVisible());
    EXPECT_FALSE(control("lb", "or44")->isVisible());
    EXPECT_EQ(badge->getAniPlayer()->getActionID(), form->pageActions[0]);
    ASSERT_TRUE(form->listOf(0)->isItemPoolMode());
    EXPECT_EQ(rowText(row(0, 0), "or29"), "Ann");

    // The buttons.
    tap(control("lb", "or55"));
    tap(control("lb", "or45"));
    EXPECT_EQ(callsTo("share"), 2u);
    tap(control("lb", "or46"));
    EXPECT_EQ(callsTo("onBack"), 1u);
}

TEST_F(Boards, AFailedBoardShowsThePlayerAloneAtRankOne) {
    boardStatus = 503;
    LBForm* form = openBoards();
    ASSERT_NE(form, nullptr);
    for (int page = 0; page < 3; ++page) {
        ASSERT_EQ(form->board(page).size(), 1u) << page;
        EXPECT_EQ(form->topEntries[size_t(page)].uid, "u42");
        EXPECT_EQ(form->topEntries[size_t(page)].rank, 1);
        EXPECT_EQ(form->ownEntries[size_t(page)].rank, 1);
        EXPECT_FALSE(form->listOf(page)->isItemPoolMode());
    }
    EXPECT_EQ(header("or5"), "Ann");
    EXPECT_EQ(header("or7"), "0");
    EXPECT_EQ(header("or14"), "1");
    EXPECT_EQ(header("or21"), "0");
}

TEST_F(Boards, ATabChangeDuringTheSlideCancelsItAndAPageNotArrivedShowsEmptyEntries) {
    holdBoards = true;
    signedInHost(R"({"id":"u42","name":"Ann","picture":""})");
    openRanking();
    ASSERT_TRUE(waitFor([&] { return boardForm() != nullptr; }));
    LBForm* form = boardForm();
    step(20);
    cc::UIBase* indicator = control("lb", "or49");
    const float home = indicator->getPositionX();
    const float third = indicator->getContentSize().width / 3;

    tap(form->tabOf(0));
    step(10);
    EXPECT_EQ(form->currentPage, 1);  // still sliding
    tap(form->tabOf(2));
    step(40);
    EXPECT_EQ(form->currentPage, 2);
    EXPECT_FLOAT_EQ(indicator->getPositionX(), home - third);
    step(60);
    EXPECT_EQ(form->currentPage, 2);  // the cancelled slide never switches to page 0

    // No board has arrived: the header shows rank 0, score 0 and empty texts.
    EXPECT_TRUE(form->board(2).empty());
    EXPECT_EQ(header("or7"), "0");
    EXPECT_EQ(header("or5"), "");
    EXPECT_EQ(header("or14"), "0");
    EXPECT_TRUE(control("lb", "or41")->isVisible());

    choosePage(0);
    EXPECT_FLOAT_EQ(indicator->getPositionX(), home - 2 * third);
    choosePage(1);
    EXPECT_FLOAT_EQ(indicator->getPositionX(), home);
}

TEST_F(Boards, ACachedBoardIsShownAtOnceWhileTheServerIsSlow) {
    engine::FileUtils::getInstance()->writeStringToFile(
        board({entry(2, 10, "u42", "Ann"), entry(1, 4000, "u8", "Cached champion"), entry(2, 10, "u42", "Ann"),
               entry(3, 5, "u3", "Cy")}),
        writable + "World");
    holdBoards = true;
    signedInHost(R"({"id":"u42","name":"Ann","picture":""})");
    openRanking();
    ASSERT_TRUE(waitFor([&] { return boardForm() != nullptr; }));
    // Inside the form's construction, before any board request was answered.
    LBForm* form = boardForm();
    ASSERT_EQ(form->board(2).size(), 4u);
    EXPECT_EQ(form->topEntries[2].info.name, "Cached champion");
    EXPECT_TRUE(form->board(1).empty());
    choosePage(2);
    EXPECT_EQ(header("or5"), "Cached champion");
    ASSERT_TRUE(form->listOf(2)->isItemPoolMode());
    EXPECT_EQ(form->listOf(2)->getItemCount(), 2);
}

TEST_F(Boards, AvatarsOfTheHeaderAndTheRowsComeFromTheServerOnce) {
    {
        std::lock_guard<std::mutex> lock(answersMutex);
        avatars["top.png"] = pngOf(100, 100);
        avatars["bea.png"] = pngOf(50, 50);
    }
    setBoards(board({entry(3, 1, "u42", "Ann"), entry(1, 900, "u1", "Top", avatarUrl("top.png")),
                     entry(2, 700, "u2", "Bea", avatarUrl("bea.png")), entry(3, 1, "u42", "Ann")}),
              board({entry(1, 1, "u42", "Ann")}), R"({"status":1,"data":[{"boardrank":1,"score":1,"uid":"u42"}]})");
    LBForm* form = openBoards();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(waitFor([] { return qel::BitmapLoader::pendingDownloads() == 0; }));

    // The header's avatar fills its clip box; the row's is scaled to 130 units.
    auto* clip = dynamic_cast<cc::UIClipBox*>(control("lb", "or2"));
    auto* top = clip->getContentNode()->getChildByName<engine::Sprite>("avatar");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getContentSize().width, 100);
    EXPECT_FLOAT_EQ(top->getScale(), clip->getContentSize().width / 100);
    auto* rowClip = dynamic_cast<cc::UIClipBox*>(row(1, 0)->findChildByName("lb", "or42"));
    auto* icon = rowClip->getContentNode()->getChildByName<engine::Sprite>("icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getContentSize().width, 50);
    EXPECT_FLOAT_EQ(icon->getScale(), 130.0f / 50);
    EXPECT_FLOAT_EQ(rowClip->getScale(), 0.6f);

    // Back to this week's page after a visit elsewhere: the same avatars, from the cache.
    choosePage(2);
    choosePage(1);
    size_t downloads = 0;
    for (const std::string& p : requestPaths()) downloads += p.rfind("/avatar/", 0) == 0;
    EXPECT_EQ(downloads, 2u);
    EXPECT_EQ(top->getContentSize().width, 100);
}

TEST_F(Boards, AnAvatarAskedForAnEarlierPageNeverLandsInTheHeaderOfALaterOne) {
    {
        std::lock_guard<std::mutex> lock(answersMutex);
        avatars["slow.png"] = pngOf(100, 100);
    }
    holdAvatars = true;
    setBoards(board({entry(1, 5, "u42", "Ann"), entry(1, 50, "u1", "Slow", avatarUrl("slow.png"))}),
              board({entry(1, 5, "u42", "Ann"), entry(1, 60, "u2", "Plain")}),
              R"({"status":1,"data":[{"boardrank":1,"score":1,"uid":"u42"}]})");
    LBForm* form = openBoards();
    ASSERT_NE(form, nullptr);
    choosePage(2);
    holdAvatars = false;
    server.release();
    ASSERT_TRUE(waitFor([] { return qel::BitmapLoader::pendingDownloads() == 0; }));
    auto* clip = dynamic_cast<cc::UIClipBox*>(control("lb", "or2"));
    auto* top = clip->getContentNode()->getChildByName<engine::Sprite>("avatar");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(header("or5"), "Plain");
    EXPECT_EQ(top->getContentSize().width, 130);  // still the placeholder
}

TEST_F(Boards, AnswersAfterTheFormClosedDoNothing) {
    {
        std::lock_guard<std::mutex> lock(answersMutex);
        avatars["late.png"] = pngOf(40, 40);
    }
    setBoards(board({entry(1, 5, "u42", "Ann"), entry(1, 50, "u1", "Late", avatarUrl("late.png")),
                     entry(2, 5, "u42", "Ann")}),
              "[]", R"({"status":1,"data":[]})");
    holdBoards = true;
    signedInHost(R"({"id":"u42","name":"Ann","picture":""})");
    openRanking();
    ASSERT_TRUE(waitFor([&] { return boardForm() != nullptr; }));
    cc::UIManager::getInstance()->removePopUpFormByName("lb");
    step(2);  // the form leaves the tree and is destroyed
    holdBoards = false;
    server.release();
    ASSERT_TRUE(drainQueuedRequests());
    ASSERT_TRUE(waitFor([] { return qel::BitmapLoader::pendingDownloads() == 0; }));
    EXPECT_TRUE(popUps().empty());
    step(5);
}
