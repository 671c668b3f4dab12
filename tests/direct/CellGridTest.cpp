#include <gtest/gtest.h>

#include "DirectTestSupport.h"
#include "engine/base/Ref.h"
#include "engine/direct/CellGrid.h"

using engine::Color4B;
using engine::Mat4;
using engine::direct::CellGrid;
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

}  // namespace
