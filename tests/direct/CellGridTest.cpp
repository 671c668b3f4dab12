#include <gtest/gtest.h>

#include "DirectTestSupport.h"
#include "engine/base/Ref.h"
#include "engine/direct/CellGrid.h"
#include "engine/render/Texture2D.h"

using engine::Color4B;
using engine::Mat4;
using engine::direct::CellGrid;
using engine::direct::FilteredTexture;
using namespace directtest;

namespace {

constexpr int kColumns = 8, kRows = 6, kCellPixels = 32;

// Grid space to the frame: cells of 32 pixels, cell (0, 0) at the frame's top-left corner.
Mat4 clipFromGrid() {
    return frameProjection() * Mat4::translation(0, float(kSide), 0) *
           Mat4::scaling(float(kCellPixels), -float(kCellPixels));
}

// The pixel in the middle of a cell, in the frame's own pixels (y up from the bottom).
Color4B cellPixel(int column, int row) {
    return readPixel(column * kCellPixels + kCellPixels / 2, kSide - row * kCellPixels - kCellPixels / 2);
}

void drawOverWhite(CellGrid& grid) {
    clearTo(Color4B(255, 255, 255, 255));
    grid.draw(clipFromGrid(), 0, {});
}

// Only the rectangle around the cells changed since the last draw goes to GL, gathered from the
// grid's wider rows: a wrong stride or offset would show other cells' colours or lose a change.
TEST(CellGrid, SendsTheRectangleAroundChangedCellsAndDrawsEveryCellItsColour) {
    CellGrid grid(kColumns, kRows);
    ASSERT_TRUE(grid.valid());
    std::vector<Color4B> cells;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) cells.push_back(Color4B(uint8_t(c * 30), uint8_t(r * 40), 0, 255));
    grid.setCells(cells);
    drawOverWhite(grid);
    EXPECT_EQ(grid.lastUploadedBytes(), size_t(kColumns * kRows * 4));

    drawOverWhite(grid);
    EXPECT_EQ(grid.lastUploadedBytes(), 0u);  // nothing changed

    const Color4B blue(0, 0, 255, 255);
    grid.setCell(1, 1, blue);
    grid.setCell(5, 3, blue);
    grid.setCell(kColumns, 0, blue);  // outside: ignored
    grid.setCell(-1, 2, blue);
    drawOverWhite(grid);
    EXPECT_EQ(grid.lastUploadedBytes(), size_t(5 * 3 * 4));  // columns 1-5 of rows 1-3
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const bool changed = (c == 1 && r == 1) || (c == 5 && r == 3);
            const Color4B expected = changed ? blue : cells[size_t(r * kColumns + c)];
            SCOPED_TRACE(testing::Message() << "cell " << c << ", " << r);
            EXPECT_COLOR(cellPixel(c, r), expected.r, expected.g, expected.b, 255);
        }
    }

    grid.setCell(kColumns - 1, kRows - 1, Color4B(0, 0, 0, 0));  // transparent: the white shows
    drawOverWhite(grid);
    EXPECT_EQ(grid.lastUploadedBytes(), 4u);
    EXPECT_COLOR(cellPixel(kColumns - 1, kRows - 1), 255, 255, 255, 255);
    EXPECT_COLOR(cellPixel(5, 3), 0, 0, 255, 255);
    engine::AutoreleasePool::instance().drain();  // the grid's programs, made on first use
}

// A copy drawn again for another scale holds what a copy made for that scale holds, in the
// texture it had: a checkerboard of single texels, sharp at its own size, grey from its levels.
TEST(FilteredTexture, RefilteredItHoldsWhatOneMadeForTheNewScaleHolds) {
    engine::RefPtr<engine::Texture2D> checker(engine::Texture2D::createWithImage(testing_support::makeImage(
        16, 16, [](int x, int y) { return (x + y) % 2 ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 255); })));
    ASSERT_TRUE(checker);
    checker->generateMipmap();
    // The copy as the pattern of one white cell of 64 x 64 pixels: a pixel a texel of the copy.
    CellGrid cell(1, 1);
    ASSERT_TRUE(cell.valid());
    cell.setCell(0, 0, Color4B(255, 255, 255, 255));
    auto pixelsOf = [&](const FilteredTexture& copy) {
        clearTo(Color4B(0, 0, 0, 255));
        engine::direct::CellGridLook look;
        look.mix = engine::direct::CellMix::Modulate;
        cell.draw(frameProjection() * Mat4::scaling(64, 64), copy.texture(), look);
        std::vector<Color4B> pixels;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) pixels.push_back(readPixel(x, y));
        return pixels;
    };
    FilteredTexture sharp(checker->name(), 16, 16, 1), grey(checker->name(), 16, 16, 8);
    ASSERT_TRUE(sharp.valid());
    ASSERT_TRUE(grey.valid());
    const std::vector<Color4B> sharpPixels = pixelsOf(sharp), greyPixels = pixelsOf(grey);
    EXPECT_NE(sharpPixels, greyPixels);

    const unsigned texture = sharp.texture();
    sharp.refilter(8);
    EXPECT_TRUE(sharp.valid());
    EXPECT_EQ(sharp.texture(), texture);
    EXPECT_EQ(pixelsOf(sharp), greyPixels);
    sharp.refilter(1);
    EXPECT_EQ(pixelsOf(sharp), sharpPixels);
    engine::AutoreleasePool::instance().drain();
}

}  // namespace
