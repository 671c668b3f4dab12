/*
 * Opens one scalable face from font bytes in memory at a fixed pixel size and turns code points
 * into metrics, 8-bit coverage bitmaps and kerning distances. The create functions hand out an
 * object only after init() has succeeded, and the other methods rely on that. Rendering and
 * measuring share loadGlyph(), which copies its results out because FreeType reuses the face's
 * glyph slot on the next load.
 */
#include "engine/nodes/FontFreeType.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>

#include "engine/storage/FileUtils.h"

namespace engine {

namespace {
FT_Library lib(void* p) { return static_cast<FT_Library>(p); }
FT_Face face(void* p) { return static_cast<FT_Face>(p); }
// FreeType's 26.6 fixed-point values count 64ths of a pixel: 1184 becomes 18.5.
constexpr float k26_6 = 1.0f / 64.0f;
}  // namespace

std::unique_ptr<FontFreeType> FontFreeType::createFromMemory(std::vector<uint8_t> data, float pixelSize) {
    std::unique_ptr<FontFreeType> font(new FontFreeType());
    // On failure the half-built object is destroyed here, and its destructor releases whatever
    // init() had already opened.
    if (!font->init(std::move(data), pixelSize)) return nullptr;
    return font;
}

std::unique_ptr<FontFreeType> FontFreeType::createFromFile(const std::string& fontFile, float pixelSize) {
    std::vector<uint8_t> data = FileUtils::getInstance()->getDataFromFile(fontFile);
    if (data.empty()) return nullptr;
    return createFromMemory(std::move(data), pixelSize);
}

FontFreeType::~FontFreeType() {
    // The face must go first: FT_Done_FreeType also destroys the library's remaining faces, which
    // would leave this handle dangling.
    if (face_) FT_Done_Face(face(face_));
    if (library_) FT_Done_FreeType(lib(library_));
}

bool FontFreeType::init(std::vector<uint8_t> data, float pixelSize) {
    if (data.empty() || !(pixelSize > 0.0f) || pixelSize > kMaxPixelSize) return false;
    // FreeType reads from this buffer without copying it, so data_ must stay unchanged for as long
    // as the face is open.
    data_ = std::move(data);
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    library_ = library;
    FT_Face f = nullptr;
    if (FT_New_Memory_Face(library, data_.data(), static_cast<FT_Long>(data_.size()), 0, &f) != 0) return false;
    face_ = f;
    if (!FT_IS_SCALABLE(f)) return false;
    // Selecting the Unicode map lets code points be passed to FT_Get_Char_Index as they are.
    if (FT_Select_Charmap(f, FT_ENCODING_UNICODE) != 0) return false;
    // 26.6 character size at 72 dpi: one point is one pixel, so fractional pixel sizes work.
    if (FT_Set_Char_Size(f, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64.0f)), 72, 72) != 0) return false;
    pixelSize_ = pixelSize;
    ascender_ = f->size->metrics.ascender * k26_6;
    descender_ = f->size->metrics.descender * k26_6;
    lineHeight_ = f->size->metrics.height * k26_6;
    // The descender is normally negative, so subtracting adds the part below the baseline: 15 and
    // -4 give 19.
    if (lineHeight_ <= 0) lineHeight_ = ascender_ - descender_;
    if (lineHeight_ <= 0) lineHeight_ = pixelSize;
    // Becomes 0 when the face lacks this character, and index 0 is the font's own missing-glyph
    // shape.
    replacementIndex_ = FT_Get_Char_Index(f, 0xFFFD);
    return true;
}

std::string FontFreeType::familyName() const {
    const FT_Face f = face(face_);
    return f && f->family_name ? std::string(f->family_name) : std::string();
}

unsigned FontFreeType::glyphIndex(char32_t code) const {
    unsigned index = FT_Get_Char_Index(face(face_), code);
    return index != 0 ? index : replacementIndex_;
}

// Asks the face directly, because glyphIndex() would hide a missing character behind the
// replacement.
bool FontFreeType::hasGlyph(char32_t code) const { return FT_Get_Char_Index(face(face_), code) != 0; }

bool FontFreeType::loadGlyph(char32_t code, bool render, GlyphBitmap& out) const {
    // Clears a reused bitmap first, so a failed load leaves no data from the previous glyph.
    out = GlyphBitmap();
    FT_Face f = face(face_);
    // Light hinting keeps the outlines' shapes and aligns them vertically only: crisp at small
    // sizes without distorting advances.
    FT_Int32 flags = FT_LOAD_TARGET_LIGHT | (render ? FT_LOAD_RENDER : 0);
    if (FT_Load_Glyph(f, glyphIndex(code), flags) != 0) return false;
    FT_GlyphSlot slot = f->glyph;
    out.advance = slot->advance.x * k26_6;
    // Without rendering, the bearings come from the outline and may be fractional, while rendered
    // ones are whole pixels. The size is rounded up to cover the outline.
    if (!render) {
        out.bearingX = slot->metrics.horiBearingX * k26_6;
        out.bearingY = slot->metrics.horiBearingY * k26_6;
        out.width = static_cast<int>(std::ceil(slot->metrics.width * k26_6));
        out.height = static_cast<int>(std::ceil(slot->metrics.height * k26_6));
        return true;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    // The pixel mode matters only when there are pixels; an empty bitmap, as for a space, passes
    // and still reports its advance.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.width != 0 && bitmap.rows != 0) return false;
    // Checked before the sizes are converted to int and used to allocate the coverage.
    if (bitmap.width > unsigned(kMaxGlyphSide) || bitmap.rows > unsigned(kMaxGlyphSide)) return false;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.bearingX = static_cast<float>(slot->bitmap_left);
    out.bearingY = static_cast<float>(slot->bitmap_top);
    if (out.width == 0 || out.height == 0) {
        out.width = out.height = 0;
        return true;
    }
    out.coverage.resize(size_t(out.width) * size_t(out.height));
    const int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
    // Rows are copied one by one because the pitch can exceed the width, while coverage is packed
    // without gaps.
    for (int row = 0; row < out.height; ++row) {
        // A negative pitch means the rows are stored bottom-up.
        const unsigned char* src = bitmap.pitch >= 0
                                       ? bitmap.buffer + size_t(row) * size_t(bitmap.pitch)
                                       : bitmap.buffer + size_t(out.height - 1 - row) * size_t(-bitmap.pitch);
        uint8_t* dst = out.coverage.data() + size_t(row) * size_t(out.width);
        if (levels == 255) {
            std::memcpy(dst, src, size_t(out.width));
        } else {
            // Stretches fewer grey levels to the full range: with 17 levels, 8 becomes 8 * 255 /
            // 16 = 127.
            for (int x = 0; x < out.width; ++x) dst[x] = uint8_t(src[x] * 255 / levels);
        }
    }
    return true;
}

bool FontFreeType::renderGlyph(char32_t code, GlyphBitmap& out) const { return loadGlyph(code, true, out); }

bool FontFreeType::glyphMetrics(char32_t code, GlyphBitmap& out) const { return loadGlyph(code, false, out); }

// Returns the pen adjustment in pixels, negative when the pair moves closer: -64 gives -1. A face
// without kerning data, or a failed lookup, gives 0.
float FontFreeType::kerning(char32_t left, char32_t right) const {
    FT_Face f = face(face_);
    if (!FT_HAS_KERNING(f)) return 0;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(f, glyphIndex(left), glyphIndex(right), FT_KERNING_DEFAULT, &delta) != 0) return 0;
    return delta.x * k26_6;
}

}  // namespace engine
