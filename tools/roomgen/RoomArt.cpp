/*
 * Draws the pictures of a room game in code: walls, furniture, plants, framed pictures and some
 * interface panels. The object functions paint shapes onto a Canvas from back to front, so the
 * order of the calls decides what covers what, and variants in other colours share a helper.
 * selectorOf, previewOf and shadowOf work instead on the pixels of a finished image and derive a
 * highlight, a thumbnail and a shadow from it. The functions share only constants, so they can be
 * called in any order.
 */
#include "RoomArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "Canvas.h"

namespace roomart {

using art::Canvas;
using art::Colour;
using art::grey;
using art::hex;
using art::mix;
using art::withAlpha;

namespace {

// The room is drawn at the game's design size: the wall image covers the whole screen.
constexpr int kWallWidth = 720;
constexpr int kWallHeight = 1280;
// Rows of the wall image where the floor begins (the floor is the lower part of the screen).
constexpr int kFloorTop = 780;

// The highlight colour of both selectorOf and frameSelector. Its channels are fractions of 1,
// which selectorOf scales to bytes.
const Colour kRim = hex(0xFFC629);

// Expects four bytes per pixel, row by row from the top, so rgba must hold width * height * 4
// bytes. The callers store colours that are not multiplied by alpha.
engine::Image fromPixels(const std::vector<uint8_t>& rgba, int width, int height) {
    engine::Image image;
    image.initWithRawData(rgba.data(), rgba.size(), width, height, engine::Image::Format::RGBA8);
    return image;
}

// A wall above a wooden floor with a skirting board; stripes of the wall's two colours.
engine::Image wall(Colour paint, Colour stripe, Colour floor, Colour seam) {
    Canvas c(kWallWidth, kWallHeight, 1);
    c.shade([=](float x, float y) {
        if (y < kFloorTop) return int(x / 48) % 2 == 0 ? paint : stripe;
        // Planks: rows of 64 pixels, each row's joints shifted, darker at the seams.
        const int row = int((y - kFloorTop) / 64);
        // Joints come every 300 pixels. A row with remainder 1 has them at 150 and 450, while
        // remainders 0 and 2 put them at 0, 300 and 600.
        const float along = x + float(row % 3) * 150.0f;
        const bool seamLine = std::fmod(y - kFloorTop, 64.0f) < 3 || std::fmod(along, 300.0f) < 3;
        const float shade = 0.08f * float(row % 2);
        return seamLine ? seam : mix(floor, grey(0), shade);
    });
    // The skirting board is painted over the lowest 26 rows of the wall, and its bottom 4 rows are
    // then greyed to set it off from the floor.
    c.rect(0, kFloorTop - 26, kWallWidth, kFloorTop, hex(0xFFFFFF));
    c.rect(0, kFloorTop - 4, kWallWidth, kFloorTop, grey(0.8f));
    return c.toImage(true);
}

// A sofa: back, seat, two arms, two cushions and legs with transparent gaps between them.
engine::Image sofa(Colour body, Colour cushion, Colour leg) {
    Canvas c(420, 240);
    const Colour dark = mix(body, grey(0), 0.2f);
    // The back goes first so that the seat covers its lower part; the arms then cover the seat's
    // ends, and the cushions lie on top.
    c.roundRect(48, 12, 372, 130, 30, dark);
    c.roundRect(20, 100, 400, 200, 24, body);
    c.roundRect(10, 70, 78, 206, 26, dark);
    c.roundRect(342, 70, 410, 206, 26, dark);
    c.roundRect(84, 112, 206, 168, 18, cushion);
    c.roundRect(214, 112, 336, 168, 18, cushion);
    // The legs start at 200, inside the arms that end at 206, so no gap shows between them.
    c.rect(44, 200, 62, 230, leg);
    c.rect(358, 200, 376, 230, leg);
    return c.toImage(true);
}

// Call this after the plant is drawn, so that the pot hides the foot of the stems. The pot narrows
// to 72 percent: a half width of 50 at the top is 36 at the bottom, and the rim sticks out 6 on
// each side.
void plantPot(Canvas& c, float cx, float top, float bottom, float half) {
    c.polygon({{cx - half, top}, {cx + half, top}, {cx + half * 0.72f, bottom}, {cx - half * 0.72f, bottom}},
              hex(0xC8693D));
    c.rect(cx - half - 6, top, cx + half + 6, top + 16, hex(0xB25A31));
}

// Runs the callback on the finished frame with its white mat. Nothing here clips the drawing, so
// the callback has to stay within 26 .. 214 across and 26 .. 164 down.
engine::Image pictureFrame(Colour wood, const std::function<void(Canvas&)>& picture) {
    Canvas c(240, 190);
    c.roundRect(10, 10, 230, 180, 8, wood);
    c.rect(26, 26, 214, 164, hex(0xFFFFFF));
    picture(c);
    return c.toImage(true);
}

}  // namespace

// Each result pixel compares its own alpha with the highest alpha within kGrow pixels; what the
// neighbours have more becomes the rim. The result has the size of tex, so an object closer than
// kGrow to the image's edge has its rim cut off there.
engine::Image selectorOf(const engine::Image& tex) {
    const int w = tex.width(), h = tex.height();
    std::vector<uint8_t> alpha(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) alpha[size_t(y) * size_t(w) + size_t(x)] = tex.pixelAt(x, y).a;
    // Grow the silhouette by kGrow pixels (a disc), in two passes of a square kernel limited to the
    // disc: fine for the few object images the tool draws.
    std::vector<uint8_t> out(size_t(w) * size_t(h) * 4, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int grown = 0;
            // Stops early at 255, since no neighbour can raise the maximum further.
            for (int dy = -kGrow; dy <= kGrow && grown < 255; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= h) continue;
                for (int dx = -kGrow; dx <= kGrow; ++dx) {
                    const int xx = x + dx;
                    if (xx < 0 || xx >= w || dx * dx + dy * dy > kGrow * kGrow) continue;
                    grown = std::max(grown, int(alpha[size_t(yy) * size_t(w) + size_t(xx)]));
                }
            }
            const int own = alpha[size_t(y) * size_t(w) + size_t(x)];
            uint8_t* p = &out[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // Inside: translucent white; the grown band: the rim colour.
            const float inside = float(own) / 255.0f;
            // Deep inside an opaque object own and grown are both 255: no band, and white at alpha
            // 0.45. Just outside, own is 0 and grown 255, which gives the solid rim colour. A soft
            // edge pixel of 128 mixes both, with an alpha of about 0.72.
            const float band = float(grown - own > 0 ? grown - own : 0) / 255.0f;
            const float a = std::min(1.0f, inside * 0.45f + band);
            // Leaves the pixel transparent and also keeps the division below from being 0 / 0.
            if (a <= 0) continue;
            const float rimShare = band / (band + inside * 0.45f);
            p[0] = uint8_t(std::lround(255 * (1 - rimShare) + kRim.r * 255 * rimShare));
            p[1] = uint8_t(std::lround(255 * (1 - rimShare) + kRim.g * 255 * rimShare));
            p[2] = uint8_t(std::lround(255 * (1 - rimShare) + kRim.b * 255 * rimShare));
            p[3] = uint8_t(std::lround(a * 255));
        }
    }
    return fromPixels(out, w, h);
}

// Fits the object into a square card with a margin of at least 12 pixels, keeping its proportions.
// The size must be above 24 and tex must not be empty, or there is no usable scale.
engine::Image previewOf(const engine::Image& tex, int size) {
    Canvas card(size, size);
    card.roundRect(2, 2, float(size - 2), float(size - 2), 16, hex(0xFFF8EC));
    engine::Image base = card.toImage(true);
    std::vector<uint8_t> px(base.data(), base.data() + base.dataSize());
    const int inner = size - 24;
    // The tighter side decides. A 240 x 480 image at size 144 has 120 pixels of room, so the scale
    // is 0.25 and the object becomes 60 x 120, placed at 42, 12.
    const float scale = std::min(float(inner) / float(tex.width()), float(inner) / float(tex.height()));
    const int w = std::max(1, int(float(tex.width()) * scale)), h = std::max(1, int(float(tex.height()) * scale));
    const int ox = (size - w) / 2, oy = (size - h) / 2;
    // Box-filtered downscale of the object, painted over the card.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // At least one source pixel is read even when a small image is enlarged and both ends
            // fall on the same pixel.
            const int x0 = int(float(x) / scale), x1 = std::max(x0 + 1, int(float(x + 1) / scale));
            const int y0 = int(float(y) / scale), y1 = std::max(y0 + 1, int(float(y + 1) / scale));
            float r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const engine::Color4B s = tex.pixelAt(sx, sy);
                    const float sa = s.a / 255.0f;
                    r += s.r * sa, g += s.g * sa, b += s.b * sa, a += sa, n += 1;
                }
            }
            if (a <= 0) continue;
            const float alpha = a / n;
            uint8_t* p = &px[(size_t(oy + y) * size_t(size) + size_t(ox + x)) * 4];
            for (int k = 0; k < 3; ++k) {
                // Dividing by the summed alpha undoes the weighting and gives the object's own
                // colour, which is then blended by the mean coverage.
                const float src = (k == 0 ? r : k == 1 ? g : b) / a;
                // This blend takes the card to be opaque. That holds because the margin keeps the
                // object clear of the card's rounded corners.
                p[k] = uint8_t(std::lround(src * alpha + p[k] * (1 - alpha)));
            }
            p[3] = uint8_t(std::lround(255 * (alpha + p[3] / 255.0f * (1 - alpha))));
        }
    }
    return fromPixels(px, size, size);
}

// Keeps the shape and size of tex, with black at 30 percent of its alpha: the colour bytes stay 0
// from the start, and 255 becomes 76.
engine::Image shadowOf(const engine::Image& tex) {
    std::vector<uint8_t> px(size_t(tex.width()) * size_t(tex.height()) * 4, 0);
    for (int y = 0; y < tex.height(); ++y) {
        for (int x = 0; x < tex.width(); ++x) {
            px[(size_t(y) * size_t(tex.width()) + size_t(x)) * 4 + 3] = uint8_t(tex.pixelAt(x, y).a * 0.3f);
        }
    }
    return fromPixels(px, tex.width(), tex.height());
}

// Four bands of 12 pixels with nothing painted inside them. The side bands run only between the
// top and bottom ones, so no corner is painted twice.
engine::Image frameSelector(int width, int height) {
    Canvas c(width, height, 1);
    const float band = 12;
    c.rect(0, 0, float(width), band, kRim);
    c.rect(0, float(height) - band, float(width), float(height), kRim);
    c.rect(0, band, band, float(height) - band, kRim);
    c.rect(float(width) - band, band, float(width), float(height) - band, kRim);
    return c.toImage(true);
}

// The shadow is painted first and reaches 6 pixels below the white panel, so it shows mostly along
// the bottom. The white is left visible as a 10 pixel edge around the cream.
engine::Image popUpPanel() {
    Canvas c(700, 220);
    c.roundRect(4, 10, 696, 218, 32, withAlpha(grey(0), 0.2f));
    c.roundRect(2, 2, 698, 212, 32, hex(0xFFFFFF));
    c.roundRect(12, 12, 688, 202, 24, hex(0xFFF3DD));
    return c.toImage(true);
}

// The inner white shape is inset by 5 pixels on each side, which leaves the yellow as a border.
engine::Image rowFrame() {
    Canvas c(150, 150);
    c.roundRect(1, 1, 149, 149, 20, hex(0xFFC629));
    c.roundRect(6, 6, 144, 144, 16, hex(0xFFFFFF));
    return c.toImage(true);
}

engine::Image wallCream() { return wall(hex(0xF6E7C8), hex(0xF1DDB6), hex(0xB9855A), hex(0x8E6240)); }
engine::Image wallMint() { return wall(hex(0xCFEBDD), hex(0xBFE3D0), hex(0xA88F76), hex(0x7D6955)); }

// Rings come from painting ever smaller ellipses over each other, so the largest has to go first.
engine::Image rugRound() {
    Canvas c(460, 180);
    c.ellipse(230, 90, 214, 76, 0, hex(0x7C4DFF));
    c.ellipse(230, 90, 176, 56, 0, hex(0xB39DFF));
    c.ellipse(230, 90, 120, 34, 0, hex(0xFFE082));
    return c.toImage(true);
}

engine::Image rugStripe() {
    Canvas c(480, 170);
    c.fill(
        14, 14, 466, 156, [](float x, float y) { return x >= 14 && x < 466 && y >= 14 && y < 156; },
        [](float x, float) { return int((x - 14) / 38) % 2 == 0 ? hex(0x26A69A) : hex(0xE0F2F1); });
    // Fringes on the short sides.
    for (float y = 20; y < 152; y += 12) {
        c.line(4, y, 14, y, 3, hex(0xE0F2F1));
        c.line(466, y, 476, y, 3, hex(0xE0F2F1));
    }
    return c.toImage(true);
}

engine::Image sofaRed() { return sofa(hex(0xE53935), hex(0xFF8A80), hex(0x5D4037)); }
engine::Image sofaBlue() { return sofa(hex(0x1E88E5), hex(0x90CAF9), hex(0x37474F)); }

engine::Image lampFloor() {
    Canvas c(180, 440);
    c.polygon({{50, 16}, {130, 16}, {164, 126}, {16, 126}}, hex(0xFFE0B2));
    c.rect(84, 126, 96, 404, hex(0x616161));
    // The foot spans 396 to 424 and is painted last, so it covers the lower end of the pole at
    // 404.
    c.ellipse(90, 410, 56, 14, 0, hex(0x424242));
    return c.toImage(true);
}

engine::Image lampArc() {
    // A stand on the left, an arm bending over to a shade on the right: the lower right of the
    // image is empty.
    Canvas c(280, 440);
    c.ellipse(56, 414, 44, 14, 0, hex(0x37474F));
    c.line(56, 410, 56, 120, 10, hex(0x546E7A));
    // A quarter circle of radius 100 around 156, 120, drawn as 12 short lines. It starts at 56,
    // 120, where the stand ends, and finishes at 156, 20, where the next line takes over.
    for (int i = 0; i < 12; ++i) {
        const float a0 = float(i) / 12 * 1.5708f, a1 = float(i + 1) / 12 * 1.5708f;
        c.line(156 - 100 * std::cos(a0), 120 - 100 * std::sin(a0), 156 - 100 * std::cos(a1),
               120 - 100 * std::sin(a1), 10, hex(0x546E7A));
    }
    c.line(156, 20, 220, 40, 10, hex(0x546E7A));
    c.fill(
        170, 40, 270, 120, [](float x, float y) { return y >= 44 && std::hypot(x - 220, y - 96) <= 52 && y <= 96; },
        [](float, float) { return hex(0xFFCA28); });
    return c.toImage(true);
}

engine::Image lampTable() {
    Canvas c(160, 220);
    c.polygon({{46, 16}, {114, 16}, {144, 100}, {16, 100}}, hex(0xF8BBD0));
    c.rect(74, 100, 86, 180, hex(0x8D6E63));
    c.roundRect(36, 176, 124, 204, 10, hex(0x6D4C41));
    return c.toImage(true);
}

engine::Image plantFern() {
    // Leaves fanned out from the top of the pot.
    Canvas c(240, 290);
    for (int i = 0; i < 7; ++i) {
        // Degrees from upright, -60 to 60 in steps of 20. The leaf's centre lies 56 from the pivot
        // and its half length is 58, so the inner ends meet at the top of the pot. The ellipse is
        // turned by angle - 90 because it lies flat when not turned.
        const float angle = -60.0f + float(i) * 20.0f;
        const float rad = angle * 3.14159265f / 180.0f;
        c.ellipse(120 + 56 * std::sin(rad), 200 - 56 * std::cos(rad), 58, 15, angle - 90,
                  hex(i % 2 ? 0x43A047 : 0x66BB6A));
    }
    plantPot(c, 120, 196, 280, 50);
    return c.toImage(true);
}

engine::Image plantCactus() {
    Canvas c(170, 300);
    c.roundRect(62, 40, 108, 220, 22, hex(0x558B2F));
    c.roundRect(20, 100, 50, 170, 14, hex(0x689F38));
    // Joins the left arm to the trunk by overlapping both: the arm ends at 50 and the trunk begins
    // at 62.
    c.rect(40, 150, 70, 168, hex(0x689F38));
    c.roundRect(120, 70, 150, 140, 14, hex(0x689F38));
    c.rect(100, 122, 130, 140, hex(0x689F38));
    c.circle(85, 40, 12, hex(0xF06292));
    plantPot(c, 85, 212, 290, 46);
    return c.toImage(true);
}

engine::Image frameSun() {
    return pictureFrame(hex(0x8D6E63), [](Canvas& c) {
        c.rect(26, 26, 214, 164, hex(0x81D4FA));
        c.circle(160, 70, 24, hex(0xFFEB3B));
        // The hill is the top of an ellipse around 80, 170 that is larger than the mat; the
        // rectangle given to fill ends at the mat's edges.
        c.fill(
            26, 110, 214, 164, [](float x, float y) { return std::hypot((x - 80) / 110, (y - 170) / 60) <= 1; },
            [](float, float) { return hex(0x7CB342); });
    });
}

engine::Image frameSea() {
    return pictureFrame(hex(0x263238), [](Canvas& c) {
        c.rect(26, 26, 214, 100, hex(0xFFE0B2));
        c.rect(26, 100, 214, 164, hex(0x0288D1));
        c.polygon({{90, 96}, {120, 40}, {122, 96}}, hex(0xFFFFFF));
        // The hull reaches from 96 to 104, across the horizon at 100, and is painted after the sea
        // so that the boat sits in the water.
        c.rect(80, 96, 140, 104, hex(0x5D4037));
    });
}

}  // namespace roomart
