// fontgen: makes the game's bitmap-font assets from a TrueType font at build time.
//
//   fontgen bmfont <font.ttf> <pixel size> <out.fnt> <page file name>
//       A bitmap font: the text descriptor <out.fnt> and its page image, written beside it under
//       the page file name. Glyphs are ASCII 32-126 and U+FFFD, white with the coverage as alpha,
//       so that a label's colour tints them.
//   fontgen strip <font.ttf> <pixel size> <out.png>
//       The digits 0-9 in one row of equal cells, white on transparent.
//
// Output is deterministic: the same font and arguments give the same bytes. Any failure exits
// with status 1 and a message, so the build stops instead of shipping a broken asset.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/FontFreeType.h"
#include "engine/render/Image.h"
#include "engine/storage/FileUtils.h"

namespace {

struct Canvas {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;  // coverage; the colour is white everywhere

    void resize(int w, int h) {
        width = w;
        height = h;
        alpha.assign(size_t(w) * size_t(h), 0);
    }
    void blit(const engine::GlyphBitmap& g, int x, int y) {
        for (int row = 0; row < g.height; ++row) {
            for (int col = 0; col < g.width; ++col) {
                const int px = x + col, py = y + row;
                if (px < 0 || py < 0 || px >= width || py >= height) continue;
                uint8_t& dst = alpha[size_t(py) * size_t(width) + size_t(px)];
                dst = std::max(dst, g.coverage[size_t(row) * size_t(g.width) + size_t(col)]);
            }
        }
    }
};

// White pixels with the coverage as alpha.
bool writePng(const std::string& path, const Canvas& canvas) {
    std::vector<uint8_t> rgba(size_t(canvas.width) * size_t(canvas.height) * 4, 255);
    for (size_t i = 0; i < canvas.alpha.size(); ++i) rgba[i * 4 + 3] = canvas.alpha[i];
    engine::Image image;
    return image.initWithRawData(rgba.data(), rgba.size(), canvas.width, canvas.height, engine::Image::Format::RGBA8) &&
           image.saveToFile(path, true);
}

bool writeText(const std::string& path, const std::string& text) {
    return engine::FileUtils::getInstance()->writeStringToFile(text, path);
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The font at that pixel size, or null with a message.
std::unique_ptr<engine::FontFreeType> loadFont(const std::string& path, float size) {
    auto font = engine::FontFreeType::createFromFile(path, size);
    if (!font) std::fprintf(stderr, "fontgen: cannot read font %s\n", path.c_str());
    return font;
}

struct Packed {
    char32_t code;
    engine::GlyphBitmap glyph;
    int x = 0, y = 0;
};

// Shelf packing, tallest glyphs first, into a page `width` wide. Returns the height used.
int pack(std::vector<Packed*>& order, int width, int spacing) {
    int x = spacing, y = spacing, shelf = 0;
    for (Packed* p : order) {
        const int w = p->glyph.width, h = p->glyph.height;
        if (w == 0 || h == 0) continue;
        if (x + w + spacing > width) {
            x = spacing;
            y += shelf + spacing;
            shelf = 0;
        }
        p->x = x;
        p->y = y;
        x += w + spacing;
        shelf = std::max(shelf, h);
    }
    return y + shelf + spacing;
}

int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

int makeBMFont(const std::string& fontPath, float size, const std::string& fntPath, const std::string& pageName) {
    auto font = loadFont(fontPath, size);
    if (!font) return 1;
    std::vector<char32_t> codes;
    for (char32_t c = 32; c <= 126; ++c) codes.push_back(c);
    codes.push_back(0xFFFD);

    std::vector<Packed> glyphs;
    for (char32_t c : codes) {
        Packed p;
        p.code = c;
        if (!font->renderGlyph(c, p.glyph)) {
            std::fprintf(stderr, "fontgen: cannot render U+%04X\n", unsigned(c));
            return 1;
        }
        glyphs.push_back(std::move(p));
    }
    std::vector<Packed*> order;
    for (Packed& p : glyphs) order.push_back(&p);
    std::stable_sort(order.begin(), order.end(),
                     [](const Packed* a, const Packed* b) { return a->glyph.height > b->glyph.height; });

    // The narrowest power-of-two page, no taller than it is wide, that holds every glyph.
    const int spacing = 2;
    int width = 64, height = 0;
    while (true) {
        const int used = pack(order, width, spacing);
        if (used <= width || width >= 4096) {
            height = nextPowerOfTwo(used);
            break;
        }
        width *= 2;
    }
    Canvas page;
    page.resize(width, height);
    for (const Packed& p : glyphs) page.blit(p.glyph, p.x, p.y);

    const int base = int(std::ceil(font->ascender()));
    const int lineHeight = int(std::ceil(font->lineHeight()));
    std::string fnt;
    char line[512];
    std::snprintf(line, sizeof line,
                  "info face=\"%s\" size=%d bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                  "padding=0,0,0,0 spacing=%d,%d\n",
                  font->familyName().c_str(), int(std::lround(size)), spacing, spacing);
    fnt += line;
    std::snprintf(line, sizeof line,
                  "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0 alphaChnl=0 redChnl=4 "
                  "greenChnl=4 blueChnl=4\n",
                  lineHeight, base, width, height);
    fnt += line;
    std::snprintf(line, sizeof line, "page id=0 file=\"%s\"\n", pageName.c_str());
    fnt += line;
    std::snprintf(line, sizeof line, "chars count=%zu\n", glyphs.size());
    fnt += line;
    for (const Packed& p : glyphs) {
        const bool blank = p.glyph.width == 0 || p.glyph.height == 0;
        std::snprintf(line, sizeof line,
                      "char id=%u x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
                      unsigned(p.code), blank ? 0 : p.x, blank ? 0 : p.y, p.glyph.width, p.glyph.height,
                      int(std::lround(p.glyph.bearingX)), blank ? 0 : base - int(std::lround(p.glyph.bearingY)),
                      int(std::lround(p.glyph.advance)));
        fnt += line;
    }
    std::string kernings;
    int kerningCount = 0;
    for (char32_t a : codes) {
        for (char32_t b : codes) {
            const int amount = int(std::lround(font->kerning(a, b)));
            if (amount == 0) continue;
            std::snprintf(line, sizeof line, "kerning first=%u second=%u amount=%d\n", unsigned(a), unsigned(b), amount);
            kernings += line;
            ++kerningCount;
        }
    }
    if (kerningCount > 0) {
        std::snprintf(line, sizeof line, "kernings count=%d\n", kerningCount);
        fnt += line;
        fnt += kernings;
    }

    const std::string pagePath = folderOf(fntPath) + pageName;
    if (!writePng(pagePath, page)) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", pagePath.c_str());
        return 1;
    }
    if (!writeText(fntPath, fnt)) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", fntPath.c_str());
        return 1;
    }
    return 0;
}

int makeDigitStrip(const std::string& fontPath, float size, const std::string& pngPath) {
    auto font = loadFont(fontPath, size);
    if (!font) return 1;
    engine::GlyphBitmap digits[10];
    int cell = 0;
    for (int d = 0; d < 10; ++d) {
        if (!font->renderGlyph(char32_t('0' + d), digits[d])) {
            std::fprintf(stderr, "fontgen: cannot render digit %d\n", d);
            return 1;
        }
        cell = std::max(cell, int(std::ceil(digits[d].advance)));
    }
    const int base = int(std::ceil(font->ascender()));
    const int height = int(std::ceil(font->lineHeight()));
    Canvas strip;
    strip.resize(cell * 10, height);
    for (int d = 0; d < 10; ++d) {
        // Each digit centred in its cell by its advance, on the common baseline.
        const int pen = d * cell + int(std::lround((cell - digits[d].advance) * 0.5f));
        strip.blit(digits[d], pen + int(std::lround(digits[d].bearingX)), base - int(std::lround(digits[d].bearingY)));
    }
    if (!writePng(pngPath, strip)) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", pngPath.c_str());
        return 1;
    }
    return 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: fontgen bmfont <font.ttf> <pixel size> <out.fnt> <page file name>\n"
                 "       fontgen strip <font.ttf> <pixel size> <out.png>\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) return usage();
    const std::string mode = argv[1];
    char* end = nullptr;
    const float size = std::strtof(argv[3], &end);
    if (end == argv[3] || *end != '\0' || !(size > 0) || size > engine::FontFreeType::kMaxPixelSize) return usage();
    if (mode == "bmfont" && argc == 6) {
        const std::string page = argv[5];
        if (page.empty() || page.find('/') != std::string::npos) return usage();
        return makeBMFont(argv[2], size, argv[4], page);
    }
    if (mode == "strip" && argc == 5) return makeDigitStrip(argv[2], size, argv[4]);
    return usage();
}
