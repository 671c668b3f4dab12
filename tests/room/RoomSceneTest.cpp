// The room scene over a small room of its own: the build state per object, the hit test from the
// top down against traced outlines, the bounce, the pop-up's rows and a choice through a row tap.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "RoomBytes.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/PolygonSprite.h"
#include "engine/storage/FileUtils.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UIListView.h"
#include "room/GameRoomScene.h"
#include "room/RoomForm.h"
#include "room/RoomNode.h"
#include "support/GLTestSupport.h"
#include "support/GameTestSupport.h"
#include "support/TempDir.h"

using engine::Color4B;
using engine::Vec2;
using qel::GameRoomScene;
using qel::RoomItem;
using room_test::Bytes;
using testing_support::TempDir;

namespace {

constexpr const char* kRoom = "test";

// Square images of 200 pixels. The ring's hole has radius 40; the L leaves its upper right
// quarter clear.
Color4B opaque(bool on) { return on ? Color4B(180, 120, 60, 255) : Color4B(0, 0, 0, 0); }
bool full(int, int) { return true; }
bool ring(int x, int y) {
    const double d = std::hypot(x + 0.5 - 100, y + 0.5 - 100);
    return d >= 40 && d <= 95;
}
bool lShape(int x, int y) { return x < 100 || y >= 100; }

// Objects in drawing order: where they stand and what the room config says of them.
//   floor  owned    a 720 x 300 band along the top of the screen, under the pop-up's panel
//   back   owned    a full square at (300, 700)
//   ring   owned    the ring over the back square
//   lamp   offered  the L at (500, 400); three variants, two in this room
//   vase   hidden   a full square at (150, 400)
//   ghost  no variant in the catalogue: not shown
//   bare   owned    a variant with a "shadow" layer only: shown, never touched
const char* const kCatalogue = R"([
  {"name": "floor", "objs": [{"name": "floor_a", "tex": "p.png", "rooms": ["test"], "objs": [
      {"name": "tex", "tex": "band.png"}, {"name": "selector", "tex": "band.png"}]}]},
  {"name": "back", "objs": [{"name": "back_a", "tex": "p.png", "rooms": ["test"], "objs": [
      {"name": "shadow", "tex": "full.png", "x": 6, "y": -6},
      {"name": "tex", "tex": "full.png"}, {"name": "selector", "tex": "full.png"}]}]},
  {"name": "ring", "objs": [{"name": "ring_a", "tex": "p.png", "rooms": ["test"], "objs": [
      {"name": "tex", "tex": "ring.png"}, {"name": "selector", "tex": "ring.png"}]}]},
  {"name": "lamp", "objs": [
    {"name": "lamp_a", "tex": "p.png", "rooms": ["test", "other"], "objs": [
      {"name": "tex", "tex": "l.png"}, {"name": "selector", "tex": "l.png"}]},
    {"name": "lamp_b", "tex": "p.png", "rooms": ["other"], "objs": [
      {"name": "tex", "tex": "l.png"}, {"name": "selector", "tex": "l.png"}]},
    {"name": "lamp_c", "tex": "p.png", "rooms": ["test"], "objs": [
      {"name": "tex", "tex": "full.png"}, {"name": "selector", "tex": "full.png"}]}]},
  {"name": "vase", "objs": [{"name": "vase_a", "tex": "p.png", "rooms": ["test"], "objs": [
      {"name": "tex", "tex": "full.png"}, {"name": "selector", "tex": "full.png"}]}]},
  {"name": "bare", "objs": [{"name": "bare_a", "tex": "p.png", "rooms": ["test"], "objs": [
      {"name": "shadow", "tex": "full.png"}]}]}
])";

const char* const kConfig = R"({
  "owned": ["floor", "back", "ring", "bare"],
  "objs": ["floor", "back", "ring", "lamp", "vase", "ghost", "bare"],
  "default": ["floor_a", "back_a", "ring_a", "lamp_a", "vase_a", "ghost_a", "bare_a"],
  "first-step": 4
})";

struct Placed {
    const char* name;
    float x, y;
};
const std::vector<Placed> kPlaced = {{"floor", 360, 1130}, {"back", 300, 700}, {"ring", 300, 700},
                                     {"lamp", 500, 400}, {"vase", 150, 400}, {"ghost", 600, 900},
                                     {"bare", 640, 880}};

class RoomScene : public ::testing::Test {
protected:
    void SetUp() override {
        writeAssets();
        testing_support::startGame(writable.path(), "room-test");
        files->addSearchPath(assets.path(), true);
        qel::RoomNodeManager::getInstance()->init();
        scene = openRoom();
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override { testing_support::stopGame(); }

    void writeImage(const std::string& name, int w, int h, const std::function<bool(int, int)>& shape) {
        const std::string path = assets.file(name);
        files->createDirectory(path.substr(0, path.rfind('/')));
        ASSERT_TRUE(testing_support::makeImage(w, h, [&](int x, int y) { return opaque(shape(x, y)); }).saveToFile(path));
    }
    void writeAssets() {
        files->createDirectory(assets.file("rooms/objs"));
        testing_support::writeFile(assets.file("rooms/objs/config.json"), kCatalogue);
        for (const char* variant : {"floor/floor_a", "back/back_a", "ring/ring_a", "lamp/lamp_a", "lamp/lamp_b",
                                    "lamp/lamp_c", "vase/vase_a", "bare/bare_a"}) {
            const std::string folder = std::string("rooms/objs/") + variant + "/";
            writeImage(folder + "p.png", 32, 32, full);
            writeImage(folder + "full.png", 200, 200, full);
            writeImage(folder + "ring.png", 200, 200, ring);
            writeImage(folder + "l.png", 200, 200, lShape);
            writeImage(folder + "band.png", 720, 300, full);
        }
        const std::string folder = std::string("rooms/scene/") + kRoom + "/";
        files->createDirectory(assets.file(folder));
        testing_support::writeFile(assets.file(folder + "config.json"), kConfig);
        Bytes scene;
        scene.u32(uint32_t(kPlaced.size()));
        for (const Placed& p : kPlaced) scene.f32(p.x).f32(p.y).u32(0).u32(0).u32(0).str(p.name).i32(0);
        testing_support::writeFile(assets.file(folder + "scene"), std::string(scene.data.begin(), scene.data.end()));
    }

    // A room scene made the running scene and built.
    GameRoomScene* openRoom(const std::string& room = kRoom) {
        GameRoomScene* s = GameRoomScene::create();
        if (!s) return nullptr;
        engine::Director::getInstance()->replaceScene(s);
        testing_support::stepFrames(1);
        return s->init(room) ? s : nullptr;
    }

    const RoomItem* item(const std::string& name) const {
        for (const RoomItem& i : scene->getItems())
            if (i.name == name) return &i;
        return nullptr;
    }
    static void tap(Vec2 p) {
        engine::EventDispatcher* d = engine::Director::getInstance()->getEventDispatcher();
        d->touchesBeganAt({1}, {p});
        d->touchesEndedAt({1}, {p});
    }
    static qel::RoomForm* popUp() { return cc::UIManager::getInstance()->getPopUpForm<qel::RoomForm*>("room"); }
    static std::vector<std::string> rowNames() {
        std::vector<std::string> names;
        if (qel::RoomForm* form = popUp())
            if (cc::UIListView* list = form->list())
                for (cc::UIBase* row : list->getItems()) names.push_back(row->getName());
        return names;
    }
    static size_t openRoomPopUps() {
        size_t n = 0;
        for (const auto& form : cc::UIManager::getInstance()->getPopUpStack())
            n += form->getLayoutName() == "room" ? 1 : 0;
        return n;
    }

    // Points of the screen (design units): the scene's world space.
    static constexpr Vec2 kRingBand{300 + 67.3f, 700 + 3.1f};     // on the ring (and the back square)
    static constexpr Vec2 kRingHole{300 + 4.3f, 700 - 7.7f};      // in the ring's hole, on the back square
    static constexpr Vec2 kBackOnly{300 - 96.2f, 700 + 92.7f};    // a corner of the back square, off the ring
    static constexpr Vec2 kLampStem{500 - 52.3f, 400 - 41.9f};    // the L's solid part
    static constexpr Vec2 kLampClear{500 + 51.7f, 400 + 47.3f};   // the L's clear quarter
    static constexpr Vec2 kVase{150 + 3.7f, 400 - 11.2f};
    static constexpr Vec2 kNothing{40, 900};

    TempDir writable, assets;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    GameRoomScene* scene = nullptr;
};

bool visible(const engine::Node* n) { return n && n->isVisible(); }

}  // namespace

TEST_F(RoomScene, EachObjectShowsWhatItsStateSays) {
    ASSERT_EQ(scene->getItems().size(), 6u);  // every object but the ghost
    EXPECT_EQ(item("ghost"), nullptr);
    const RoomItem* back = item("back");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->owned);
    EXPECT_EQ(back->index, 1);
    EXPECT_EQ(back->node->getLocalZOrder(), 1);
    EXPECT_EQ(back->node->getPosition(), Vec2(300, 700));
    EXPECT_EQ(back->node->getName(), "back_a");
    EXPECT_TRUE(visible(back->texLayer));
    EXPECT_TRUE(visible(back->node->getChildByName("shadow")));
    EXPECT_FALSE(visible(back->selectorLayer));
    EXPECT_EQ(back->node->getChildByName("shadow")->getPosition(), Vec2(6, -6));

    const RoomItem* lamp = item("lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_FALSE(lamp->owned);
    EXPECT_TRUE(lamp->activated);
    EXPECT_TRUE(visible(lamp->selectorLayer));
    EXPECT_FALSE(visible(lamp->texLayer));

    const RoomItem* vase = item("vase");
    ASSERT_NE(vase, nullptr);
    EXPECT_FALSE(vase->owned || vase->activated);
    for (engine::Node* layer : vase->node->getChildren()) EXPECT_FALSE(layer->isVisible());

    const RoomItem* bare = item("bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->texLayer, nullptr);
    EXPECT_EQ(bare->selectorLayer, nullptr);
    EXPECT_EQ(bare->touchLayer(), nullptr);
    EXPECT_TRUE(visible(bare->node->getChildByName("shadow")));

    // The touch layers are polygon sprites cut from their images.
    EXPECT_DOUBLE_EQ(back->texLayer->getOutline().area(), 200 * 200);
    EXPECT_LT(item("ring")->texLayer->getOutline().area(), 200 * 200 - 3.14 * 40 * 40 + 400);
}

TEST_F(RoomScene, TouchesHitTheTopMostObjectWhoseOutlineHoldsThem) {
    // Each hit bounces its layer from scale 0.9: let it settle before the next test.
    auto hit = [&](Vec2 p) {
        const int index = scene->hitTest(p);
        testing_support::stepFrames(30);
        return index;
    };
    EXPECT_EQ(hit(kRingBand), 2);   // the ring lies over the back square
    EXPECT_EQ(hit(kRingHole), 1);   // the ring's hole: through to the back square
    EXPECT_EQ(hit(kBackOnly), 1);
    EXPECT_EQ(hit(kLampStem), 3);   // offered: its selector is the target
    EXPECT_EQ(hit(kLampClear), -1); // inside the lamp's box, outside its outline
    EXPECT_EQ(hit(kVase), -1);      // neither owned nor offered
    EXPECT_EQ(hit(Vec2(640, 880)), -1);  // the bare variant has no touch layer
    EXPECT_EQ(hit(kNothing), -1);
}

TEST_F(RoomScene, AHitBouncesShowsTheSelectorAndOpensTheVariants) {
    const RoomItem* ring = item("ring");
    tap(kRingBand);
    EXPECT_FLOAT_EQ(ring->texLayer->getScale(), 0.9f);
    EXPECT_TRUE(visible(ring->selectorLayer));
    ASSERT_NE(popUp(), nullptr);
    EXPECT_EQ(rowNames(), std::vector<std::string>{"ring_a"});

    testing_support::stepFrames(6);  // 0.1 s: on its way, overshooting with the elastic ease
    EXPECT_NE(ring->texLayer->getScale(), 0.9f);
    testing_support::stepFrames(24);  // 0.5 s in all
    EXPECT_FLOAT_EQ(ring->texLayer->getScale(), 1.0f);

    // A touch that then misses the ring's outline inside its box (its hole) hides its selector on
    // the way down to the back square, which it hits.
    tap(kRingHole);
    EXPECT_FALSE(visible(ring->selectorLayer));
    EXPECT_TRUE(visible(item("back")->selectorLayer));
}

TEST_F(RoomScene, ThePopUpListsTheObjectsVariantsOfThisRoomInCatalogueOrder) {
    tap(kLampStem);
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"lamp_a", "lamp_c"}));
    for (cc::UIBase* row : popUp()->list()->getItems()) {
        EXPECT_FALSE(row->isSwallowTouches());
        // The preview fills the row.
        ASSERT_FALSE(row->getChildren().empty());
        const engine::Rect box = row->getChildren().back()->getBoundingBox();
        EXPECT_FLOAT_EQ(box.size.width, row->getContentSize().width);
        EXPECT_FLOAT_EQ(box.size.height, row->getContentSize().height);
        EXPECT_FLOAT_EQ(box.origin.x, 0);
    }

    // A second object replaces the pop-up with a fresh one of its own.
    qel::RoomForm* first = popUp();
    tap(kBackOnly);
    EXPECT_NE(popUp(), first);
    EXPECT_EQ(openRoomPopUps(), 1u);
    EXPECT_EQ(rowNames(), std::vector<std::string>{"back_a"});
}

TEST_F(RoomScene, ARowTapPutsTheVariantInPlaceSavesAndOffersTheNextObject) {
    tap(kLampStem);
    testing_support::stepFrames(20);  // the pop-up has faded in
    cc::UIBase* row = popUp()->list()->getItems().back();
    ASSERT_EQ(row->getName(), "lamp_c");
    tap(row->convertToWorldSpace(Vec2(row->getContentSize().width * 0.4f, row->getContentSize().height * 0.6f)));

    // In place at once: owned, the new variant's node at the old one's place and z order, every
    // layer shown (the selector too) and the "tex" layer bouncing.
    const RoomItem* lamp = item("lamp");
    EXPECT_TRUE(lamp->owned);
    EXPECT_EQ(lamp->node->getName(), "lamp_c");
    EXPECT_EQ(lamp->node->getParent(), scene);
    EXPECT_EQ(lamp->node->getLocalZOrder(), 3);
    EXPECT_EQ(lamp->node->getPosition(), Vec2(500, 400));
    EXPECT_TRUE(visible(lamp->texLayer) && visible(lamp->selectorLayer));
    EXPECT_FLOAT_EQ(lamp->texLayer->getScale(), 0.9f);
    EXPECT_EQ(scene->getChildrenCount(), 7u);  // six objects and the UI root: the old node went
    // The pop-up stays open; the lamp is now touched by its (full) "tex" layer.
    EXPECT_NE(popUp(), nullptr);
    EXPECT_EQ(scene->hitTest(kLampClear), 3);

    // Saved: the vase is offered next.
    qel::RoomConfig saved(kRoom, "");
    EXPECT_TRUE(saved.owned.count("lamp"));
    EXPECT_EQ(saved.chosen["lamp"], "lamp_c");
    EXPECT_TRUE(saved.activated.count("vase"));
    EXPECT_FALSE(saved.activated.count("lamp"));
    // ... and shows its selector once the room is built again.
    EXPECT_FALSE(visible(item("vase")->selectorLayer));
    scene = openRoom();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(visible(item("vase")->selectorLayer));
    EXPECT_EQ(item("lamp")->node->getName(), "lamp_c");
    EXPECT_FALSE(visible(item("lamp")->selectorLayer));
}

TEST_F(RoomScene, ChoosingTheVariantInPlaceKeepsItsNodeAndBouncesAgain) {
    const RoomItem* back = item("back");
    engine::Node* node = back->node.get();
    testing_support::stepFrames(30);
    EXPECT_TRUE(scene->build(*qel::RoomNodeManager::getInstance()->findNode("back_a")));
    EXPECT_EQ(item("back")->node.get(), node);
    EXPECT_FLOAT_EQ(item("back")->texLayer->getScale(), 0.9f);
    EXPECT_TRUE(visible(item("back")->selectorLayer));
}

TEST_F(RoomScene, TouchesInsideTheOpenPopUpAreNotTheScenes) {
    tap(kLampStem);
    testing_support::stepFrames(20);
    qel::RoomForm* form = popUp();
    ASSERT_NE(form, nullptr);
    // The panel lies over the floor band at the top of the screen.
    const Vec2 onPanel = form->findChildByName("room", "or3")->convertToWorldSpace(Vec2(14.3f, 12.7f));
    const engine::PolygonSprite* floor = item("floor")->texLayer;
    ASSERT_TRUE(RoomItem::inPolygon(floor->convertToNodeSpace(onPanel), floor->getOutline()));
    tap(onPanel);
    EXPECT_EQ(popUp(), form);
    // The scene keeps out of the panel even where the layout lets touches through it, and out of
    // a drag that began on it.
    form->findChildByName("room", "or3")->setSwallowTouches(false);
    tap(onPanel);
    engine::EventDispatcher* d = engine::Director::getInstance()->getEventDispatcher();
    d->touchesBeganAt({2}, {onPanel});
    d->touchesMovedAt({2}, {Vec2(30.3f, 1000.1f)});
    d->touchesEndedAt({2}, {Vec2(30.3f, 1000.1f)});
    EXPECT_EQ(popUp(), form);
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"lamp_a", "lamp_c"}));
    EXPECT_FALSE(visible(item("floor")->selectorLayer));
    // Outside the panel the floor takes the touch.
    tap(Vec2(30.3f, 1000.1f));
    EXPECT_EQ(rowNames(), std::vector<std::string>{"floor_a"});
}

TEST_F(RoomScene, ARowTapOutsideARoomSceneDoesNothing) {
    tap(kLampStem);
    engine::RefPtr<cc::UIBase> row = popUp()->list()->getItems().front();
    cc::UIBase::TouchCallback callback = row->getTouchEndCallback();
    ASSERT_TRUE(callback);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    testing_support::stepFrames(1);
    callback(row.get());
    EXPECT_FALSE(testing_support::fileExists(writable.file("._r_.b.test")));
}

TEST_F(RoomScene, RoomsThatCannotBeBuilt) {
    EXPECT_FALSE(scene->init("../test"));
    EXPECT_TRUE(scene->getItems().empty());
    EXPECT_EQ(scene->getConfig(), nullptr);
    // A room without a scene file shows nothing, and its state still reads.
    EXPECT_TRUE(scene->init("nowhere"));
    EXPECT_TRUE(scene->getItems().empty());
    ASSERT_NE(scene->getConfig(), nullptr);
    EXPECT_EQ(scene->hitTest(kBackOnly), -1);
    // Built again, the room replaces what stood before.
    EXPECT_TRUE(scene->init(kRoom));
    EXPECT_EQ(scene->getItems().size(), 6u);
    EXPECT_EQ(scene->getChildrenCount(), 7u);
}

TEST_F(RoomScene, BuildingAnotherRoomClosesThePopUpOfTheObjectThatWent) {
    tap(kLampStem);
    ASSERT_NE(popUp(), nullptr);
    // The lamp's rows would put a lamp into a room that has none.
    EXPECT_TRUE(scene->init("nowhere"));
    EXPECT_EQ(popUp(), nullptr);
    EXPECT_EQ(openRoomPopUps(), 0u);
}

TEST(RoomTriangle, PointsStrictlyInsideOnly) {
    using engine::Vec3;
    const Vec3 a(0, 0, 0), b(10, 0, 0), c(0, 10, 0);
    struct Case {
        const char* what;
        Vec3 p, a, b, c;
        bool inside;
    };
    const std::vector<Case> cases = {
        {"inside", Vec3(2, 3, 0), a, b, c, true},
        {"inside, the other winding", Vec3(2, 3, 0), a, c, b, true},
        {"z does not count", Vec3(2, 3, 99), a, b, c, true},
        {"on an edge", Vec3(5, 0, 0), a, b, c, false},
        {"on the long edge", Vec3(5, 5, 0), a, b, c, false},
        {"at a corner", Vec3(0, 0, 0), a, b, c, false},
        {"outside", Vec3(8, 8, 0), a, b, c, false},
        {"behind a corner", Vec3(-1, -1, 0), a, b, c, false},
        {"degenerate: collinear corners", Vec3(5, 0, 0), a, b, Vec3(20, 0, 0), false},
        {"degenerate: near the line", Vec3(5, 0.001f, 0), a, b, Vec3(20, 0, 0), false},
        {"degenerate: one point", Vec3(0, 0, 0), a, a, a, false},
        {"a tiny triangle", Vec3(1e-4f, 1e-4f, 0), a, Vec3(1e-3f, 0, 0), Vec3(0, 1e-3f, 0), true},
    };
    for (const Case& t : cases) {
        EXPECT_EQ(RoomItem::GBPointInTriangle(t.p, t.a, t.b, t.c), t.inside) << t.what;
    }
}
