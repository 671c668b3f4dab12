// The find mission's images: card backs, circle stencils and rings, panels, buttons and marks of
// the layouts "findscene", "find_tapgo" and "findfinish", and the pictures of a find set (each
// set picture's uncoloured image and the intro's collage, JPEG files drawn from the set's tile
// picture files).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "Assets.h"
#include "Canvas.h"
#include "Palette.h"
#include "Shapes.h"
#include "engine/storage/FileUtils.h"

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace art {

namespace {

const Colour kPurple = hex(0x7E57C2);
const Colour kPurpleLight = hex(0x9575CD);
const Colour kGreen = hex(0x43B05C);
const Colour kGreenLight = hex(0x66C97D);
const Colour kCream = hex(0xFFF6E5);
const Colour kNight = hex(0x2E2A4F);

// A question mark of height h centred on (cx, cy).
void questionMark(Canvas& c, float cx, float cy, float h, Colour colour) {
    const float w = h * 0.11f;
    const float r = h * 0.24f, top = cy - h * 0.5f + r;
    c.fill(
        cx - r - w, top - r - w, cx + r + w, top + r + w,
        [=](float x, float y) {
            const float d = std::hypot(x - cx, y - top);
            return d >= r - w && d <= r + w && (y < top || x > cx);
        },
        [=](float, float) { return colour; });
    c.line(cx + r * 0.7f, top + r * 0.7f, cx, top + r * 1.5f, 2 * w, colour);
    c.line(cx, top + r * 1.5f, cx, cy + h * 0.2f, 2 * w, colour);
    c.circle(cx, cy + h * 0.42f, w * 1.2f, colour);
}

engine::Image cardBack() {
    // A purple card with a light border and a big question mark.
    Canvas c(200, 200);
    c.roundRect(2, 2, 198, 198, 22, kWhite);
    c.roundRect(10, 10, 190, 190, 16, kPurple);
    c.fill(
        10, 10, 190, 190, [](float x, float y) { return roundRectDistance(x, y, 10, 10, 190, 190, 16) < 0 && x + y < 200; },
        [](float, float) { return withAlpha(kPurpleLight, 0.6f); });
    questionMark(c, 100, 100, 110, withAlpha(kWhite, 0.92f));
    return c.toImage(true);
}

engine::Image whiteDisc(int side) {
    // Three pixels inside the square: the rings drawn over the thumbnails reach one pixel from its
    // edge, and the stencil lets through every pixel of alpha above 0, so the disc's soft rim must
    // end under the ring's opaque band.
    Canvas c(side, side);
    c.circle(side / 2.0f, side / 2.0f, side / 2.0f - 3, kWhite);
    return c.toImage(true);
}

engine::Image thumbStencil() { return whiteDisc(120); }
engine::Image resultStencil() { return whiteDisc(240); }

engine::Image thumbRing() {
    Canvas c(120, 120);
    c.ring(60, 60, 53, 59, kWhite);
    c.ring(60, 60, 50, 53, withAlpha(kPurple, 0.8f));
    return c.toImage(true);
}

engine::Image resultRing() {
    Canvas c(240, 240);
    c.ring(120, 120, 108, 119, kYellow);
    c.ring(120, 120, 104, 108, withAlpha(hex(0xF0A800), 0.9f));
    return c.toImage(true);
}

engine::Image background() {
    // A soft evening gradient; the form stretches it over the screen.
    Canvas c(90, 160, 2);
    c.shade([](float, float y) { return mix(hex(0x8FD3C8), hex(0xFBE7C6), clamp01(y / 160)); });
    return c.toImage(false);
}

// A nine-slice panel: a cream rounded box with a soft shadow (the layouts stretch its middle).
engine::Image panel() { return shadowedPanel(28, kCream, 0.18f); }

engine::Image bar() {
    Canvas c(96, 96);
    c.roundRect(1, 1, 95, 95, 30, withAlpha(kNight, 0.45f));
    return c.toImage(true);
}

engine::Image clockPanel() {
    Canvas c(300, 80);
    c.roundRect(2, 2, 298, 78, 38, kNight);
    c.circle(42, 40, 24, kWhite);
    c.circle(42, 40, 19, kNight);
    c.line(42, 40, 42, 27, 4, kWhite);
    c.line(42, 40, 52, 45, 4, kWhite);
    return c.toImage(true);
}

engine::Image button() { return pillButton(280, kGreen, hex(0x2E7D46), kGreenLight); }

engine::Image closeButton() { return crossedDisc(72, withAlpha(kNight, 0.75f), 24, 7); }

engine::Image foundMark() {
    Canvas c(44, 44);
    c.circle(22, 22, 21, kGreen);
    c.line(12, 23, 19, 30, 5, kWhite);
    c.line(19, 30, 32, 15, 5, kWhite);
    return c.toImage(true);
}

engine::Image openMark() {
    Canvas c(44, 44);
    c.circle(22, 22, 21, grey(0.6f));
    questionMark(c, 22, 22, 28, kWhite);
    return c.toImage(true);
}

engine::Image pictureFrame() {
    Canvas c(320, 320);
    c.roundRect(0, 0, 320, 320, 18, hex(0xC9A46B));
    c.roundRect(8, 8, 312, 312, 12, kCream);
    return c.toImage(true);
}

engine::Image starRibbon() {
    // The found banner: a ribbon with three stars.
    Canvas c(260, 120);
    c.polygon({{10, 60}, {50, 50}, {50, 110}, {10, 118}, {28, 88}}, hex(0xC62828));
    c.polygon({{250, 60}, {210, 50}, {210, 110}, {250, 118}, {232, 88}}, hex(0xC62828));
    c.roundRect(40, 48, 220, 104, 10, kRed);
    c.star(130, 40, 38, 16, 5, 0, kYellow);
    c.star(78, 58, 22, 9, 5, -15, kYellow);
    c.star(182, 58, 22, 9, 5, 15, kYellow);
    return c.toImage(true);
}

engine::Image crossMark() { return crossedDisc(90, kRed, 28, 11); }

engine::Image cloud() {
    // A grey rain cloud.
    Canvas c(120, 90);
    const Colour g = grey(0.7f);
    c.circle(40, 42, 24, g);
    c.circle(68, 34, 28, g);
    c.circle(90, 48, 20, g);
    c.roundRect(20, 44, 106, 66, 11, g);
    for (int i = 0; i < 3; ++i) c.line(40.0f + 22 * i, 72, 34.0f + 22 * i, 86, 4, hex(0x64B5F6));
    return c.toImage(true);
}

engine::Image hourglass() {
    Canvas c(70, 100);
    const Colour wood = hex(0x8D6E63), sand = hex(0xF2C14E);
    c.roundRect(4, 2, 66, 12, 4, wood);
    c.roundRect(4, 88, 66, 98, 4, wood);
    c.polygon({{12, 12}, {58, 12}, {38, 50}, {58, 88}, {12, 88}, {32, 50}}, withAlpha(hex(0xB3E5FC), 0.9f));
    c.polygon({{20, 24}, {50, 24}, {35, 46}}, sand);
    c.polygon({{35, 62}, {52, 86}, {18, 86}}, sand);
    return c.toImage(true);
}

const std::vector<Drawing> kFindImages = {
    {"LumenUIImage/findSBack.png", cardBack},
    {"LumenUIImage/finds_whiteCircle.png", thumbStencil},
    {"LumenUIImage/find_circle.png", thumbRing},
    {"LumenUIImage/findfinish_circelradius.png", resultStencil},
    {"LumenUIImage/findfinish_stroke.png", resultRing},
    {"LumenUIImage/find_bg.png", background},
    {"LumenUIImage/find_panel.png", panel},
    {"LumenUIImage/find_bar.png", bar},
    {"LumenUIImage/find_clock.png", clockPanel},
    {"LumenUIImage/find_button.png", button},
    {"LumenUIImage/find_close.png", closeButton},
    {"LumenUIImage/find_found.png", foundMark},
    {"LumenUIImage/find_open.png", openMark},
    {"LumenUIImage/find_frame.png", pictureFrame},
    {"LumenUIImage/find_star.png", starRibbon},
    {"LumenUIImage/find_cross.png", crossMark},
    {"LumenUIImage/find_cloud.png", cloud},
    {"LumenUIImage/find_hourglass.png", hourglass},
};

// ---- the pictures of a find set --------------------------------------------------------------

// The cells and colours of a tile picture file: the marker line, rows of colour numbers, the
// second marker line and "#RRGGBBAA k" colour lines.
struct TileGrid {
    std::vector<std::vector<int>> rows;
    std::vector<Colour> colours;  // index = colour number; 0 unused
};

bool readTileGrid(const std::string& path, TileGrid* grid) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    int markers = 0;
    while (std::getline(in, line)) {
        if (line.compare(0, 4, "line") == 0) {
            ++markers;
            continue;
        }
        std::istringstream words(line);
        if (markers == 1) {
            std::vector<int> row;
            for (int n; words >> n;) row.push_back(n);
            if (!row.empty()) grid->rows.push_back(row);
        } else if (markers == 2 && !line.empty() && line[0] == '#') {
            std::string hexText;
            int number = 0;
            words >> hexText >> number;
            if (hexText.size() < 7 || number <= 0 || number > 64) continue;
            const unsigned rgb = static_cast<unsigned>(std::strtoul(hexText.substr(1, 6).c_str(), nullptr, 16));
            if (grid->colours.size() <= size_t(number)) grid->colours.resize(size_t(number) + 1);
            grid->colours[size_t(number)] = hex(rgb);
        }
    }
    return !grid->rows.empty();
}

// The picture as the player meets it, uncoloured: every tile a grey after the lightness of its
// colour, on white, with a grid a shade darker than the tile.
engine::Image uncoloured(const TileGrid& grid, int side) {
    Canvas c(side, side, 2);
    c.clear(kWhite);
    size_t columns = 0;
    for (const auto& row : grid.rows) columns = std::max(columns, row.size());
    const float cell = static_cast<float>(side) / static_cast<float>(std::max(columns, grid.rows.size()));
    for (size_t r = 0; r < grid.rows.size(); ++r) {
        for (size_t k = 0; k < grid.rows[r].size(); ++k) {
            const int n = grid.rows[r][k];
            if (n <= 0 || size_t(n) >= grid.colours.size()) continue;
            const Colour colour = grid.colours[size_t(n)];
            const float light = 0.299f * colour.r + 0.587f * colour.g + 0.114f * colour.b;
            const float x = k * cell, y = r * cell;
            const float level = 0.42f + 0.5f * light;
            c.rect(x, y, x + cell, y + cell, grey(level - 0.16f));
            c.rect(x + 1, y + 1, x + cell - 1, y + cell - 1, grey(level));
        }
    }
    return c.toImage(false);
}

bool saveJpeg(const engine::Image& image, const std::string& path) {
    if (image.empty() || image.hasAlpha()) return false;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t stride = static_cast<size_t>(image.width()) * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(image.data() + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(out) == 0;
}

// Copies `tile` into the collage at (x, y).
void paste(engine::Image& collage, const engine::Image& tile, int x, int y) {
    const int w = collage.width();
    for (int row = 0; row < tile.height(); ++row)
        std::copy_n(tile.data() + size_t(row) * tile.width() * 3, size_t(tile.width()) * 3,
                    collage.data() + (size_t(y + row) * w + size_t(x)) * 3);
}

}  // namespace

const std::vector<Drawing>& findImages() { return kFindImages; }

bool writeFindSet(const std::string& sourceDir, const std::vector<std::string>& keys, const std::string& outDir) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->createDirectory(outDir)) {
        std::fprintf(stderr, "imagegen: cannot create %s\n", outDir.c_str());
        return false;
    }
    constexpr int kSide = 240, kThumb = 112, kGap = 8, kCollage = 3 * kThumb + 4 * kGap;
    Canvas backdrop(kCollage, kCollage, 1);
    backdrop.clear(hex(0xDCEFD8));
    engine::Image collage = backdrop.toImage(false);
    for (size_t i = 0; i < keys.size(); ++i) {
        TileGrid grid;
        if (!readTileGrid(sourceDir + "/" + keys[i] + ".txt", &grid)) {
            std::fprintf(stderr, "imagegen: no tile picture %s/%s.txt\n", sourceDir.c_str(), keys[i].c_str());
            return false;
        }
        if (!saveJpeg(uncoloured(grid, kSide), outDir + "/" + keys[i] + ".jpg")) {
            std::fprintf(stderr, "imagegen: cannot write %s/%s.jpg\n", outDir.c_str(), keys[i].c_str());
            return false;
        }
        if (i < 9) {
            const int x = kGap + int(i % 3) * (kThumb + kGap), y = kGap + int(i / 3) * (kThumb + kGap);
            paste(collage, uncoloured(grid, kThumb), x, y);
        }
    }
    if (!saveJpeg(collage, outDir + "/intro.jpg")) {
        std::fprintf(stderr, "imagegen: cannot write %s/intro.jpg\n", outDir.c_str());
        return false;
    }
    return true;
}

}  // namespace art
