#pragma once
// Shared set-up of the capture and timelapse tests: the tile test fixture with a plain black paper
// texture in front of the assets (so a tile shows its colour exactly) and a 4 x 4 picture whose
// cells are 128 pixels in the 512 x 512 images. The opened scene is the one the host natives hold
// (_gameMainScene), so the tests call capture and drawFrame as the host does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TileTestSupport.h"
#include "engine/base/Color.h"
#include "engine/render/Image.h"
#include "tile/GameMainScene.h"

namespace capturetest {

// Colours 1 red, 2 yellow, 3 green, 4 blue; (2, 2) holds no tile. The box is the whole file, so
// file cell (r, c) is grid place (r + 5, c + 5) and covers pixels c x 128 .. + 128 from the left
// and r x 128 .. + 128 from the top of a capture or frame.
extern const std::vector<std::string> kRows;
extern const std::vector<std::string> kColours;
constexpr int kOffset = 5;
constexpr int kCell = 128;

// A colour within `tolerance` of (r, g, b, a) in every channel.
::testing::AssertionResult colourNear(engine::Color4B actual, int r, int g, int b, int a, int tolerance = 1);
#define EXPECT_COLOR_NEAR(actual, r, g, b, a) EXPECT_TRUE(capturetest::colourNear((actual), (r), (g), (b), (a)))

struct CaptureTest : tiletest::TileTest {
    testing_support::TempDir paperDir;  // holds "tex/def_.png", searched first
    GameMainScene* scene = nullptr;

    void SetUp() override;
    // Replaces the paper texture (64 x 64) by one of a colour per pixel (x, y from the top left).
    void writePaper(const std::function<engine::Color4B(int x, int y)>& pixel);
    // Opens a picture of these rows and colours, held by the natives; fails the test when it has
    // no grid.
    void open(const std::vector<std::string>& rows = kRows, const std::vector<std::string>& colours = kColours,
              const std::string& saveName = "pic");
    // Colours file cell (r, c) with colour k through the colouring rule (right or wrong).
    void colour(int k, int r, int c);
    // The onPictureComplete calls made so far.
    std::vector<std::string> completedPaths() const;
    // A decoded PNG (empty when it does not decode).
    static engine::Image readPng(const std::string& path);
};

}  // namespace capturetest
