/*
 * Gives the text tests one renderer, one surface size and a way to turn drawn frames into
 * countable pixels. A global test environment adds the asset search paths before the tests and
 * releases shared objects after them. In between, drawFrame sizes the surface and draws a node,
 * readFrame copies the pixels out, and the lit-pixel helpers scan that copy without touching GL.
 */
#include "TextGL.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Ref.h"
#include "engine/nodes/FontAtlas.h"
#include "engine/storage/FileUtils.h"
#include "support/GLTestSupport.h"

namespace texttest {
namespace {

// A function-local static is built on first call, so it does not depend on the order in which
// source files initialise their globals.
std::unique_ptr<engine::Renderer>& rendererHolder() {
    static std::unique_ptr<engine::Renderer> holder;
    return holder;
}

class TextEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        engine::FileUtils::getInstance()->addSearchPath(TEST_BUILD_ASSETS_DIR);
        engine::FileUtils::getInstance()->addSearchPath(TEST_ASSETS_DIR);
    }
    // Deferred releases run first, then the cached font atlases go, and the renderer goes last, so
    // that it still exists while the others are released.
    void TearDown() override {
        engine::AutoreleasePool::instance().drain();
        engine::FontAtlasCache::purge();
        rendererHolder().reset();
    }
};

const bool registered = [] {
    ::testing::AddGlobalTestEnvironment(new TextEnvironment());
    // The initialiser runs before main, early enough for googletest to see the environment, which
    // it then owns and deletes.
    return true;
}();

// Tests the pixel's centre against a half-open rectangle. Pixel 3 has its centre at 3.5: it is
// inside when x0 is 3.5 and outside when x1 is 3.5, so adjoining rectangles never both count it.
bool inside(int x, int y, float x0, float y0, float x1, float y1) {
    return x + 0.5f >= x0 && x + 0.5f < x1 && y + 0.5f >= y0 && y + 0.5f < y1;
}

// Alpha is ignored, since an opaque black background would otherwise count as lit.
bool lit(engine::Color4B c, int threshold) { return c.r > threshold || c.g > threshold || c.b > threshold; }

}  // namespace

engine::Renderer& renderer() {
    if (!rendererHolder()) rendererHolder() = std::make_unique<engine::Renderer>();
    return *rendererHolder();
}

void drawFrame(engine::Node* node, const engine::Color4F& clear) {
    // The shared test context, resized to this program's surface on first use.
    testing_support::useSurfaceSize(kWidth, kHeight);
    testing_support::drawNodeFrame(renderer(), node, kWidth, kHeight, clear);
}

Frame readFrame() { return Frame{testing_support::readPixels(kWidth, kHeight)}; }

Box litBox(const Frame& frame, int threshold) {
    Box box;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (!lit(frame.at(x, y), threshold)) continue;
            // The box starts inside out, with x0 at kWidth and x1 at -1, so the first lit pixel
            // sets all four limits. With no lit pixel it stays that way, and callers must check
            // empty() first.
            box.x0 = std::min(box.x0, x);
            box.y0 = std::min(box.y0, y);
            box.x1 = std::max(box.x1, x);
            box.y1 = std::max(box.y1, y);
            ++box.count;
        }
    }
    return box;
}

int litInside(const Frame& frame, float x0, float y0, float x1, float y1, int threshold) {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (inside(x, y, x0, y0, x1, y1) && lit(frame.at(x, y), threshold)) ++n;
    return n;
}

int litOutside(const Frame& frame, float x0, float y0, float x1, float y1, int threshold) {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (!inside(x, y, x0, y0, x1, y1) && lit(frame.at(x, y), threshold)) ++n;
    return n;
}

}  // namespace texttest
