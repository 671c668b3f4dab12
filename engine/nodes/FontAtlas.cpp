/*
 * Supplies text layout with glyph rectangles and page textures from two sources: glyphs rendered
 * on demand into pixel pages held in memory, and letters copied once from a bitmap-font
 * descriptor. For rendered fonts letter() packs a glyph and marks its page dirty, and
 * pageTexture() uploads that page later, so letters must be requested before the texture they are
 * drawn from. Bitmap fonts have their letter table filled in init() and load a page image when it
 * is first asked for. A process-wide map shares atlases by resolved path, plus the size for
 * rendered fonts, and holds a reference to each.
 */
#include "engine/nodes/FontAtlas.h"

#include <cmath>
#include <cstring>

#include "engine/core/Director.h"
#include "engine/nodes/TextUtils.h"
#include "engine/render/GLSupport.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"

namespace engine {

// --- TTF ----------------------------------------------------------------------------------------

FontAtlasTTF* FontAtlasTTF::create(const std::string& fontFile, float pixelSize) {
    return createWithFont(FontFreeType::createFromFile(fontFile, pixelSize));
}

FontAtlasTTF* FontAtlasTTF::createWithFont(std::unique_ptr<FontFreeType> font) {
    if (!font) return nullptr;
    return createWithInit<FontAtlasTTF>(std::move(font));
}

FontAtlasTTF::~FontAtlasTTF() = default;

// The font must not be null; createWithFont() turns that case away before it gets here.
bool FontAtlasTTF::init(std::unique_ptr<FontFreeType> font) {
    font_ = std::move(font);
    pageFormat_ = PageFormat::Alpha8;
    fontSize_ = font_->pixelSize();
    lineHeight_ = std::ceil(font_->lineHeight());
    // Rounded up to a whole pixel because rendered glyph bearings are whole too, which makes every
    // offsetY computed in letter() whole.
    baseline_ = std::ceil(font_->ascender());
    // Room for roughly a hundred glyphs per page at the font's size.
    const float size = font_->pixelSize();
    // The upper bounds are inclusive: size 24 gets 256, 24.5 gets 512 and 129 gets 2048. The side
    // must not change once a glyph is packed, since pixel rows and stored texture coordinates are
    // both computed from it.
    pageSide_ = size <= 24 ? 256 : size <= 48 ? 512 : size <= 128 ? 1024 : 2048;
    return true;
}

// Tries only the last page, filling it left to right in shelves from the top; earlier pages are
// not searched again. The x and y returned are those of the glyph itself, already inside its
// padding.
bool FontAtlasTTF::place(int w, int h, int& page, int& x, int& y) {
    const int pw = w + 2 * kPadding, ph = h + 2 * kPadding;
    if (pw > pageSide_ || ph > pageSide_) return false;
    if (!pages_.empty()) {
        Page& p = pages_.back();
        // With side 256 and glyphs of 20 x 30, each cell is 22 x 32: eleven cells reach 242, and
        // the twelfth would end at 264, so it starts a new shelf at y = 32.
        if (p.shelfX + pw > pageSide_) {  // next shelf
            p.shelfY += p.shelfHeight;
            p.shelfX = 0;
            p.shelfHeight = 0;
        }
        if (p.shelfY + ph <= pageSide_) {
            page = static_cast<int>(pages_.size()) - 1;
            x = p.shelfX + kPadding;
            y = p.shelfY + kPadding;
            p.shelfX += pw;
            // Nothing lies below the open shelf yet, so a taller glyph may still deepen it.
            if (ph > p.shelfHeight) p.shelfHeight = ph;
            return true;
        }
    }
    Page fresh;
    // Zero coverage everywhere leaves the padding around glyphs transparent.
    fresh.pixels.assign(size_t(pageSide_) * size_t(pageSide_), 0);
    fresh.shelfX = pw;
    fresh.shelfHeight = ph;
    pages_.push_back(std::move(fresh));
    page = static_cast<int>(pages_.size()) - 1;
    x = kPadding;
    y = kPadding;
    return true;
}

// The returned pointer stays valid while the atlas lives: entries are not erased, and an
// unordered_map does not move its elements when it grows.
const FontLetter* FontAtlasTTF::letter(char32_t code) {
    auto it = letters_.find(code);
    if (it != letters_.end()) return &it->second;
    if (missing_.count(code)) return nullptr;
    // The replacement character itself must skip this branch, or a face without it would recurse
    // endlessly. It goes on to renderGlyph(), which has its own fallback glyph.
    if (code != kReplacementCharacter && !font_->hasGlyph(code)) {
        // One packed copy of the replacement glyph serves every code point the face lacks.
        const FontLetter* replacement = letter(kReplacementCharacter);
        if (!replacement) return nullptr;
        const FontLetter copy = *replacement;
        return &letters_.emplace(code, copy).first->second;
    }
    if (!font_->renderGlyph(code, scratch_)) {
        // Remembered so that later lookups of this code point do not go back to FreeType.
        missing_.insert(code);
        return nullptr;
    }
    FontLetter l;
    l.advance = scratch_.advance;
    l.offsetX = scratch_.bearingX;
    // bearingY counts up from the baseline while offsetY counts down from the line top: baseline
    // 19 and bearingY 14 put the top edge 5 pixels down.
    l.offsetY = baseline_ - scratch_.bearingY;
    int page = -1, x = 0, y = 0;
    // A blank, or a glyph too large for any page, skips this block and is stored with page -1: it
    // still advances the pen but draws nothing.
    if (scratch_.width > 0 && scratch_.height > 0 && place(scratch_.width, scratch_.height, page, x, y)) {
        // Taken only after place() returns, because adding a page can move the others in memory.
        Page& p = pages_[size_t(page)];
        for (int row = 0; row < scratch_.height; ++row) {
            std::memcpy(p.pixels.data() + size_t(y + row) * size_t(pageSide_) + size_t(x),
                        scratch_.coverage.data() + size_t(row) * size_t(scratch_.width), size_t(scratch_.width));
        }
        p.dirty = true;
        const float side = static_cast<float>(pageSide_);
        l.page = page;
        l.width = static_cast<float>(scratch_.width);
        l.height = static_cast<float>(scratch_.height);
        // A glyph 20 wide at x = 1 on a page of side 256 spans u from 1/256 to 21/256.
        l.u0 = x / side;
        l.v0 = y / side;
        l.u1 = (x + scratch_.width) / side;
        l.v1 = (y + scratch_.height) / side;
    }
    return &letters_.emplace(code, l).first->second;
}

float FontAtlasTTF::kerning(char32_t left, char32_t right) const { return font_->kerning(left, right); }

Texture2D* FontAtlasTTF::pageTexture(int page) {
    if (page < 0 || page >= pageCount()) return nullptr;
    Page& p = pages_[size_t(page)];
    // A texture made before a GL context existed has no GL name: upload again once there is one.
    if (p.texture && p.texture->name() == 0 && gl::hasCurrentContext()) p.dirty = true;
    if (!p.dirty && p.texture) return p.texture.get();
    if (!p.texture) {
        p.texture = Texture2D::createWithData(p.pixels.data(), PixelFormat::A8, pageSide_, pageSide_);
        if (!p.texture) return nullptr;
    } else if (!p.texture->initWithData(p.pixels.data(), PixelFormat::A8, pageSide_, pageSide_)) {
        // The page stays dirty, so the next call tries the upload again.
        return nullptr;
    }
    p.dirty = false;
    return p.texture.get();
}

// --- BMFont -------------------------------------------------------------------------------------

FontAtlasBMFont* FontAtlasBMFont::create(const std::string& fntFile) {
    return createWithConfiguration(BMFontConfiguration::createFromFile(fntFile));
}

FontAtlasBMFont* FontAtlasBMFont::createWithConfiguration(std::unique_ptr<BMFontConfiguration> config) {
    if (!config) return nullptr;
    return createWithInit<FontAtlasBMFont>(std::move(config));
}

FontAtlasBMFont::~FontAtlasBMFont() = default;

bool FontAtlasBMFont::init(std::unique_ptr<BMFontConfiguration> config) {
    // A font whose page images are missing could never draw: refuse it here, not at draw time.
    for (int page = 0; page < config->pageCount(); ++page) {
        if (!FileUtils::getInstance()->isFileExist(config->pagePath(page))) return false;
    }
    // The parameter is empty after this move; everything below must read config_.
    config_ = std::move(config);
    pageFormat_ = PageFormat::ImageRGBA;
    fontSize_ = static_cast<float>(config_->fontSize());
    lineHeight_ = static_cast<float>(config_->lineHeight());
    baseline_ = static_cast<float>(config_->base());
    const float w = static_cast<float>(config_->pageWidth());
    const float h = static_cast<float>(config_->pageHeight());
    letters_.reserve(config_->charCount());
    for (const auto& [id, c] : config_->chars()) {
        FontLetter l;
        l.advance = static_cast<float>(c.xAdvance);
        l.offsetX = static_cast<float>(c.xOffset);
        l.offsetY = static_cast<float>(c.yOffset);
        // A letter without area, such as a space, keeps page -1 and contributes only its advance
        // and offsets.
        if (c.width > 0 && c.height > 0) {
            l.page = c.page;
            l.width = static_cast<float>(c.width);
            l.height = static_cast<float>(c.height);
            // The divisor is a float, so this is no integer division: x = 128 and width 32 on a
            // page 512 wide give 0.25 to 0.3125.
            l.u0 = c.x / w;
            l.v0 = c.y / h;
            l.u1 = (c.x + c.width) / w;
            l.v1 = (c.y + c.height) / h;
        }
        letters_.emplace(id, l);
    }
    return true;
}

Texture2D* FontAtlasBMFont::pageTexture(int page) {
    if (page < 0 || page >= pageCount()) return nullptr;
    if (textures_.empty()) {
        textures_.resize(size_t(pageCount()));
        textureTried_.assign(size_t(pageCount()), false);
    }
    if (!textureTried_[size_t(page)]) {
        // Set before loading, so an image that fails is not requested again and its page keeps
        // returning null.
        textureTried_[size_t(page)] = true;
        textures_[size_t(page)] = TextureCache::getInstance()->addImage(config_->pagePath(page));
    }
    return textures_[size_t(page)].get();
}

// Unlike the rendered atlas, this one puts no replacement glyph in place of an unknown code point.
const FontLetter* FontAtlasBMFont::letter(char32_t code) {
    auto it = letters_.find(code);
    return it == letters_.end() ? nullptr : &it->second;
}

float FontAtlasBMFont::kerning(char32_t left, char32_t right) const {
    return static_cast<float>(config_->kerning(left, right));
}

// --- cache --------------------------------------------------------------------------------------

namespace {

std::unordered_map<std::string, RefPtr<FontAtlas>>& atlases() {
    // Never destroyed: atlases hold textures, which must not be released after the GL state
    // objects are gone at exit. Director::end() purges it through the hook.
    static auto* map = new std::unordered_map<std::string, RefPtr<FontAtlas>>();
    static bool hooked = false;
    if (!hooked) {
        // Set before registering, so the hook is added once, on the first use of the cache.
        hooked = true;
        Director::getInstance()->addPurgeHook([] { FontAtlasCache::purge(); });
    }
    return *map;
}

}  // namespace

FontAtlasTTF* FontAtlasCache::getTTF(const std::string& fontFile, float pixelSize) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(fontFile);
    // Written as a negated comparison so that NaN is refused as well.
    if (path.empty() || !(pixelSize > 0.0f) || pixelSize > FontFreeType::kMaxPixelSize) return nullptr;
    // 12.34 becomes 790, so the atlas is made at 12.34375 and nearby sizes share it. A size below
    // 1/128 becomes 0, which the font's init() refuses.
    const long size64 = std::lround(pixelSize * 64.0f);
    const std::string key = "ttf:" + std::to_string(size64) + ":" + path;
    auto& map = atlases();
    auto it = map.find(key);
    // Only this function writes keys starting with "ttf:", so the cast matches what was stored.
    if (it != map.end()) return static_cast<FontAtlasTTF*>(it->second.get());
    FontAtlasTTF* atlas = FontAtlasTTF::create(path, size64 / 64.0f);
    // Failures are not cached; the next request tries the file again.
    if (atlas) map.emplace(key, RefPtr<FontAtlas>(atlas));
    return atlas;
}

FontAtlasBMFont* FontAtlasCache::getBMFont(const std::string& fntFile) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(fntFile);
    if (path.empty()) return nullptr;
    const std::string key = "fnt:" + path;
    auto& map = atlases();
    auto it = map.find(key);
    if (it != map.end()) return static_cast<FontAtlasBMFont*>(it->second.get());
    FontAtlasBMFont* atlas = FontAtlasBMFont::create(path);
    if (atlas) map.emplace(key, RefPtr<FontAtlas>(atlas));
    return atlas;
}

void FontAtlasCache::removeUnused() {
    auto& map = atlases();
    for (auto it = map.begin(); it != map.end();) {
        // A count of 1 is the map's own reference.
        if (it->second->referenceCount() == 1) {
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

// Only the cache's references go. An atlas still retained elsewhere lives on, and a later request
// for the same font builds a second one.
void FontAtlasCache::purge() { atlases().clear(); }

size_t FontAtlasCache::size() { return atlases().size(); }

}  // namespace engine
