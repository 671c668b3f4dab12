#pragma once
// Font atlases: the glyphs of one font at one size, packed into texture pages, with what text
// layout needs to place them. Labels share atlases through the cache at the bottom.
//
//   FontAtlasTTF     renders glyphs with FreeType on first use and packs them into 8-bit alpha
//                    pages (a shelf packer; a page that is full starts the next one). Pages are
//                    uploaded to their textures only when a label asks for them after a change.
//   FontAtlasBMFont  the pages and letters of a bitmap-font descriptor (.fnt), all known at load.
//
// Units are font pixels; a label scales them to node units. Texture coordinates have v = 0 at a
// page's top row.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/nodes/BMFontConfiguration.h"
#include "engine/nodes/FontFreeType.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct FontLetter {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // rectangle in the page
    float width = 0, height = 0;           // drawn size in font pixels
    float offsetX = 0;                     // pen position to the left edge
    float offsetY = 0;                     // line top to the top edge
    float advance = 0;                     // pen advance
    int page = -1;                         // -1: nothing to draw (blanks)
};

class FontAtlas : public Ref {
public:
    enum class PageFormat : uint8_t { Alpha8, ImageRGBA };

    // Baseline-to-baseline distance, and line top to baseline, in font pixels.
    float lineHeight() const { return lineHeight_; }
    float baseline() const { return baseline_; }
    // The pixel size the atlas was made at.
    float fontSize() const { return fontSize_; }
    PageFormat pageFormat() const { return pageFormat_; }

    // The letter of a code point; null when the font has nothing for it. TTF atlases render and
    // pack the glyph on first use.
    virtual const FontLetter* letter(char32_t code) = 0;
    virtual float kerning(char32_t left, char32_t right) const = 0;
    virtual int pageCount() const = 0;
    // The page's texture, uploaded first when glyphs were added since the last call. Null when
    // the page cannot be made (a missing page image, a page number out of range).
    virtual Texture2D* pageTexture(int page) = 0;

protected:
    FontAtlas() = default;
    ~FontAtlas() override = default;

    float lineHeight_ = 0;
    float baseline_ = 0;
    float fontSize_ = 0;
    PageFormat pageFormat_ = PageFormat::Alpha8;
};

class FontAtlasTTF : public FontAtlas {
public:
    // Spacing kept free around every glyph so that linear sampling never reaches a neighbour.
    static constexpr int kPadding = 1;

    // Autoreleased; null when the font cannot be read or the size is not usable.
    static FontAtlasTTF* create(const std::string& fontFile, float pixelSize);
    static FontAtlasTTF* createWithFont(std::unique_ptr<FontFreeType> font);

    const FontLetter* letter(char32_t code) override;
    float kerning(char32_t left, char32_t right) const override;
    int pageCount() const override { return static_cast<int>(pages_.size()); }
    Texture2D* pageTexture(int page) override;

    int pageSide() const { return pageSide_; }
    // The page's pixels (pageSide x pageSide bytes, rows top to bottom).
    const std::vector<uint8_t>& pagePixels(int page) const { return pages_[size_t(page)].pixels; }
    const FontFreeType& font() const { return *font_; }

protected:
    FontAtlasTTF() = default;
    ~FontAtlasTTF() override;
    bool init(std::unique_ptr<FontFreeType> font);
    template <class T, class... Args>
    friend T* createWithInit(Args&&... args);

private:
    struct Page {
        std::vector<uint8_t> pixels;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
        bool dirty = true;
        RefPtr<Texture2D> texture;
    };
    // Finds room for a w x h rectangle (padding included); false when even a new page cannot hold it.
    bool place(int w, int h, int& page, int& x, int& y);

    std::unique_ptr<FontFreeType> font_;
    std::unordered_map<char32_t, FontLetter> letters_;
    std::unordered_set<char32_t> missing_;  // code points the face fails to render
    std::vector<Page> pages_;
    int pageSide_ = 512;
    GlyphBitmap scratch_;
};

class FontAtlasBMFont : public FontAtlas {
public:
    // Autoreleased; null when the descriptor is missing or malformed, or a page image is missing.
    static FontAtlasBMFont* create(const std::string& fntFile);
    static FontAtlasBMFont* createWithConfiguration(std::unique_ptr<BMFontConfiguration> config);

    const FontLetter* letter(char32_t code) override;
    float kerning(char32_t left, char32_t right) const override;
    int pageCount() const override { return config_->pageCount(); }
    Texture2D* pageTexture(int page) override;

    const BMFontConfiguration& configuration() const { return *config_; }

protected:
    FontAtlasBMFont() = default;
    ~FontAtlasBMFont() override;
    bool init(std::unique_ptr<BMFontConfiguration> config);
    template <class T, class... Args>
    friend T* createWithInit(Args&&... args);

private:
    std::unique_ptr<BMFontConfiguration> config_;
    std::unordered_map<char32_t, FontLetter> letters_;
    std::vector<RefPtr<Texture2D>> textures_;  // loaded on first use
    std::vector<bool> textureTried_;
};

// Atlases by font file and size, kept while the cache lives; labels retain what they use, so
// purging never pulls an atlas from under a label.
namespace FontAtlasCache {
// Null when the font cannot be read. The size is rounded to 1/64 pixel for the key.
FontAtlasTTF* getTTF(const std::string& fontFile, float pixelSize);
FontAtlasBMFont* getBMFont(const std::string& fntFile);
// Drops every atlas that nothing but the cache uses.
void removeUnused();
void purge();
size_t size();
}  // namespace FontAtlasCache

}  // namespace engine
