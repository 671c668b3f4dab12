#pragma once
// A grid of square cells drawn as one quad: every cell one colour, showing a pattern texture once
// and mixed with it as a sprite or a Canvas rectangle would be (CellMix). It looks like one
// pattern-textured square per cell but costs the pixels it covers, not the cells it holds: a
// picture of a million tiles is one quad and one texel per cell.
//
//   engine::direct::CellGrid grid(columns, rows);          // needs the GL context
//   grid.setCell(column, row, engine::Color4B(...));       // premultiplied; (0, 0, 0, 0) shows nothing
//   grid.draw(clipFromGrid, pattern.textureId, {alpha});   // into the current frame buffer
//
// Grid space: x runs right and y down from the top-left corner of cell (0, 0), one unit a cell, so
// cell (c, r) is the square (c, r) to (c + 1, r + 1); clipFromGrid places it (a capture's frame,
// the host's video viewport). The pattern's v runs down the cell (v = 0 at its top edge), as on a
// sprite or a Canvas rectangle drawn from its bottom-left corner.
//
// Every pixel reads its cell and the pattern at its place in the cell, so the grid is sharp at
// any viewport. Because the pattern's coordinate jumps from 1 to 0 at every cell edge, a pattern
// with mipmaps would be read at its smallest level along the edges: give it one without
// (an ImageQuad's texture, or a FilteredTexture made for the scale drawn at).
//
// Cells are kept on the CPU too; the rectangle around the changed ones goes to GL at the next draw
// (a cell that changed alone is 4 bytes). Needs the GL context and
// a fragment stage with high precision (the cell coordinates reach the grid's side) for valid();
// an invalid grid draws nothing.
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/direct/FrameBuffer.h"

namespace engine {
namespace direct {

// How a cell's colour c and the pattern's texel t make a pixel, after c is multiplied by cellTint:
//   MixToWhite  mix(c, white, t.r), times t.a when patternAlphaMultiplies: a Canvas rectangle under
//               its pattern, or a sprite of the picture scenes' paper-mix program
//   Modulate    c x t: a sprite of the engine's standard texture-times-colour program
// then the whole pixel times alpha.
enum class CellMix { MixToWhite, Modulate };
struct CellGridLook {
    float alpha = 1;                      // the whole grid's opacity
    CellMix mix = CellMix::MixToWhite;
    bool patternAlphaMultiplies = false;  // MixToWhite: times the pattern's alpha too
    Color4F cellTint = Color4F(1, 1, 1, 1);  // premultiplied, like a batch's tint
};

class CellGrid {
public:
    CellGrid(int columns, int rows);
    ~CellGrid();
    CellGrid(const CellGrid&) = delete;
    CellGrid& operator=(const CellGrid&) = delete;

    bool valid() const { return texture_ != 0; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    // A cell's premultiplied colour; cells outside the grid are ignored (read as transparent).
    void setCell(int column, int row, Color4B colour);
    Color4B cell(int column, int row) const;
    // Every cell, row 0 first, columns x rows of them (a list of another size is ignored).
    void setCells(const std::vector<Color4B>& colours);

    // Draws the grid over the current frame buffer, blended premultiplied. `pattern` is a GL
    // texture name (0: a pattern of black, the cells' own colours).
    void draw(const Mat4& clipFromGrid, unsigned pattern, const CellGridLook& look);

    // Bytes of cell data the last draw sent to GL.
    size_t lastUploadedBytes() const { return uploadedBytes_; }
    // The context that held the texture is gone: forget its names without deleting them.
    void forgetGLObjects() { texture_ = blackPattern_ = 0; }

private:
    void upload();

    int columns_ = 0, rows_ = 0;
    std::vector<Color4B> cells_;
    std::vector<Color4B> scratch_;
    // The cells to send: columns [left, right) of rows [top, bottom); empty when left >= right.
    int dirtyLeft_ = 0, dirtyRight_ = 0, dirtyTop_ = 0, dirtyBottom_ = 0;
    unsigned texture_ = 0;
    unsigned blackPattern_ = 0;
    size_t uploadedBytes_ = 0;
};

// A copy of a texture as it looks drawn at `texelsPerPixel` texels a pixel: the mipmap levels that
// drawing would blend, fixed into one plain texture with no mipmaps of its own, four times as
// dense as the original so that its bilinear reading follows the blend between texels too (at one
// texel a pixel and below, the texture itself). A CellGrid shows a mipmapped pattern at a fixed
// scale through it, so its cell edges look like its insides.
class FilteredTexture {
public:
    FilteredTexture(unsigned texture, int width, int height, float texelsPerPixel);
    FilteredTexture(const FilteredTexture&) = delete;
    FilteredTexture& operator=(const FilteredTexture&) = delete;

    // The copy drawn again as the same texture looks at another scale, into the texture it has
    // (a batch zoomed while drawn as a grid makes no GL objects for it).
    void refilter(float texelsPerPixel);

    bool valid() const { return frame_.valid() && drawn_; }
    unsigned texture() const { return frame_.texture(); }
    void forgetGLObjects() { frame_.forgetGLObjects(); }

private:
    void fill(float texelsPerPixel);

    FrameBuffer frame_;
    unsigned source_ = 0;
    int sourceWidth_ = 0;
    bool drawn_ = false;
};

}  // namespace direct
}  // namespace engine
