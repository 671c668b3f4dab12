// roomgen writes sample rooms that the game's own readers take whole: every room's objects are
// placed, have a default variant in the catalogue offered in that room, and every variant has the
// "tex" and "selector" layers the room scene touches, with images that exist and (but for the
// wall) have transparent areas.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "RunTool.h"
#include "engine/render/Image.h"
#include "engine/storage/FileUtils.h"
#include "room/RoomConfig.h"
#include "room/RoomNode.h"
#include "room/RoomSceneFile.h"
#include "support/TempDir.h"

using testing_support::readFile;
using testing_support::TempDir;
using tools_test::run;
using tools_test::toolPath;

namespace {

int transparentPixels(const engine::Image& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelAt(x, y).a == 0;
    return n;
}

}  // namespace

TEST(RoomGen, WritesRoomsTheGameReadsWhole) {
    TempDir out;
    ASSERT_EQ(run(toolPath("roomgen"), {out.path()}), 0);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(out.path() + "writable/");
    files->setSearchPaths({});
    files->setAssetsPath(out.path());

    qel::RoomNodeManager* catalogue = qel::RoomNodeManager::getInstance();
    catalogue->init();
    ASSERT_FALSE(catalogue->nodes.empty());
    for (const auto& [name, node] : catalogue->nodes) {
        SCOPED_TRACE(name);
        std::set<std::string> layers;
        for (const qel::RoomObj& layer : node.layers) {
            layers.insert(layer.name);
            engine::Image image;
            ASSERT_TRUE(image.initWithImageFile(out.path() + node.folder() + layer.tex)) << layer.tex;
            // Every object but the wall behind them all has see-through places to tap past.
            if (layer.name == "selector" || (layer.name == "tex" && node.object != "wall")) {
                EXPECT_GT(transparentPixels(image), 0) << layer.name;
            }
        }
        EXPECT_TRUE(layers.count("tex") && layers.count("selector"));
        EXPECT_TRUE(files->isFileExist(node.folder() + node.tex));
    }

    for (const char* room : {"living", "bedroom"}) {
        SCOPED_TRACE(room);
        const std::string folder = std::string("rooms/scene/") + room + "/";
        qel::RoomConfig config(room, files->getStringFromFile(folder + "config.json"));
        const auto placed = qel::readRoomScene(files->getDataFromFile(folder + "scene"));
        ASSERT_EQ(placed.size(), config.objs.size());
        EXPECT_FALSE(config.owned.empty());
        EXPECT_FALSE(config.nextActivedObj().empty());
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].name, config.objs[i]);
            const qel::RoomNode* chosen = catalogue->findNode(config.chosen[placed[i].name]);
            ASSERT_NE(chosen, nullptr) << placed[i].name;
            EXPECT_EQ(chosen->object, placed[i].name);
            EXPECT_TRUE(chosen->rooms.count(room));
        }
    }

    // The same bytes as the build's assets.
    for (const char* file : {"rooms/objs/config.json", "rooms/scene/living/scene",
                             "rooms/objs/sofa/sofa_red/selector.png"}) {
        EXPECT_EQ(readFile(out.file(file)), readFile(std::string(TEST_BUILD_ASSETS_DIR) + file)) << file;
    }
}
