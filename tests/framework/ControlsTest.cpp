// Controls built from the fixture layouts: list views (pushed and pooled rows), check boxes,
// the flow panel, the animation players, layout alignment and the notch rule.
#include <gtest/gtest.h>

#include <set>

#include "FrameworkFixture.h"
#include "engine/platform/JavaBridge.h"
#include "qelCore/base/GlobleConfig.h"
#include "qelCore/ui/controls/UIAniBox.h"
#include "qelCore/ui/controls/UIButton.h"
#include "qelCore/ui/controls/UICheckBox.h"
#include "qelCore/ui/controls/UICheckBoxGroup.h"
#include "qelCore/ui/controls/UIClipBox.h"
#include "qelCore/ui/controls/UIEditBox.h"
#include "qelCore/ui/controls/UIFlowLayoutPanel.h"
#include "qelCore/ui/controls/UILabelTTF.h"
#include "qelCore/ui/controls/UIListView.h"
#include "qelCore/component/editorData/ExtendParticleDataManager.h"
#include "qelCore/component/editorData/ParticleSystemExtend.h"
#include "qelCore/ui/controls/UIParticleBox.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "qelCore/ui/controls/UIProgressBar.h"
#include "qelCore/ui/controls/UIRichTextSimple.h"
#include "qelCore/ui/controls/UIVideoPlayBox.h"

using namespace cc;
using fwtest::step;

namespace {

// The base fixture supplies `scene` and the UI manager `ui`; each test builds its controls by form
// and control name from the fixture layouts.
struct Controls : fwtest::FrameworkTest {};

// The pooled list of the "rows" layout: 450 units tall, rows of 100.
struct PooledList {
    // Borrowed from the form, which owns the list; it is looked up anew on every setUp call.
    UIListView* list = nullptr;
    // Every binding in order, so one row appears again each time it is reused for another index.
    std::vector<std::pair<UIBase*, int>> binds;
    // Counts the rows really built, as opposed to rows bound again.
    int created = 0;

    // Both callbacks keep `this`, and the list calls them again on later scrolling. The struct
    // must therefore stay in place, neither copied nor moved, while its list is in use.
    void setUp(UIManager* ui, int items, int pool = 6, int preAdd = 0) {
        UIBase* form = ui->runWithFormByName("rows", 0);
        list = form->findChildByName<UIListView*>("rows", "list");
        list->setUseItemPoolMode(true, true, pool, items,
            [this, ui]() -> UIBase* {
                ++created;
                return ui->createUIControlByName("rows", "row", true);
            },
            [this](UIBase* row, int index) {
                // The tag records which item the row stands for, so shown() can detect a row that
                // was handed out with an old binding.
                row->setTag(index);
                row->findChildByName<UILabelTTF*>("rows", "lbl")->setString(index);
                binds.push_back({row, index});
            },
            preAdd);
    }
    // Item indices shown now, from the rows bound to them.
    std::set<int> shown() const {
        // Every index is asked for, and null means that the item has no row at present. The result
        // is the set of visible items, independent of the order of the pool.
        std::set<int> s;
        for (int i = 0; i < list->getItemCount(); ++i)
            if (UIBase* r = list->getItemByIndexInPoolMode(i)) {
                EXPECT_EQ(r->getTag(), i);
                s.insert(i);
            }
        return s;
    }
};

}  // namespace

// The pool of 6 is the most this view needs: at an offset inside a row, 450 units can touch six
// rows, and a seventh would have to be a new one.
TEST_F(Controls, PooledRowsAreReboundWhileScrolling) {
    PooledList p;
    p.setUp(ui, 100);
    ASSERT_TRUE(p.list && p.list->isItemPoolMode());
    // 450 units of view, 100 per row: rows 0 to 4 show.
    EXPECT_EQ(p.shown(), (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(p.list->getMaxScrollOffset(), 100 * 100 - 450);
    UIBase* row0 = p.list->getItemByIndexInPoolMode(0);
    EXPECT_EQ(row0->findChildByName<UILabelTTF*>("rows", "lbl")->getString(), "0");

    // Scroll by two and a half rows: 2 to 7 show, reusing the rows of 0 and 1.
    p.list->setScrollOffset(250);
    // The view covers 250 to 700. Row 2 ends at 300 and is still partly inside, and row 7 starts
    // exactly at 700 and already counts, so all six pool rows are in use.
    EXPECT_EQ(p.shown(), (std::set<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(p.list->getItemByIndexInPoolMode(0), nullptr);
    EXPECT_LE(p.list->getPoolRows().size(), 6u);

    // To the end and back: never more rows than the pool holds, every index bound on its way.
    for (float off = 0; off <= p.list->getMaxScrollOffset(); off += 37) p.list->setScrollOffset(off);
    // An offset far beyond the end is cut to the maximum, 100 * 100 - 450 = 9550.
    p.list->setScrollOffset(1e9f);
    EXPECT_FLOAT_EQ(p.list->getScrollOffset(), p.list->getMaxScrollOffset());
    EXPECT_EQ(*p.shown().rbegin(), 99);
    EXPECT_EQ(p.list->getItemByIndexInPoolMode(99)->findChildByName<UILabelTTF*>("rows", "lbl")->getString(), "99");
    EXPECT_LE(p.created, 6);
    std::set<int> everBound;
    for (auto& b : p.binds) everBound.insert(b.second);
    EXPECT_EQ(everBound.size(), 100u);

    // Rows sit where their index says, inside the view.
    UIBase* last = p.list->getItemByIndexInPoolMode(99);
    // Item 99 ends at 10000, which is 10000 - 9550 = 450 below the view's top and so exactly the
    // list's lower edge, y = 0.
    engine::Vec2 inList = p.list->convertToNodeSpace(last->convertToWorldSpace({0, 0}));
    EXPECT_NEAR(inList.y, 0, 0.01);
    // A negative offset is cut to 0 in the same way.
    p.list->setScrollOffset(-50);
    EXPECT_FLOAT_EQ(p.list->getScrollOffset(), 0);
}

TEST_F(Controls, PooledListFollowsTheItemCountAndADrag) {
    PooledList p;
    // Three rows fill 300 of the 450 units, so there is nothing to scroll and the maximum offset
    // is 0, not negative.
    p.setUp(ui, 3, 10, 12);
    EXPECT_EQ(p.shown(), (std::set<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(p.list->getMaxScrollOffset(), 0);
    // The item count can change without setting up the pool again: 40 items make 4000 units, of
    // which the view still shows five rows.
    p.list->setItemPoolAllShowCount(40);
    EXPECT_EQ(p.shown().size(), 5u);
    // A drag upwards scrolls the content up (later items come into view).
    step();
    // The finger travels 300 units. The check asks only for more than 250, so it does not depend
    // on how exactly the content follows the finger.
    fwtest::drag({360, 500}, {360, 800});
    EXPECT_GT(p.list->getScrollOffset(), 250);
    // The flag is still set right after the drag; it is not a sign that a finger is down.
    EXPECT_TRUE(p.list->isDraggingContent());
    // 120 frames are 2 s, after which the glide must have stopped within the range by itself.
    step(120);  // the glide after release settles inside the range
    EXPECT_FALSE(p.list->isScrolling());
    EXPECT_LE(p.list->getScrollOffset(), p.list->getMaxScrollOffset());
    // Setting the mode again starts over from the first item.
    p.setUp(ui, 20, 10, 12);
    EXPECT_FLOAT_EQ(p.list->getScrollOffset(), 0);
    EXPECT_EQ(*p.shown().begin(), 0);
    // Zero items is allowed and leaves no row showing, even though rows had been built before.
    p.list->setItemPoolAllShowCount(0);
    EXPECT_TRUE(p.shown().empty());
}

// A row and the list both react to the same finger, so the list has to take the touch away from
// the row once it turns into a drag.
TEST_F(Controls, RowTapsAreCancelledByADragButNotByATap) {
    PooledList p;
    p.setUp(ui, 30);
    int taps = 0;
    for (UIBase* row : p.list->getPoolRows()) {
        // Without this the row would keep the touch to itself and the list underneath would have
        // nothing to drag with.
        row->setSwallowTouches(false);
        // The callback belongs to the row and not to the item, so it stays in place when the row
        // is bound to another index.
        row->setTouchEndCallback([&](UIBase*) { ++taps; });
    }
    step();
    // The list's top edge is at 865 and a row is 100 tall, so row 0 spans 765 to 865 and contains
    // this point.
    fwtest::tap({360, 800});  // the top row
    EXPECT_EQ(taps, 1);
    fwtest::drag({360, 600}, {360, 700});
    EXPECT_EQ(taps, 1);
    // Rows scrolled outside the list cannot be tapped where they lie.
    p.list->setScrollOffset(0);
    fwtest::tap({360, 880});  // above the list's top edge (865)
    EXPECT_EQ(taps, 1);
}

// Pushed rows are separate controls, one per item, unlike pooled rows. Positions are the rows'
// centres: item 1 lies at 100 + 10 + 50 = 160.
TEST_F(Controls, PushedRowsLineUpAndScrollToAnItem) {
    UIBase* form = ui->runWithFormByName("main1", 0);
    auto* list = form->findChildByName<UIListView*>("main1", "tb2");  // horizontal, 600 wide, spacing 10
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 10; ++i) list->pushBackCustomItem(ui->createUIControlByName("main1", "tb1", true));
    ASSERT_EQ(list->getItemCount(), 10);
    // Spacing counts only between items, so ten items have nine gaps and the content is 1090 long.
    EXPECT_FLOAT_EQ(list->getContentLength(), 10 * 100 + 9 * 10);
    EXPECT_FLOAT_EQ(list->getItem(0)->getPositionX(), 50);
    EXPECT_FLOAT_EQ(list->getItem(1)->getPositionX(), 160);
    // Centre item 6 over 1 s: its centre (6 * 110 + 50) meets the view's centre (300).
    list->scrollToItem(6, 1.0f, {0.5f, 0.5f}, {0.5f, 0.5f});
    // A timed scroll starts with the next frame, so the offset has not changed yet.
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0);
    step(30);
    EXPECT_GT(list->getScrollOffset(), 0);
    // 30 + 40 = 70 frames, which is past the 60 of one second. The end value is 660 + 50 - 300 =
    // 410, below the maximum of 1090 - 600 = 490, so no limit interferes.
    step(40);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 6 * 110 + 50 - 300);
    // A duration of 0 applies at once. Centring item 9 would need 990 + 50 - 300 = 740, which is
    // cut to 490.
    list->scrollToItem(9, 0, {0.5f, 0.5f}, {0.5f, 0.5f});  // past the end: clamped
    EXPECT_FLOAT_EQ(list->getScrollOffset(), list->getMaxScrollOffset());
    list->scrollToItem(42, 0, {0, 0}, {0, 0});  // no such item: nothing
    EXPECT_FLOAT_EQ(list->getScrollOffset(), list->getMaxScrollOffset());
}

TEST_F(Controls, CheckBoxGroupTicksOneAndReportsEveryChange) {
    UIBase* form = ui->runWithFormByName("widgets", 0);
    auto* group = form->findChildByName<UICheckBoxGroup*>("widgets", "group");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->getCheckBoxes().size(), 3u);
    EXPECT_EQ(group->getSelectedIndex(), 1);  // from the layout
    auto* cb0 = form->findChildByName<UICheckBox*>("widgets", "cb0");
    auto* cb1 = form->findChildByName<UICheckBox*>("widgets", "cb1");
    std::vector<std::string> log;
    // Subscribed after the form was built, so the tick that comes from the layout is not in the
    // log.
    for (UICheckBox* box : group->getCheckBoxes())
        box->stateChanged += [&log](UICheckBox* b, bool on) { log.push_back(b->getControlName() + (on ? "+" : "-")); };
    UIBase* mark = form->findChildByName("widgets", "m0");
    EXPECT_FALSE(mark->isVisible());

    step();
    // (40, 40) is a point in the box's own space; converting it keeps the tap on the box wherever
    // the layout puts it.
    fwtest::tap(cb0->convertToWorldSpace({40, 40}));
    // The order matters to listeners: the old box reports its untick before the new one reports
    // its tick, so they never see two ticked boxes.
    EXPECT_EQ(log, (std::vector<std::string>{"cb1-", "cb0+"}));
    EXPECT_TRUE(cb0->isChecked());
    EXPECT_TRUE(mark->isVisible());
    fwtest::tap(cb0->convertToWorldSpace({40, 40}));  // ticked in a group: stays ticked
    EXPECT_EQ(log.size(), 2u);
    // The second argument switches the report off, so setting a box from code need not trigger its
    // listeners.
    cb1->setChecked(true, false);  // quietly
    EXPECT_EQ(log.size(), 2u);

    // A box on its own toggles.
    auto* lone = form->findChildByName<UICheckBox*>("widgets", "lone");
    bool state = false;
    lone->stateChanged += [&](UICheckBox*, bool on) { state = on; };
    fwtest::tap({100, 700});
    EXPECT_TRUE(state);
    fwtest::tap({100, 700});
    EXPECT_FALSE(state);
}

// Children are placed by their centres. With 160 of 400 units used, the free 240 is split into 120
// on each side, giving 120 + 25 = 145 and 120 + 50 + 10 + 50 = 230.
TEST_F(Controls, FlowPanelLinesUpVisibleChildren) {
    UIBase* form = ui->runWithFormByName("widgets", 0);
    auto* flow = form->findChildByName<UIFlowLayoutPanel*>("widgets", "flow");  // 400 wide, spacing 10
    UIBase* f0 = form->findChildByName("widgets", "f0");
    UIBase* f1 = form->findChildByName("widgets", "f1");
    // 50 + 10 + 100 = 160, centred: starts at 120 (the hidden third child takes no room).
    EXPECT_FLOAT_EQ(f0->getPositionX(), 145);
    EXPECT_FLOAT_EQ(f1->getPositionX(), 230);
    EXPECT_FLOAT_EQ(f0->getPositionY(), 50);
    f0->setContentSize({150, 40});  // a label that grew: 260 in all, from 70
    // The first child's centre comes out at 70 + 75 = 145 again, the same as before it grew; only
    // the second child's move from 230 to 280 shows that the new layout took place.
    flow->doLayout();
    EXPECT_FLOAT_EQ(f0->getPositionX(), 70 + 75);
    EXPECT_FLOAT_EQ(f1->getPositionX(), 70 + 150 + 10 + 50);
}

TEST_F(Controls, SimpleControlsFromTheirData) {
    UIBase* form = ui->runWithFormByName("widgets", 0);
    auto* bar = form->findChildByName<UIProgressBar*>("widgets", "bar");
    EXPECT_FLOAT_EQ(bar->getPercent(), 50);
    // The bar is drawn by scaling its node, with the percentage divided by 100 as the horizontal
    // scale.
    EXPECT_FLOAT_EQ(bar->getBarNode()->getScaleX(), 0.5f);
    // Values above the range are cut to 100 instead of stretching the bar.
    bar->setPercent(250);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);

    auto* rich = form->findChildByName<UIRichTextSimple*>("widgets", "rich");
    // The colour tag splits the text into three runs, "a", "red" and "b", and the tags themselves
    // do not appear in the plain text.
    ASSERT_EQ(rich->getRuns().size(), 3u);
    EXPECT_EQ(rich->getRuns()[1].text, "red");
    EXPECT_EQ(rich->getRuns()[1].color, engine::Color4B(255, 0, 0, 255));
    EXPECT_EQ(rich->getPlainText(), "aredb");
    // "zz" is no valid colour, so the tags are kept as ordinary text and the first run holds the
    // whole string.
    EXPECT_EQ(UIRichTextSimple::parse("x[c=zz]y[/c]", {}).front().text, "x[c=zz]y[/c]");

    auto* edit = form->findChildByName<UIEditBox*>("widgets", "edit");
    EXPECT_EQ(edit->getShownText(), "Hello");  // the placeholder
    edit->setText("héllo");
    // "é" takes two bytes in UTF-8, so the three characters kept are four bytes long; cutting by
    // bytes would lose the "l".
    EXPECT_EQ(edit->getText(), "hél");  // three characters, not three bytes
    // The last two bytes begin a three-byte character that never ends. The cut must neither read
    // past the end of the string nor drop them, as the limit of 5 is not reached.
    EXPECT_EQ(UIEditBox::truncateUtf8("ab\xE2\x82", 5), "ab\xE2\x82");

    auto* video = form->findChildByName<UIVideoPlayBox*>("widgets", "video");
    EXPECT_EQ(video->getPosterImage(), "ui/poster.png");
    EXPECT_FALSE(video->play());

    // A clip box holds its children in its content node and limits where they take touches.
    auto* clip = form->findChildByName<UIClipBox*>("widgets", "clip");
    auto* inClip = form->findChildByName<UIButton*>("widgets", "inClip");
    // Children of a clip box hang one level deeper than the layout suggests, yet the lookup by
    // name from the form still finds them.
    EXPECT_EQ(inClip->getParent(), clip->getContentNode());
    int taps = 0;
    inClip->setTouchEndCallback([&](UIBase*) { ++taps; });
    step();
    fwtest::tap({360, 150});
    fwtest::tap({360 + 120, 150});  // on the button, outside the clip box
    // Only the first tap counts: the second, at x = 480, hits the button's area but lies outside
    // the clip box.
    EXPECT_EQ(taps, 1);
}

// The player's changes do not all apply at the same time: setActionID acts at once, while the
// box's setAnimationID waits for the next tick.
TEST_F(Controls, AnimationBoxesPlayActionsOfTheSceneData) {
    UIBase* form = ui->runWithFormByName("main1", 0);
    auto* box = form->findChildByName<UIAniBox*>("main1", "or5");  // plays "wand", action 0, looping
    ClipAniPlayer* player = box->getAniPlayer();
    ASSERT_NE(player->getAnimationData(), nullptr);
    EXPECT_EQ(player->getActionID(), 0);
    EXPECT_EQ(player->getFrameIndex(), 0);
    step(7);  // 0.1167 s
    EXPECT_EQ(player->getFrameIndex(), 1);
    // 25 is the node's own place in the box and 5 is what frame 1 adds, so a frame's offset shifts
    // the node without replacing its place.
    EXPECT_EQ(box->getAnimationNode()->getPositionY(), 25 + 5);  // the frame's offset
    step(6);
    EXPECT_EQ(player->getFrameIndex(), 0);  // looped

    // Action 1 plays once and calls the end callback once it ends.
    int ends = 0;
    player->setEndCallback([&] { ++ends; });
    player->setActionID(1, false);
    EXPECT_EQ(player->getFrameIndex(), 0);
    // 19 frames are 0.317 s, enough to pass the end of action 1. The player then stops on its last
    // frame, index 2, and does not go back to the first.
    step(19);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player->getPlayState(), BaseAniPlayer::kStopped);
    EXPECT_EQ(player->getFrameIndex(), 2);
    // Restarting the same id needs the force flag; play state 1 starts it again.
    player->setActionID(1, false);
    // The same id without the force flag is ignored, so the player still shows the last frame of
    // the finished run.
    EXPECT_EQ(player->getFrameIndex(), 2);
    player->setActionID(1, true);
    // Needed after the forced id, because the player had stopped when the action ended.
    player->setPlayState(BaseAniPlayer::kPlaying, true);
    EXPECT_EQ(player->getFrameIndex(), 0);
    step(19);
    EXPECT_EQ(ends, 2);

    // Another animation by name takes effect at the next tick.
    EXPECT_TRUE(box->setAnimationID("AD", 0, 0, true, 0));
    // The call has only checked the name so far; the old animation stays in place until the step
    // below.
    EXPECT_EQ(player->getAnimationNumber(), 1);
    step();
    EXPECT_EQ(player->getAnimationNumber(), 2);
    EXPECT_EQ(player->getPlayState(), BaseAniPlayer::kPlaying);
    // An unknown name is refused at once with false and schedules nothing.
    EXPECT_FALSE(box->setAnimationID("unknown", 0, 0, true, 0));
    // A box gone before its deferred change leaves the change undone, safely.
    box->setAnimationID("wand", 1, 0, false, 0);
    // Removing the box may destroy it, so the change still waiting for the next tick must not
    // reach it, and `player` must not be used from here on.
    box->removeFromParent();
    step();
}

// The player is updated by hand here and not by a scene, so every update is an exact sixtieth of a
// second.
TEST_F(Controls, AnimationPlayersShowAFrameOnlyWhenItIsDue) {
    auto data = std::make_shared<AnimationData>();
    AnimationAction action;
    action.sequences.emplace_back();
    for (const char* image : {"a.png", "b.png"}) {
        AnimationFrame f;
        f.image = image;
        f.duration = 0.5f;
        action.sequences[0].frames.push_back(f);
    }
    data->actions.push_back(action);
    // The node has no parent to keep it alive and the player is given only a plain pointer, so
    // this reference has to hold it until the test ends.
    engine::RefPtr<engine::Node> node(engine::Node::create());
    ClipAniPlayer player(node.get(), {0, 0});
    std::vector<std::string> shown;
    player.setFrameCallback([&](const AnimationFrame& f) { shown.push_back(f.image); });
    player.setAnimationData(data);
    for (int i = 0; i < 40; ++i) player.update(1.0f / 60.0f);  // 0.67 s: a, then b once
    EXPECT_EQ(shown, (std::vector<std::string>{"a.png", "b.png"}));
    // The rotation serves as a marker: a player that applied its frame again on every update would
    // reset it to 0 at once.
    node->setRotation(45);  // stays until the next frame is due
    player.update(1.0f / 60.0f);
    EXPECT_EQ(node->getRotation(), 45);
    // 40 + 1 + 30 = 71 updates make 1.18 s. Two frames of 0.5 s loop at 1 s, so "a.png" is applied
    // once more and its rotation of 0 replaces the 45.
    for (int i = 0; i < 30; ++i) player.update(1.0f / 60.0f);  // 1.18 s: looped to a
    EXPECT_EQ(shown, (std::vector<std::string>{"a.png", "b.png", "a.png"}));
    EXPECT_EQ(node->getRotation(), 0);
}

TEST_F(Controls, ControlsKeepTheirDistanceToTheScreenEdges) {
    // A taller screen (1080 x 2400 at fixed width: 720 x 1600) and a wider one (fixed height).
    struct Case {
        float frameW, frameH;
        engine::ResolutionPolicy policy;
        engine::Size visible;
    };
    // Fixed width: 1080 / 720 = 1.5, and 2400 / 1.5 = 1600 units of height. Fixed height: 2160 /
    // 1280 = 1.6875, and 1440 / 1.6875 = 853.33 units of width. The last case is the design size,
    // where nothing may move.
    const Case cases[] = {
        {1080, 2400, engine::ResolutionPolicy::FixedWidth, {720, 1600}},
        {1440, 2160, engine::ResolutionPolicy::FixedHeight, {853.333f, 1280}},
        {720, 1280, engine::ResolutionPolicy::FixedWidth, {720, 1280}},
    };
    for (const Case& c : cases) {
        scene = fwtest::startScene(c.frameW, c.frameH, c.policy);
        // Each case starts a new scene, so the framework is started again to attach the UI root to
        // it and lay the form out for its size.
        initSceneFramework(scene, true);
        UIBase* form = ui->runWithFormByName("edges", 0);
        ASSERT_NE(form, nullptr);
        EXPECT_NEAR(form->getContentSize().height, c.visible.height, 0.01);
        // How much the form exceeds the 720 x 1280 design. An edge-aligned control takes the whole
        // difference and a centred one half: with dy = 320, "top" goes to 1560, "middle" to 800
        // and "bottom" stays at 40.
        const float dx = form->getContentSize().width - 720, dy = form->getContentSize().height - 1280;
        EXPECT_NEAR(form->findChildByName("edges", "top")->getPositionY(), 1240 + dy, 0.01);
        EXPECT_NEAR(form->findChildByName("edges", "bottom")->getPositionY(), 40, 0.01);
        EXPECT_NEAR(form->findChildByName("edges", "right")->getPositionX(), 680 + dx, 0.01);
        EXPECT_NEAR(form->findChildByName("edges", "middle")->getPositionX(), 360 + dx / 2, 0.01);
        EXPECT_NEAR(form->findChildByName("edges", "middle")->getPositionY(), 640 + dy / 2, 0.01);
        // Inside a control of unchanged size, top alignment moves nothing.
        EXPECT_NEAR(form->findChildByName("edges", "inner")->getPositionY(), 40, 0.01);
    }
}

// The answer is kept as a small state: 0 not asked, 1 notch, 2 no notch. Only 0 leads to a
// question, so later forms reuse the first answer.
TEST_F(Controls, TheNotchMovesTopControlsDownAndIsAskedOnce) {
    int asked = 0;
    // Forgets an answer left by an earlier form; otherwise the query below would not be called.
    UIScreen::resetNotchState();
    UIScreen::setNotchQuery([&] {
        ++asked;
        return true;
    });
    UIBase* form = ui->runWithFormByName("edges", 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(UIScreen::notchState(), 1);
    EXPECT_FLOAT_EQ(form->findChildByName("edges", "top")->getPositionY(), 1240 - 70);
    EXPECT_FLOAT_EQ(form->findChildByName("edges", "bottom")->getPositionY(), 40);
    EXPECT_FLOAT_EQ(form->findChildByName("edges", "inner")->getPositionY(), 40);  // not measured from the screen
    ui->popUpFormByName("edges", false);
    ui->popUpFormByName("main1", false);  // its "bt1" is aligned to the top too
    EXPECT_EQ(asked, 1);

    // The application's own slot: "no notch" (2) already stored, so nobody is asked.
    uint8_t slot = 2;
    // The state now lives in this local variable, which must be unbound before it goes out of
    // scope; the last line of the test does that.
    UIScreen::bindNotchState(&slot);
    UIBase* other = ui->popUpFormByName("edges", false);
    EXPECT_FLOAT_EQ(other->findChildByName("edges", "top")->getPositionY(), 1240);
    EXPECT_EQ(asked, 1);
    slot = 0;  // not asked yet: a failed or false answer stores 2
    UIScreen::setNotchQuery([&] {
        ++asked;
        return false;
    });
    // The answer is written into the bound slot as 2, so a "no" is remembered as well and not
    // asked for again.
    ui->popUpFormByName("edges", false);
    EXPECT_EQ(slot, 2);
    EXPECT_EQ(asked, 2);
    UIScreen::bindNotchState(nullptr);
}

// Without a query function the question goes to the Java side as a static-style call by class and
// method name, and the recording backend shows what was asked.
TEST_F(Controls, TheNotchAnswerComesFromTheSdkBridge) {
    auto java = std::make_shared<engine::RecordingJavaBackend>();
    // The previous backend is kept so that it can be put back at the end; later tests would
    // otherwise talk to this one.
    auto previous = engine::setJavaBackend(java);
    GlobleConfig::getInstance()->sdkBridgeClass = "org/test/SdkBridge";
    // A null query selects the built-in way through the bridge class named above.
    UIScreen::setNotchQuery(nullptr);
    struct Case {
        bool missing, answer;
        uint8_t state;
        float top;
    };
    // In the last case the answer is true but the method does not exist, so the state must still
    // be 2: a call that cannot be made counts as no notch.
    for (const Case& c : {Case{false, true, 1, 1240 - 70}, Case{false, false, 2, 1240}, Case{true, true, 2, 1240}}) {
        java->clearCalls();
        java->clearAnswers();
        if (c.missing) java->setMissing("hasNotch");
        else java->setBoolAnswer("hasNotch", c.answer);
        // Each case has to ask afresh, or the state of the one before would be reused and no call
        // recorded.
        UIScreen::resetNotchState();
        UIBase* a = ui->popUpFormByName("edges", false);
        // The second form shows that one call serves both, and that the stored answer moves its
        // controls just as the fresh one did.
        UIBase* b = ui->popUpFormByName("edges", false);
        EXPECT_EQ(UIScreen::notchState(), c.state);
        EXPECT_FLOAT_EQ(a->findChildByName("edges", "top")->getPositionY(), c.top);
        EXPECT_FLOAT_EQ(b->findChildByName("edges", "top")->getPositionY(), c.top);
        auto calls = java->callsTo("hasNotch");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].classPath, "org/test/SdkBridge");
        // The JNI signature of a method that takes no arguments and returns a boolean.
        EXPECT_EQ(calls[0].descriptor, "()Z");
    }
    GlobleConfig::getInstance()->sdkBridgeClass.clear();
    engine::setJavaBackend(previous);
}

// A list grows only along its scrolling direction: the vertical one gains the extra height and the
// horizontal one the extra width, while the other side keeps its layout size.
TEST_F(Controls, ListsGrowWithTheScreenAndStretchBetweenElements) {
    scene = fwtest::startScene(1080, 2400);  // 720 x 1600 visible
    initSceneFramework(scene, true);
    UIBase* form = ui->runWithFormByName("rows", 0);
    auto* list = form->findChildByName<UIListView*>("rows", "list");
    // The 320 units come from the visible height of 1600 against the design's 1280.
    list->adaptScreenSize();
    EXPECT_FLOAT_EQ(list->getContentSize().height, 450 + 320);
    EXPECT_FLOAT_EQ(list->getContentSize().width, 600);

    scene = fwtest::startScene(1440, 2160, engine::ResolutionPolicy::FixedHeight);  // 853.33 wide
    initSceneFramework(scene, true);
    auto* palette = ui->runWithFormByName("main1", 0)->findChildByName<UIListView*>("main1", "tb2");
    palette->adaptScreenSize();
    // 600 + 853.33 - 720 = 733.33, which also explains the rougher check against 730 below.
    EXPECT_NEAR(palette->getContentSize().width, 600 + UIScreen::visibleSize().width - 720, 0.01);
    EXPECT_GT(palette->getContentSize().width, 730);
    EXPECT_FLOAT_EQ(palette->getContentSize().height, 120);

    // Between the bottom of "top" (1215 on this screen) and the top of "bottom" (65).
    UIBase* edges = ui->runWithFormByName("edges", 0);
    UIBase* top = edges->findChildByName("edges", "top");
    UIBase* bottom = edges->findChildByName("edges", "bottom");
    UIBase* middle = edges->findChildByName("edges", "middle");
    // Mode 1 stretches vertically: the gap of 1150 becomes the height and the centre goes to 65 +
    // 575 = 640, while the width stays 40.
    middle->alignWith(top, bottom, 1);
    EXPECT_FLOAT_EQ(middle->getContentSize().height, 1215 - 65);
    EXPECT_FLOAT_EQ(middle->getPositionY(), 65 + 0.5f * (1215 - 65));
    EXPECT_FLOAT_EQ(middle->getContentSize().width, 40);
    // Horizontally from the right edge of "bottom" to the left edge of "right".
    UIBase* right = edges->findChildByName("edges", "right");
    // Mode 0 does the same horizontally, starting at the right edge of "bottom", 410, and leaving
    // the height alone.
    middle->alignWith(bottom, right, 0);
    EXPECT_NEAR(middle->getContentSize().width, right->getWorldRect().minX() - 410, 0.01);
    EXPECT_NEAR(middle->getWorldRect().minX(), 410, 0.01);
    const engine::Size before = middle->getContentSize();
    // A null neighbour or a mode other than the two known ones leaves the control as it was.
    middle->alignWith(top, nullptr, 1);
    middle->alignWith(top, bottom, 7);
    EXPECT_EQ(middle->getContentSize(), before);
}

TEST_F(Controls, ParticleBoxesRunTheirEffect) {
    // The particle file is looked up through the search path, so the fixture directory is set
    // before the form is built and taken out again at the end.
    engine::FileUtils::getInstance()->setSearchPaths({TEST_FIXTURES_DIR});
    UIBase* form = ui->popUpFormByName("widgets", false);
    auto* sparks = form->findChildByName<UIParticleBox*>("widgets", "sparks");
    ASSERT_NE(sparks, nullptr);
    ASSERT_NE(sparks->getParticleSystem(), nullptr);
    EXPECT_TRUE(sparks->isRunning());
    EXPECT_EQ(sparks->getParticleSystem()->getPosition(), engine::Vec2(20, 20));
    // Half a second of frames, so that the emitter has had time to release particles.
    step(30);
    EXPECT_GT(sparks->getParticleSystem()->getParticleCount(), 0);
    sparks->stop();
    EXPECT_FALSE(sparks->isRunning());
    sparks->start();
    EXPECT_TRUE(sparks->isRunning());
    // A box without an effect is a valid control: it has no particle system and reports that it is
    // not running.
    auto* none = form->findChildByName<UIParticleBox*>("widgets", "nofx");
    EXPECT_EQ(none->getParticleSystem(), nullptr);
    EXPECT_FALSE(none->isRunning());
    EXPECT_FALSE(none->setParticleFile("../particles/steady.plist"));
    engine::FileUtils::getInstance()->setSearchPaths({});
}

// The same setter accepts either an effect group's name or a property list, and the group
// registered here is found first.
TEST_F(Controls, AParticleBoxPlaysTheEffectGroupOfItsNameBeforeAPropertyList) {
    using Data = cc::ExtendParticleData;
    cc::ExtendParticleDataManager* effects = cc::ExtendParticleDataManager::getInstance();
    cc::ParticleGroupEditorData& record = effects->groups["fx"];
    // The effect is built by hand as group, layer and emitter. The emitter's namePath is the key
    // into particleData, so the string must match in both places; "\\" in the source is one
    // backslash.
    record.name = "fx";
    cc::ParticleLayerEditorData& layer = record.layers["l"];
    layer.name = "l";
    layer.namePath = "fx\\l";
    layer.emitters["e"].name = "e";
    layer.emitters["e"].namePath = "fx\\l\\e";
    Data& set = effects->particleData["fx\\l\\e"];
    set.namePath = "fx\\l\\e";
    set.totalParticles = 8;
    // Both keys carry the same second value, so the limit is 8 and the life 1 over the whole time
    // line.
    set.timeLines[Data::MaxParticles].keys = {{0, 8}, {100, 8}};
    set.timeLines[Data::Life].keys = {{0, 1}, {100, 1}};

    UIBase* form = ui->popUpFormByName("widgets", false);
    auto* box = form->findChildByName<UIParticleBox*>("widgets", "sparks");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->setParticleFile("fx"));
    // The box had a plist system from its layout; choosing a group replaces it, so only one kind
    // of effect exists at a time.
    EXPECT_EQ(box->getParticleSystem(), nullptr);
    cc::ParticleGroup* group = box->getParticleGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getPosition(), engine::Vec2(20, 20));
    EXPECT_TRUE(box->isRunning());
    step(10);
    // at() throws for an unknown name, so a layer or emitter that was not built ends the test here
    // instead of adding an empty entry.
    ParticleSystemExtend* system = group->layers.at("l")->emitters.at("e");
    EXPECT_GT(system->getParticleCount(), 0);
    box->stop();
    EXPECT_FALSE(box->isRunning());
    box->start();  // a fresh group
    EXPECT_TRUE(box->isRunning());
    // Starting again builds another group, so `group` and `system` from above are out of date and
    // the group is fetched anew.
    ASSERT_NE(box->getParticleGroup(), nullptr);
    EXPECT_EQ(box->getParticleGroup()->getParent(), box);
    // A name that is neither a group nor a file returns false and also removes the running effect,
    // so a failed change leaves the box empty.
    EXPECT_FALSE(box->setParticleFile("neither"));
    EXPECT_EQ(box->getParticleGroup(), nullptr);
    EXPECT_FALSE(box->isRunning());
    // The records sit in a singleton, and "fx" would still be found by later tests if it stayed
    // there.
    effects->clear();
}
