#include "engine/direct/CellGrid.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/direct/GLObjects.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/GLSupport.h"
#include "engine/render/RenderTypes.h"

namespace engine {
namespace direct {
namespace {

const char* kModulateProgram = "direct.cell-grid.modulate";
const char* kMixToWhiteProgram = "direct.cell-grid.mix-to-white";
const char* kFilteredCopyProgram = "direct.filtered-copy";

const char* kCellGridVertex = R"(
attribute vec4 a_position;
uniform mat4 u_MVPMatrix;
varying highp vec2 v_cell;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_cell = a_position.xy;
}
)";

// The cell under the pixel, then the pattern at the pixel's place in it. Cell coordinates reach
// the grid's side, more than medium precision holds. One program a mix, without branches: a
// fragment program's cost is what a grid drawn over the whole screen pays for every pixel.
const char* kCellGridFragmentHead = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
varying highp vec2 v_cell;
uniform highp vec2 u_cellCount;
#define CELL_PRECISION highp
#else
varying mediump vec2 v_cell;
uniform mediump vec2 u_cellCount;
#define CELL_PRECISION mediump
#endif
uniform sampler2D u_texture;
uniform sampler2D u_pattern;
uniform float u_alpha;
uniform float u_patternAlpha;
uniform vec4 u_cellTint;
void main() {
    CELL_PRECISION vec2 place = floor(v_cell);
    vec4 colour = texture2D(u_texture, (place + 0.5) / u_cellCount) * u_cellTint;
    vec4 texel = texture2D(u_pattern, v_cell - place);
)";

// A place without a tile is transparent black: times the texel it stays so.
const char* kModulateTail = R"(
    gl_FragColor = colour * texel * u_alpha;
}
)";

// Mixed towards white it would not: the cell's coverage masks the result.
const char* kMixToWhiteTail = R"(
    float shown = step(0.5 / 255.0, colour.a);
    gl_FragColor = mix(colour, vec4(1.0), texel.r) * (mix(1.0, texel.a, u_patternAlpha) * u_alpha * shown);
}
)";

const char* kFilteredCopyVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
varying vec2 v_texCoord;
void main() {
    gl_Position = a_position;
    v_texCoord = a_texCoord;
}
)";

// Drawn at one texel a pixel, the level chosen is 0; the bias picks the levels of the scale the
// copy stands for.
const char* kFilteredCopyFragment = R"(
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_bias;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord, u_bias);
}
)";

// The program of that name in the cache, made and added on first use. Names and sources are
// strings made once, so that a frame's draw allocates nothing.
GLProgram* programNamed(const std::string& name, const char* vertex, const char* fragmentHead,
                        const char* fragmentTail = "") {
    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgram* program = cache->getProgram(name);
    if (!program) {
        program = GLProgram::createWithSources(vertex, std::string(fragmentHead) + fragmentTail);
        cache->addProgram(program, name);
    }
    return program->ensureLinked() ? program : nullptr;
}

GLProgram* cellGridProgram(CellMix mix) {
    static const std::string modulate = kModulateProgram, mixToWhite = kMixToWhiteProgram;
    if (mix == CellMix::Modulate) return programNamed(modulate, kCellGridVertex, kCellGridFragmentHead, kModulateTail);
    return programNamed(mixToWhite, kCellGridVertex, kCellGridFragmentHead, kMixToWhiteTail);
}

}  // namespace

// ---- CellGrid -------------------------------------------------------------------------------------

CellGrid::CellGrid(int columns, int rows) {
    if (columns <= 0 || rows <= 0 || !gl::hasCurrentContext()) return;
    const int maxSize = gl::maxTextureSize();
    if (columns > maxSize || rows > maxSize) return;
    if (!cellGridProgram(CellMix::MixToWhite) || !cellGridProgram(CellMix::Modulate)) return;
    columns_ = columns;
    rows_ = rows;
    cells_.assign(size_t(columns) * size_t(rows), Color4B(0, 0, 0, 0));
    texture_ = detail::createTexture(columns, rows, false, detail::Pixels::RGBA, cells_.data());
    const uint8_t black[4] = {0, 0, 0, 255};  // a neutral pattern for MixToWhite
    blackPattern_ = detail::createTexture(1, 1, false, detail::Pixels::RGBA, black);
}

CellGrid::~CellGrid() {
    if (!gl::hasCurrentContext()) return;
    detail::deleteTexture(texture_);
    detail::deleteTexture(blackPattern_);
}

void CellGrid::setCell(int column, int row, Color4B colour) {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return;
    cells_[size_t(row) * size_t(columns_) + size_t(column)] = colour;
    if (dirtyLeft_ >= dirtyRight_) {
        dirtyLeft_ = column;
        dirtyRight_ = column + 1;
        dirtyTop_ = row;
        dirtyBottom_ = row + 1;
        return;
    }
    dirtyLeft_ = std::min(dirtyLeft_, column);
    dirtyRight_ = std::max(dirtyRight_, column + 1);
    dirtyTop_ = std::min(dirtyTop_, row);
    dirtyBottom_ = std::max(dirtyBottom_, row + 1);
}

Color4B CellGrid::cell(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return Color4B(0, 0, 0, 0);
    return cells_[size_t(row) * size_t(columns_) + size_t(column)];
}

void CellGrid::setCells(const std::vector<Color4B>& colours) {
    if (colours.size() != cells_.size() || cells_.empty()) return;
    cells_ = colours;
    dirtyLeft_ = dirtyTop_ = 0;
    dirtyRight_ = columns_;
    dirtyBottom_ = rows_;
}

void CellGrid::upload() {
    uploadedBytes_ = 0;
    if (dirtyLeft_ >= dirtyRight_) return;
    const int width = dirtyRight_ - dirtyLeft_, height = dirtyBottom_ - dirtyTop_;
    const Color4B* pixels = cells_.data() + size_t(dirtyTop_) * size_t(columns_);
    if (width != columns_) {
        // GL ES 2 reads rows tightly packed: the rectangle is gathered first.
        scratch_.resize(size_t(width) * size_t(height));
        for (int r = 0; r < height; ++r)
            std::copy_n(pixels + size_t(r) * size_t(columns_) + size_t(dirtyLeft_), size_t(width),
                        scratch_.begin() + std::ptrdiff_t(size_t(r) * size_t(width)));
        pixels = scratch_.data();
    }
    GLStateCache::instance().bindTexture(0, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, dirtyLeft_, dirtyTop_, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    uploadedBytes_ = size_t(width) * size_t(height) * sizeof(Color4B);
    dirtyLeft_ = dirtyRight_ = 0;
    if (scratch_.capacity() > 65536) std::vector<Color4B>().swap(scratch_);
}

void CellGrid::draw(const Mat4& clipFromGrid, unsigned pattern, const CellGridLook& look) {
    if (!valid() || !gl::hasCurrentContext()) return;
    GLProgram* program = cellGridProgram(look.mix);
    if (!program) return;
    upload();
    GLStateCache& cache = GLStateCache::instance();
    program->use(clipFromGrid, Color4F(1, 1, 1, 1));
    glUniform2f(program->uniformLocation("u_cellCount"), float(columns_), float(rows_));
    glUniform1i(program->uniformLocation("u_texture"), 0);
    glUniform1i(program->uniformLocation("u_pattern"), 1);
    glUniform1f(program->uniformLocation("u_alpha"), look.alpha);
    glUniform1f(program->uniformLocation("u_patternAlpha"), look.patternAlphaMultiplies ? 1.0f : 0.0f);
    glUniform4f(program->uniformLocation("u_cellTint"), look.cellTint.r, look.cellTint.g, look.cellTint.b,
                look.cellTint.a);
    cache.setBlendFunc(BlendFunc::premultiplied());
    cache.bindTexture(0, texture_);
    cache.bindTexture(1, pattern != 0 ? pattern : blackPattern_);
    detail::useClientArrays(1u << kAttribPosition);
    const float w = float(columns_), h = float(rows_);
    const float corners[8] = {0, 0, 0, h, w, 0, w, h};
    glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, corners);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    cache.setEnabledVertexAttribs(0);
    cache.bindTexture(1, 0);
    cache.bindTexture(0, 0);
    cache.useProgram(0);
}

// ---- FilteredTexture --------------------------------------------------------------------------------

namespace {

// The copy holds this many texels per texel of the original (at most kFilteredCopyMaxSide a side):
// read back with bilinear filtering, it then follows the blend of levels it was sampled from closely
// also between the original's texels.
constexpr int kFilteredCopyDensity = 4;
constexpr int kFilteredCopyMaxSide = 512;

int copySide(int side) { return std::max(1, std::min(side * kFilteredCopyDensity, std::max(side, kFilteredCopyMaxSide))); }

}  // namespace

FilteredTexture::FilteredTexture(unsigned texture, int width, int height, float texelsPerPixel)
    : frame_(FrameBufferDef{copySide(width), copySide(height), false, true, false, 0, "FilteredTexture"}),
      source_(texture),
      sourceWidth_(width) {
    fill(texelsPerPixel);
}

void FilteredTexture::refilter(float texelsPerPixel) { fill(texelsPerPixel); }

void FilteredTexture::fill(float texelsPerPixel) {
    drawn_ = false;
    if (!frame_.valid() || source_ == 0 || sourceWidth_ <= 0) return;
    GLProgram* program = programNamed(kFilteredCopyProgram, kFilteredCopyVertex, kFilteredCopyFragment);
    if (!program) return;
    // Drawn at the copy's density the level chosen would be below 0 by log2(density); the bias
    // brings it to the scale the copy stands for (at least level 0).
    const float density = float(frame_.width()) / float(sourceWidth_);
    const float level = texelsPerPixel > 0 && std::isfinite(texelsPerPixel) ? std::log2(texelsPerPixel) : 0.0f;
    const float bias = std::max(0.0f, level) + std::log2(density);
    const FrameBufferBinding bound(frame_);
    GLStateCache& cache = GLStateCache::instance();
    program->use(Mat4(), Color4F(1, 1, 1, 1));
    glUniform1i(program->uniformLocation("u_texture"), 0);
    glUniform1f(program->uniformLocation("u_bias"), bias);
    // The copy replaces the frame buffer's contents: no blending.
    cache.setBlendFunc(BlendFunc::disabled());
    cache.bindTexture(0, source_);
    detail::useClientArrays((1u << kAttribPosition) | (1u << kAttribTexCoord));
    // Frame buffer rows are stored bottom first: v = 0 lands on the copy's first row, as in the
    // original.
    const float corners[8] = {-1, -1, -1, 1, 1, -1, 1, 1};
    const float texCoords[8] = {0, 0, 0, 1, 1, 0, 1, 1};
    glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, corners);
    glVertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    cache.setEnabledVertexAttribs(0);
    cache.bindTexture(0, 0);
    cache.useProgram(0);
    drawn_ = true;
}

}  // namespace direct
}  // namespace engine
