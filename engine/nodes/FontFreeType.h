#pragma once
// A TrueType/OpenType face at one pixel size, rasterised with FreeType.
//
//   auto font = FontFreeType::createFromFile("fonts/DejaVuSans.ttf", 24.0f);
//   GlyphBitmap g;
//   if (font && font->renderGlyph(U'A', g)) { ... g.coverage holds g.width x g.height bytes ... }
//
// Sizes are in pixels and may be fractional. Metrics are in pixels with y pointing up from the
// baseline: the ascender is positive, the descender negative, a glyph's bearingY is the height of
// its top row above the baseline. A code point the face does not have is drawn as U+FFFD when
// the face has that, else as the face's missing-glyph box.
//
// Each object owns its FreeType library instance and the font bytes, so objects are independent
// (the font tool and the engine thread can each hold their own). Not thread-safe in itself.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct GlyphBitmap {
    int width = 0, height = 0;     // bitmap size in pixels (0 for blanks such as the space)
    float bearingX = 0;            // pen position to the bitmap's left column
    float bearingY = 0;            // baseline to the bitmap's top row (up is positive)
    float advance = 0;             // pen advance
    std::vector<uint8_t> coverage; // width x height bytes, rows top to bottom, 255 = fully inside
};

class FontFreeType {
public:
    static constexpr float kMaxPixelSize = 1024.0f;
    // Bitmaps larger than this on a side are refused (a broken face, or an absurd size).
    static constexpr int kMaxGlyphSide = 2048;

    // Null when the bytes are not a face FreeType can read, or the size is not in (0, 1024].
    static std::unique_ptr<FontFreeType> createFromMemory(std::vector<uint8_t> data, float pixelSize);
    // Reads the file through FileUtils (asset search paths).
    static std::unique_ptr<FontFreeType> createFromFile(const std::string& fontFile, float pixelSize);

    ~FontFreeType();
    FontFreeType(const FontFreeType&) = delete;
    FontFreeType& operator=(const FontFreeType&) = delete;

    float pixelSize() const { return pixelSize_; }
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }
    // Baseline-to-baseline distance the face asks for.
    float lineHeight() const { return lineHeight_; }
    std::string familyName() const;

    // True when the face maps the code point to a glyph of its own.
    bool hasGlyph(char32_t code) const;
    // Renders the glyph as 8-bit coverage with its metrics. False only when FreeType fails.
    bool renderGlyph(char32_t code, GlyphBitmap& out) const;
    // Metrics alone (no bitmap kept), for measuring.
    bool glyphMetrics(char32_t code, GlyphBitmap& out) const;
    // Extra horizontal advance between two characters in pixels (0 without kerning data).
    float kerning(char32_t left, char32_t right) const;

private:
    FontFreeType() = default;
    bool init(std::vector<uint8_t> data, float pixelSize);
    unsigned glyphIndex(char32_t code) const;
    bool loadGlyph(char32_t code, bool render, GlyphBitmap& out) const;

    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
    std::vector<uint8_t> data_;  // FreeType reads the face from these bytes while it lives
    float pixelSize_ = 0;
    float ascender_ = 0, descender_ = 0, lineHeight_ = 0;
    unsigned replacementIndex_ = 0;
};

}  // namespace engine
