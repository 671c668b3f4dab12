#pragma once
// The descriptor of a bitmap font in the text ".fnt" format (AngelCode BMFont):
//
//   info face="DejaVu Sans" size=72 ...
//   common lineHeight=84 base=67 scaleW=512 scaleH=512 pages=1 ...
//   page id=0 file="mag_0.png"
//   char id=48 x=2 y=2 width=38 height=54 xoffset=3 yoffset=14 xadvance=46 page=0 ...
//   kerning first=65 second=86 amount=-3
//
// Each line is a tag followed by key=value pairs; a value may be quoted (and then hold blanks).
// Tags and keys the engine does not use ("chars", "kernings", "chnl", ...) are passed over, and
// the "count" lines are not trusted for anything.
//
// Parsing is strict where a mistake would make drawing read out of bounds: it fails, with a
// reason, on an unterminated quote, a number that is not a whole decimal number or out of range,
// a missing "common" line, a zero line height or page size, a page id outside "pages", a page
// without a file, a page file that is absolute or climbs out of the font's folder (".."), a
// character outside its page, a character id beyond U+10FFFF, and on a descriptor without any
// character. Several lines for one character id keep the last.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct BMFontChar {
    char32_t id = 0;
    int x = 0, y = 0;           // top-left corner in the page, pixels
    int width = 0, height = 0;  // size in the page
    int xOffset = 0;            // from the pen position to the left edge of the glyph
    int yOffset = 0;            // from the top of the line to the top edge of the glyph
    int xAdvance = 0;           // pen advance after the glyph
    int page = 0;
};

class BMFontConfiguration {
public:
    // Largest page side and page count accepted.
    static constexpr int kMaxPageSide = 16384;
    static constexpr int kMaxPages = 64;

    // Parses a descriptor; false (and `error` says why, with the line number) when malformed.
    // A failed parse leaves the object empty.
    bool parse(std::string_view text, std::string* error = nullptr);
    // Reads and parses the file found through FileUtils. Null when it is missing or malformed.
    // Page files are made relative to the descriptor's folder (see pagePath).
    static std::unique_ptr<BMFontConfiguration> createFromFile(const std::string& fntFile);

    const std::string& face() const { return face_; }
    // The size the font was made at ("info size", its magnitude; the line height when absent).
    int fontSize() const { return fontSize_; }
    int lineHeight() const { return lineHeight_; }
    // Distance from the top of a line to the baseline.
    int base() const { return base_; }
    int pageWidth() const { return scaleW_; }
    int pageHeight() const { return scaleH_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // The page's file name as the descriptor gives it.
    const std::string& pageFile(int page) const { return pages_[static_cast<size_t>(page)]; }
    // The page's file name joined to the folder of the descriptor file (createFromFile only;
    // otherwise the same as pageFile).
    std::string pagePath(int page) const { return folder_ + pageFile(page); }

    const BMFontChar* charFor(char32_t id) const;
    size_t charCount() const { return chars_.size(); }
    const std::unordered_map<char32_t, BMFontChar>& chars() const { return chars_; }
    // Extra horizontal advance between the two characters (0 when the pair has none).
    int kerning(char32_t first, char32_t second) const;
    size_t kerningCount() const { return kernings_.size(); }

private:
    void clear();
    static uint64_t pairKey(char32_t a, char32_t b) { return (uint64_t(a) << 32) | uint64_t(b); }

    std::string face_;
    std::string folder_;
    int fontSize_ = 0;
    int lineHeight_ = 0;
    int base_ = 0;
    int scaleW_ = 0, scaleH_ = 0;
    std::vector<std::string> pages_;
    std::unordered_map<char32_t, BMFontChar> chars_;
    std::unordered_map<uint64_t, int> kernings_;
};

}  // namespace engine
