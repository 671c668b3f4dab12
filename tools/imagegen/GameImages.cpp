// The game's own images. Tiles are 64 x 64 pixels (drawn at twice that on a 128-unit pitch).
//
// Paper textures are grey: the coloured-tile program shows the tile's colour where the red channel
// is dark and white where it is bright, so each texture is a dark ground with light marks. All but
// "def_" are drawn on a wrapping canvas and repeat seamlessly from one tile to the next.
#include <cmath>

#include "Assets.h"
#include "Canvas.h"

namespace art {

namespace {

constexpr int kTile = 64;
constexpr float kGround = 0.04f;  // the dark ground of the paper textures

Canvas paper() {
    Canvas c(kTile, kTile, 4, true);
    c.clear(grey(kGround));
    return c;
}

engine::Image tileNormal() {
    // A white face with a soft grey rim and rounded corners: tinted grey per tile, a grid of them
    // reads as separate tiles.
    Canvas c(kTile, kTile, 4);
    const float x0 = 0.75f, y0 = 0.75f, x1 = kTile - 0.75f, y1 = kTile - 0.75f, radius = 8;
    c.fill(
        x0, y0, x1, y1, [=](float x, float y) { return roundRectDistance(x, y, x0, y0, x1, y1, radius) <= 0; },
        [=](float x, float y) {
            float inside = -roundRectDistance(x, y, x0, y0, x1, y1, radius);
            return grey(0.74f + 0.26f * smoothstep(0.0f, 6.0f, inside));
        });
    return c.toImage(true);
}

engine::Image tilePressed() {
    Canvas c(kTile, kTile, 1);
    c.clear(grey(1));
    return c.toImage(true);
}

engine::Image texDefault() {
    // A plain tile with a bevel: lit along the top and left edges, shaded along the others.
    Canvas c(kTile, kTile, 4);
    const float bevel = 5, flat = 0.07f;
    c.shade([=](float x, float y) {
        float lit = std::fmin(x, y), dark = std::fmin(kTile - x, kTile - y);
        float edge = std::fmin(lit, dark);
        if (edge >= bevel) return grey(flat);
        float t = edge / bevel;
        return grey(lit <= dark ? flat + 0.28f * (1 - t) : flat * t);
    });
    return c.toImage(false);
}

engine::Image texWood() {
    // Rings across the tile, bent by smooth noise, with fine streaks along the grain.
    Canvas c = paper();
    c.shade([](float x, float y) {
        float bend = periodicNoise(x / 16, y / 16, 4, 4, 11);
        float ring = 0.5f + 0.5f * std::sin(kTau * (4 * y / kTile + 0.9f * bend + 0.12f * std::sin(kTau * x / kTile)));
        float streak = periodicNoise(x / 16, y / 2, 4, 32, 12);
        float v = kGround + 0.46f * smoothstep(0.80f, 0.97f, ring) + 0.10f * smoothstep(0.60f, 0.90f, streak);
        return grey(v);
    });
    return c.toImage(false);
}

engine::Image texOrangeCandy() {
    // Diagonal candy stripes: a broad light band and a thin one every 16 pixels.
    Canvas c = paper();
    c.shade([](float x, float y) {
        float t = std::fmod(x + y, 16.0f);
        if (t < 5) return grey(0.58f);
        if (t >= 9 && t < 10.5f) return grey(0.26f);
        return grey(kGround);
    });
    return c.toImage(false);
}

engine::Image texFlower() {
    // A five-petal flower in the middle and a bud split over the four corners, whole where
    // four tiles meet.
    Canvas c = paper();
    for (int i = 0; i < 5; ++i) {
        float angle = kTau * float(i) / 5;
        float px = 32 + 10.5f * std::sin(angle), py = 32 - 10.5f * std::cos(angle);
        c.ellipse(px, py, 6.5f, 9.5f, 72.0f * float(i), grey(0.55f));
    }
    c.circle(32, 32, 5.5f, grey(0.88f));
    c.circle(0, 0, 4.5f, grey(0.32f));
    return c.toImage(false);
}

engine::Image texGreenCandy() {
    // Staggered candy dots, the large ones with a glint.
    Canvas c = paper();
    const float big[2][2] = {{16, 16}, {48, 48}};
    const float small[2][2] = {{48, 16}, {16, 48}};
    for (const auto& p : big) {
        c.circle(p[0], p[1], 8.5f, grey(0.52f));
        c.circle(p[0] - 3, p[1] - 3, 2.6f, grey(0.9f));
    }
    for (const auto& p : small) c.circle(p[0], p[1], 4.5f, grey(0.34f));
    return c.toImage(false);
}

engine::Image texStar() {
    Canvas c = paper();
    c.star(32, 33.5f, 21, 8.6f, 5, 0, grey(0.62f));
    c.star(0, 0, 5.5f, 1.6f, 4, 0, grey(0.42f));
    return c.toImage(false);
}

engine::Image texGold() {
    // Four-point sparkles of several sizes with bright cores, over a dust of fine glitter.
    Canvas c = paper();
    for (int i = 0; i < 28; ++i) {
        float x = random01(unsigned(i), 21) * kTile;
        float y = random01(unsigned(i), 22) * kTile;
        c.circle(x, y, 0.8f, grey(0.3f));
    }
    const float sparkles[][3] = {{14, 12, 10}, {45, 22, 7}, {26, 46, 8.5f}, {55, 54, 5}, {6, 34, 4}, {38, 5, 3.5f}};
    for (const auto& s : sparkles) {
        c.star(s[0], s[1], s[2], s[2] * 0.22f, 4, 0, grey(0.72f));
        c.circle(s[0], s[1], s[2] * 0.3f, grey(0.95f));
    }
    return c.toImage(false);
}

engine::Image texKnit() {
    // Knit stitches, four by four: every 16 x 16 cell holds a V of two slanted oval legs.
    Canvas c = paper();
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float cx = 16.0f * float(col) + 8, cy = 16.0f * float(row) + 8;
            c.ellipse(cx - 3.4f, cy, 2.5f, 7.2f, -28, grey(0.44f));
            c.ellipse(cx + 3.4f, cy, 2.5f, 7.2f, 28, grey(0.44f));
        }
    }
    return c.toImage(false);
}

engine::Image texHeart() {
    Canvas c = paper();
    c.polygon(heartPoints(32, 33, 40), grey(0.56f));
    c.ellipse(22, 24, 3.2f, 4.6f, 40, grey(0.85f));
    return c.toImage(false);
}

engine::Image dotDefault() {
    // A round bead: dark (the dot's colour) with a soft glint, transparent and white outside.
    Canvas c(kTile, kTile, 4);
    const float cx = 32, cy = 32, radius = 27;
    c.fill(
        cx - radius, cy - radius, cx + radius, cy + radius,
        [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; },
        [=](float x, float y) {
            float d = std::sqrt((x - 23) * (x - 23) + (y - 22) * (y - 22));
            float rim = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / radius;
            return grey(0.03f + 0.55f * (1 - smoothstep(0.0f, 10.0f, d)) + 0.08f * smoothstep(0.85f, 1.0f, rim));
        });
    return c.toImage(true, grey(1));
}

engine::Image dotBackground() {
    // An empty cell of the dot grid: a light face with a faint ring where a bead goes and a thin
    // grey edge, so a grid of them reads as a board. Opaque: the timelapse mixes its grid from
    // black to white by the red channel, so the light face shows white and the marks grey.
    Canvas c(kTile, kTile, 4);
    c.clear(grey(0.97f));
    const float cx = 32, cy = 32;
    c.fill(
        0, 0, kTile, kTile,
        [=](float x, float y) {
            const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
            return d >= 24 && d <= 26.5f;
        },
        [](float, float) { return grey(0.86f); });
    c.shade([](float x, float y) {
        const float edge = std::fmin(std::fmin(x, y), std::fmin(kTile - x, kTile - y));
        return edge < 1 ? grey(0.80f) : Colour{0, 0, 0, 0};
    });
    return c.toImage(false);
}

// ---- previews: the texture over a sample colour, 2 x 2 tiles on a rounded swatch ----

Colour sampleRed(const engine::Image& texture, float u, float v) {
    // Bilinear, wrapping: the previews show how the texture repeats.
    const int w = texture.width(), h = texture.height();
    float fx = u - 0.5f, fy = v - 0.5f;
    float x0f = std::floor(fx), y0f = std::floor(fy);
    float tx = fx - x0f, ty = fy - y0f;
    auto red = [&](int x, int y) {
        x = ((x % w) + w) % w;
        y = ((y % h) + h) % h;
        return float(texture.pixelAt(x, y).r) / 255.0f;
    };
    int x0 = int(x0f), y0 = int(y0f);
    float top = red(x0, y0) + (red(x0 + 1, y0) - red(x0, y0)) * tx;
    float bottom = red(x0, y0 + 1) + (red(x0 + 1, y0 + 1) - red(x0, y0 + 1)) * tx;
    return grey(top + (bottom - top) * ty);
}

engine::Image preview(engine::Image (*drawTexture)(), unsigned colour) {
    const engine::Image texture = drawTexture();
    const Colour base = hex(colour), rim = mix(base, grey(0), 0.35f), white = grey(1);
    Canvas c(96, 96, 4);
    c.roundRect(1, 1, 95, 95, 16, rim);
    const float x0 = 4, y0 = 4, x1 = 92, y1 = 92;
    const float scale = float(texture.width()) / ((x1 - x0) / 2);
    c.fill(
        x0, y0, x1, y1, [=](float x, float y) { return roundRectDistance(x, y, x0, y0, x1, y1, 13) <= 0; },
        [&](float x, float y) { return mix(base, white, sampleRed(texture, (x - x0) * scale, (y - y0) * scale).r); });
    return c.toImage(true);
}

engine::Image previewDefault() { return preview(texDefault, 0x4A90D9); }
engine::Image previewWood() { return preview(texWood, 0xB9733A); }
engine::Image previewOrangeCandy() { return preview(texOrangeCandy, 0xF08A24); }
engine::Image previewFlower() { return preview(texFlower, 0xE85A9B); }
engine::Image previewGreenCandy() { return preview(texGreenCandy, 0x4CB050); }
engine::Image previewStar() { return preview(texStar, 0x7E57C2); }
engine::Image previewGold() { return preview(texGold, 0xC9961A); }
engine::Image previewKnit() { return preview(texKnit, 0x26A69A); }
engine::Image previewHeart() { return preview(texHeart, 0xE53950); }
// The dot HUD lists the default texture with the beads the dots are drawn with.
engine::Image previewDotDefault() { return preview(dotDefault, 0xE53950); }

// ---- logo: a mosaic of numbered-picture tiles and a rainbow brush stroke on a white badge ----

const unsigned kRainbow[] = {0xE53950, 0xF08A24, 0xF5C518, 0x4CB050, 0x26A69A, 0x4A90D9, 0x7E57C2, 0xE85A9B};

Colour rainbow(float t) {
    const int n = int(sizeof(kRainbow) / sizeof(kRainbow[0]));
    float f = clamp01(t) * float(n - 1);
    int i = int(std::floor(f));
    if (i >= n - 1) return hex(kRainbow[n - 1]);
    return mix(hex(kRainbow[i]), hex(kRainbow[i + 1]), f - float(i));
}

// The timelapse shows the logo in image pixels from the frame's bottom-left corner over its last
// frames: the image is the 512 x 512 frame, the badge in its middle on a transparent ground.
engine::Image logo() {
    constexpr int kFrame = 512;
    constexpr float k = 1.5f;  // the 256 x 96 badge drawn at 384 x 144
    const float ox = (kFrame - 256 * k) / 2, oy = (kFrame - 96 * k) / 2;
    auto X = [&](float x) { return ox + x * k; };
    auto Y = [&](float y) { return oy + y * k; };
    Canvas c(kFrame, kFrame, 4);
    const Colour ink = hex(0x2E3A59);
    c.roundRect(X(2), Y(2), X(254), Y(94), 26 * k, withAlpha(ink, 0.18f));  // soft shadow
    c.roundRect(X(1), Y(0), X(253), Y(92), 26 * k, ink);
    c.roundRect(X(4.5f), Y(3.5f), X(249.5f), Y(88.5f), 23 * k, grey(1));

    // 3 x 3 tiles; the middle one carries a white heart.
    const unsigned tiles[9] = {0xE53950, 0xF08A24, 0xF5C518, 0xE85A9B, 0xE53950, 0x4CB050, 0x7E57C2, 0x4A90D9, 0x26A69A};
    for (int i = 0; i < 9; ++i) {
        float x = 16 + 24.0f * float(i % 3), y = 10 + 24.0f * float(i / 3);
        c.roundRect(X(x), Y(y), X(x + 21), Y(y + 21), 5 * k, hex(tiles[i]));
    }
    c.polygon(heartPoints(X(50.5f), Y(44.5f), 14 * k), grey(1));

    // The stroke: a wave of overlapping discs running through the rainbow.
    const float sx0 = 104, sx1 = 204;
    for (int i = 0; i <= 200; ++i) {
        float t = float(i) / 200;
        float x = sx0 + (sx1 - sx0) * t;
        float y = 50 + 13 * std::sin(kTau * t);
        c.circle(X(x), Y(y), (8.5f - 2.5f * t) * k, rainbow(t));
    }
    // The brush that paints it: tip, ferrule and handle, slanting up to the right.
    c.polygon({{X(202), Y(51)}, {X(213), Y(37)}, {X(220), Y(44)}}, rainbow(1));
    c.line(X(217), Y(40), X(225), Y(32), 9 * k, hex(0xB0B7C3));
    c.line(X(226), Y(31), X(242), Y(15), 7 * k, hex(0xC0783C));
    c.circle(X(242), Y(15), 3.5f * k, hex(0xC0783C));
    return c.toImage(true);
}

}  // namespace

const std::vector<Drawing>& gameImages() {
    static const std::vector<Drawing> list = {
        {"tile_normal.png", tileNormal},
        {"tile_pressed.png", tilePressed},
        {"tex/def_.png", texDefault},
        {"tex/wood_.png", texWood},
        {"tex/ocandy_.png", texOrangeCandy},
        {"tex/flower_.png", texFlower},
        {"tex/gcandy_.png", texGreenCandy},
        {"tex/star_.png", texStar},
        {"tex/gold_.png", texGold},
        {"tex/nk_.png", texKnit},
        {"tex/heart_.png", texHeart},
        {"tex/def.png", previewDefault},
        {"tex/wood.png", previewWood},
        {"tex/ocandy.png", previewOrangeCandy},
        {"tex/flower.png", previewFlower},
        {"tex/gcandy.png", previewGreenCandy},
        {"tex/star.png", previewStar},
        {"tex/gold.png", previewGold},
        {"tex/nk.png", previewKnit},
        {"tex/heart.png", previewHeart},
        {"tex/dot_def_.png", dotDefault},
        {"tex/dot_def.png", previewDotDefault},
        {"dot_bg.png", dotBackground},
        {"logo.png", logo},
    };
    return list;
}

}  // namespace art
