// Drawings behind the sample tile pictures. Each is drawn several pixels per future cell in flat
// colours without anti-aliasing, so that pic2tile's majority downscale gives every cell one of the
// drawing's own colours.
#include <cmath>

#include "Assets.h"
#include "Canvas.h"

namespace art {

namespace {

engine::Image heart() {
    // 16 x 16 cells at 8 pixels: a red heart with a dark rim and a pink glint.
    Canvas c(128, 128, 1);
    c.polygon(heartPoints(64, 65, 124), hex(0x9E1B3A));
    c.polygon(heartPoints(64, 64, 96), hex(0xE53950));
    c.ellipse(40, 42, 9, 15, 40, hex(0xFFA3B5));
    return c.samplesImage(true);
}

engine::Image house() {
    // 40 x 40 cells at 8 pixels: a cottage with a tree under the sun.
    Canvas c(320, 320, 1);
    c.clear(hex(0x9ED8F5));
    // Sun with rays, a cloud, smoke from the chimney.
    for (int i = 0; i < 8; ++i) {
        float a = kTau * float(i) / 8 + 0.2f;
        c.line(262 + 34 * std::cos(a), 58 + 34 * std::sin(a), 262 + 50 * std::cos(a), 58 + 50 * std::sin(a), 8,
               hex(0xFFA62B));
    }
    c.circle(262, 58, 26, hex(0xFFD23F));
    c.circle(64, 66, 20, grey(1));
    c.circle(92, 52, 27, grey(1));
    c.circle(122, 66, 20, grey(1));
    c.rect(64, 66, 122, 86, grey(1));
    c.circle(203, 78, 8, hex(0xDCE3E8));
    c.circle(212, 58, 10, hex(0xDCE3E8));
    c.circle(226, 36, 12, hex(0xDCE3E8));
    // Ground: meadow, a darker rise at the front and the path to the door.
    c.rect(0, 226, 320, 320, hex(0x7CC957));
    c.ellipse(60, 330, 150, 46, 0, hex(0x58AE3C));
    c.polygon({{150, 250}, {176, 250}, {222, 320}, {112, 320}}, hex(0xE8C78E));
    // The cottage.
    c.rect(190, 92, 212, 140, hex(0x8D8D8D));
    c.rect(184, 86, 218, 98, hex(0x5F5F66));
    c.rect(84, 146, 236, 250, hex(0xF6E7C1));
    c.polygon({{66, 152}, {160, 80}, {254, 152}}, hex(0xC8553D));
    c.line(68, 152, 160, 82, 10, hex(0x8E3B2B));
    c.line(160, 82, 252, 152, 10, hex(0x8E3B2B));
    c.roundRect(144, 186, 182, 250, 8, hex(0x8B5A2B));
    c.circle(173, 220, 4, hex(0xFFD23F));
    for (float x : {98.0f, 196.0f}) {
        c.rect(x, 168, x + 34, 206, grey(1));
        c.rect(x + 4, 172, x + 30, 202, hex(0x5FA8DC));
        c.rect(x + 15, 172, x + 19, 202, grey(1));
        c.rect(x + 4, 185, x + 30, 189, grey(1));
    }
    // A round tree beside it.
    c.rect(266, 196, 282, 262, hex(0x7A4A26));
    c.circle(274, 178, 32, hex(0x3E9A3A));
    c.circle(252, 196, 20, hex(0x3E9A3A));
    c.circle(296, 196, 20, hex(0x3E9A3A));
    c.circle(262, 166, 13, hex(0x66C24F));
    // Flowers in the grass.
    const float flowers[][2] = {{30, 262}, {58, 282}, {22, 300}, {88, 296}, {250, 290}, {284, 304}, {300, 276}};
    for (int i = 0; i < 7; ++i) c.circle(flowers[i][0], flowers[i][1], 7, hex(i % 2 ? 0xFFD23F : 0xF27BA8));
    return c.samplesImage(false);
}

engine::Image landscape() {
    // 100 x 100 cells at 4 pixels: evening sky over mountains, a lake and a pine forest.
    Canvas c(400, 400, 1);
    c.shade([](float, float y) { return mix(hex(0x3B6FB6), hex(0xF9C784), smoothstep(0, 230, y)); });
    c.circle(238, 112, 28, hex(0xFFF1B5));
    c.ellipse(90, 70, 46, 12, 0, hex(0xF6D6D0));
    c.ellipse(130, 82, 34, 9, 0, hex(0xF6D6D0));
    c.ellipse(320, 100, 40, 10, 0, hex(0xF6D6D0));
    // Far range with snow, then a nearer, darker range.
    c.polygon({{0, 230}, {0, 170}, {50, 130}, {95, 175}, {150, 105}, {215, 180}, {262, 150}, {330, 118}, {400, 175},
               {400, 230}},
              hex(0x7A6FA8));
    c.polygon({{150, 105}, {170, 128}, {158, 124}, {146, 134}, {133, 126}}, hex(0xF2F0FA));
    c.polygon({{330, 118}, {354, 139}, {340, 136}, {326, 146}, {312, 134}}, hex(0xF2F0FA));
    c.polygon({{0, 250}, {0, 205}, {60, 172}, {120, 214}, {190, 168}, {260, 220}, {330, 190}, {400, 222}, {400, 250}},
              hex(0x4F5D8C));
    // The lake with the sun's reflection.
    c.shade([](float, float y) {
        if (y < 250 || y >= 330) return Colour{0, 0, 0, 0};
        return mix(hex(0x4C7FB8), hex(0x86B7E0), smoothstep(250, 318, y));
    });
    for (int i = 0; i < 5; ++i) {
        float half = 16 + 5.0f * float(i), y = 256 + 11.0f * float(i);
        c.rect(238 - half, y, 238 + half, y + 4, hex(0xFFE7A3));
    }
    // Pines along the far shore.
    for (int i = 0; i < 17; ++i) {
        float x = 8 + 24.0f * float(i) + 6 * std::sin(float(i) * 2.3f);
        float h = 34 + 14 * std::fabs(std::sin(float(i) * 1.7f));
        float base = 254;
        c.rect(x - 2, base - 6, x + 2, base + 2, hex(0x4A3322));
        for (int k = 0; k < 3; ++k) {
            float top = base - h + float(k) * h * 0.25f, bottom = base - h * 0.55f + float(k) * h * 0.22f;
            float half = 7 + 3.5f * float(k);
            c.polygon({{x, top}, {x + half, bottom}, {x - half, bottom}}, hex(0x24583A));
        }
    }
    // Meadow in front with a path of stones and flowers.
    c.polygon({{0, 400}, {0, 312}, {120, 322}, {240, 314}, {400, 324}, {400, 400}}, hex(0x6DB33F));
    c.ellipse(300, 420, 190, 70, 0, hex(0x4E9A2E));
    for (int i = 0; i < 24; ++i) {
        float x = random01(unsigned(i), 3) * 390 + 5, y = 336 + random01(unsigned(i), 4) * 58;
        c.circle(x, y, 4.5f, hex(i % 3 == 0 ? 0xF5C518 : (i % 3 == 1 ? 0xF27BA8 : 0xFFFFFF)));
    }
    // Two birds.
    c.line(150, 150, 160, 156, 3, hex(0x2E3A59));
    c.line(160, 156, 170, 150, 3, hex(0x2E3A59));
    c.line(186, 134, 194, 139, 3, hex(0x2E3A59));
    c.line(194, 139, 202, 134, 3, hex(0x2E3A59));
    return c.samplesImage(false);
}

engine::Image mandala() {
    // 220 x 220 cells at 4 pixels (2 units, each of 2 x 2 samples): rings of petals, stars and
    // beads on a round ground.
    const float cx = 220, cy = 220;
    Canvas c(440, 440, 2);
    c.circle(cx, cy, 216, hex(0x2E1E4F));
    for (int i = 0; i < 48; ++i) {
        float a = kTau * float(i) / 48;
        c.circle(cx + 205 * std::sin(a), cy - 205 * std::cos(a), 6, hex(0xF5C518));
    }
    for (int i = 0; i < 24; ++i) {
        float a = kTau * float(i) / 24;
        c.ellipse(cx + 178 * std::sin(a), cy - 178 * std::cos(a), 10, 22, 15.0f * float(i),
                  hex(i % 2 ? 0xF5C518 : 0xF28C28));
    }
    c.circle(cx, cy, 152, hex(0x1F8A8A));
    c.circle(cx, cy, 143, hex(0x2E1E4F));
    c.star(cx, cy, 142, 104, 16, 0, hex(0xE85A9B));
    c.star(cx, cy, 122, 92, 16, 11.25f, hex(0xF7A8C8));
    for (int i = 0; i < 16; ++i) {
        float a = kTau * (float(i) + 0.5f) / 16;
        c.ellipse(cx + 104 * std::sin(a), cy - 104 * std::cos(a), 6, 12, 22.5f * (float(i) + 0.5f), hex(0x7E57C2));
    }
    c.circle(cx, cy, 92, hex(0x4A90D9));
    for (int i = 0; i < 12; ++i) {
        float a = kTau * float(i) / 12;
        c.circle(cx + 76 * std::sin(a), cy - 76 * std::cos(a), 10, grey(1));
        c.circle(cx + 76 * std::sin(a), cy - 76 * std::cos(a), 5, hex(0x26A69A));
    }
    c.star(cx, cy, 64, 30, 8, 0, hex(0xF5C518));
    c.star(cx, cy, 44, 24, 8, 22.5f, hex(0xF28C28));
    c.circle(cx, cy, 24, hex(0xE53950));
    c.circle(cx, cy, 10, hex(0xFFF1B5));
    return c.samplesImage(true);
}

}  // namespace

const std::vector<Drawing>& pictureSources() {
    static const std::vector<Drawing> list = {
        {"heart.png", heart},
        {"house.png", house},
        {"landscape.png", landscape},
        {"mandala.png", mandala},
    };
    return list;
}

}  // namespace art
