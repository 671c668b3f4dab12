// The particle textures of the sample effects (tools/effectgen): white shapes on transparency,
// tinted by each particle's colour, a 4 x 2 clip grid of animation frames and a packed atlas
// holding a spark, a star and four of those frames.
#include <cmath>

#include "Assets.h"
#include "Canvas.h"

namespace art {

namespace {

// A soft round spot: opaque in the middle, fading to nothing at the radius.
void softSpot(Canvas& c, float cx, float cy, float radius, float core) {
    c.fill(
        cx - radius, cy - radius, cx + radius, cy + radius,
        [=](float x, float y) { return std::hypot(x - cx, y - cy) < radius; },
        [=](float x, float y) {
            const float d = std::hypot(x - cx, y - cy) / radius;
            return grey(1, 1.0f - smoothstep(core, 1.0f, d));
        });
}

// Animation frame f of 8: a ring with a dot at the f-th eighth of a turn, clockwise from the top.
void clockFrame(Canvas& c, float x0, float y0, float size, int frame) {
    const float cx = x0 + size / 2, cy = y0 + size / 2;
    const float r = size * 0.36f;
    for (int i = 0; i < 32; ++i) {
        const float a0 = kTau * i / 32, a1 = kTau * (i + 1) / 32;
        c.line(cx + r * std::sin(a0), cy - r * std::cos(a0), cx + r * std::sin(a1), cy - r * std::cos(a1),
               size * 0.06f, grey(1, 0.8f));
    }
    const float a = kTau * frame / 8;
    c.circle(cx + r * std::sin(a), cy - r * std::cos(a), size * 0.14f, grey(1));
}

engine::Image spark() {
    Canvas c(32, 32);
    softSpot(c, 16, 16, 15.5f, 0.2f);
    return c.toImage(true, grey(1, 0));
}

engine::Image star() {
    Canvas c(32, 32);
    c.star(16, 16.5f, 15, 6.5f, 5, 0, grey(1));
    return c.toImage(true, grey(1, 0));
}

engine::Image smoke() {
    // A cloudy puff: a soft disc whose density wobbles with value noise.
    Canvas c(64, 64);
    c.fill(
        0, 0, 64, 64, [](float x, float y) { return std::hypot(x - 32, y - 32) < 31.5f; },
        [](float x, float y) {
            const float d = std::hypot(x - 32, y - 32) / 31.5f;
            const float n = periodicNoise(x / 8, y / 8, 8, 8, 7u);
            return grey(1, (1.0f - smoothstep(0.1f, 1.0f, d)) * (0.55f + 0.45f * n));
        });
    return c.toImage(true, grey(1, 0));
}

engine::Image flipbook() {
    Canvas c(128, 64);
    for (int f = 0; f < 8; ++f) clockFrame(c, (f % 4) * 32.0f, (f / 4) * 32.0f, 32, f);
    return c.toImage(true, grey(1, 0));
}

engine::Image atlas() {
    // Frames in atlas pixels, as the sample file lists them: "spark" (0, 0, 32, 32), "star"
    // (32, 0, 32, 32) and "flip" the four cells of the row at y 64 (frames 0, 2, 4, 6).
    Canvas c(128, 128);
    softSpot(c, 16, 16, 15.5f, 0.2f);
    c.star(48, 16.5f, 15, 6.5f, 5, 0, grey(1));
    for (int i = 0; i < 4; ++i) clockFrame(c, i * 32.0f, 64, 32, i * 2);
    return c.toImage(true, grey(1, 0));
}

}  // namespace

const std::vector<Drawing>& effectImages() {
    static const std::vector<Drawing> drawings = {
        {"effects/spark.png", spark},       {"effects/star.png", star},   {"effects/smoke.png", smoke},
        {"effects/flipbook.png", flipbook}, {"effects/atlas.png", atlas},
    };
    return drawings;
}

}  // namespace art
