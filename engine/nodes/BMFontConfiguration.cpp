/*
 * Turns the text of a font descriptor into lookup tables for glyphs, kerning pairs and page file
 * names. Each line is cut into string views, its tag picks a branch, and numbers are range-checked
 * before they are narrowed and stored. Checks that relate lines to one another wait until the
 * whole text is read, so they do not depend on line order. The first problem found stops the work
 * and empties the tables. Loading from disk adds the descriptor's folder once parsing has
 * succeeded.
 */
#include "engine/nodes/BMFontConfiguration.h"

#include <charconv>
#include <cstdlib>

#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

constexpr int kMaxMetric = 1 << 20;  // bounds for offsets, advances and kerning amounts

// Both views point into the text given to parse(), so a pair must not outlive it; whatever is kept
// is copied into a std::string.
struct Pair {
    std::string_view key;
    std::string_view value;
};

// Splits one line into its tag and key=value pairs. False on an unterminated quote.
bool tokenizeLine(std::string_view line, std::string_view& tag, std::vector<Pair>& pairs) {
    pairs.clear();
    size_t i = 0;
    const size_t n = line.size();
    // The carriage return counts as blank so that a file with CRLF line ends does not carry it
    // into the last unquoted value of a line.
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < n && isBlank(line[i])) ++i;
    size_t start = i;
    while (i < n && !isBlank(line[i])) ++i;
    tag = line.substr(start, i - start);
    while (i < n) {
        while (i < n && isBlank(line[i])) ++i;
        if (i >= n) break;
        start = i;
        while (i < n && !isBlank(line[i]) && line[i] != '=') ++i;
        std::string_view key = line.substr(start, i - start);
        // Blanks around '=' are not skipped: "x = 5" yields x with an empty value, which
        // parseInt() then refuses.
        if (i >= n || line[i] != '=') {
            pairs.push_back({key, {}});  // a bare word: kept so that it can be reported if needed
            continue;
        }
        ++i;  // '='
        std::string_view value;
        if (i < n && line[i] == '"') {
            ++i;
            start = i;
            while (i < n && line[i] != '"') ++i;
            if (i >= n) return false;
            value = line.substr(start, i - start);
            ++i;
        } else {
            start = i;
            while (i < n && !isBlank(line[i])) ++i;
            value = line.substr(start, i - start);
        }
        pairs.push_back({key, value});
    }
    return true;
}

const Pair* find(const std::vector<Pair>& pairs, std::string_view key) {
    const Pair* found = nullptr;
    for (const Pair& p : pairs) {
        if (p.key == key) found = &p;  // the last one wins, like a later line does
    }
    return found;
}

// A whole decimal integer within [min, max]; optional leading '+' or '-'.
bool parseInt(std::string_view text, long min, long max, long& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An overflowing number sets `ec`; trailing characters leave `end` short, so "12px" is refused
    // rather than read as 12.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if (value < min || value > max) return false;
    out = value;
    return true;
}

// Refuses a leading slash, backslashes and colons (drive letters) outright, then compares each
// part between slashes with "..". So "img/../a.png" fails at its second part, while "v1..2.png"
// passes because the dots are only some of its part.
bool isSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
        return false;
    }
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

void BMFontConfiguration::clear() {
    face_.clear();
    fontSize_ = lineHeight_ = base_ = scaleW_ = scaleH_ = 0;
    pages_.clear();
    chars_.clear();
    kernings_.clear();
}

bool BMFontConfiguration::parse(std::string_view text, std::string* error) {
    clear();
    // Doubles as the failure flag: once it is set, the line loop ends, the whole-file checks are
    // skipped and the result is false.
    std::string reason;
    int lineNumber = 0;
    bool haveCommon = false;
    int declaredPages = 0;
    std::vector<Pair> pairs;

    // Reads a required integer key into `out`; sets `reason` when missing or bad.
    auto readInt = [&](std::string_view key, long min, long max, long& out, bool required) {
        const Pair* p = find(pairs, key);
        // An absent optional key leaves `out` as the caller set it, so the initial value is the
        // default, such as 1 for pages.
        if (!p) {
            if (required) reason = "missing " + std::string(key);
            return !required;
        }
        if (!parseInt(p->value, min, max, out)) {
            reason = "bad value for " + std::string(key);
            return false;
        }
        return true;
    };

    size_t pos = 0;
    while (pos < text.size() && reason.empty()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;

        std::string_view tag;
        if (!tokenizeLine(line, tag, pairs)) {
            reason = "unterminated quote";
            break;
        }
        if (tag == "info") {
            long size = 0;
            if (!readInt("size", -kMaxMetric, kMaxMetric, size, false)) break;
            // The sign is dropped, so size=-72 gives 72; the range check above keeps the cast to
            // int from losing anything.
            fontSize_ = static_cast<int>(std::labs(size));
            if (const Pair* face = find(pairs, "face")) face_ = std::string(face->value);
        } else if (tag == "common") {
            long lineHeight = 0, base = 0, w = 0, h = 0, pages = 1;
            // The chain stops at the first failing key, so `reason` names that one, and no field
            // is assigned unless all the keys pass.
            if (!readInt("lineHeight", 1, kMaxMetric, lineHeight, true) ||
                !readInt("base", -kMaxMetric, kMaxMetric, base, true) ||
                !readInt("scaleW", 1, kMaxPageSide, w, true) ||
                !readInt("scaleH", 1, kMaxPageSide, h, true) ||
                !readInt("pages", 1, kMaxPages, pages, false)) {
                break;
            }
            lineHeight_ = int(lineHeight);
            base_ = int(base);
            scaleW_ = int(w);
            scaleH_ = int(h);
            declaredPages = int(pages);
            haveCommon = true;
        } else if (tag == "page") {
            long id = 0;
            if (!readInt("id", 0, kMaxPages - 1, id, true)) break;
            const Pair* file = find(pairs, "file");
            if (!file || file->value.empty()) {
                reason = "page without a file";
                break;
            }
            if (!isSafeRelativePath(file->value)) {
                reason = "page file leaves the font's folder";
                break;
            }
            // Pages may come in any order: id=2 first makes three entries, and 0 and 1 stay empty
            // until their own lines fill them. One never filled is caught after the loop. The id
            // limit caps the growth at kMaxPages entries.
            if (pages_.size() <= size_t(id)) pages_.resize(size_t(id) + 1);
            pages_[size_t(id)] = std::string(file->value);
        } else if (tag == "char") {
            long id = 0, x = 0, y = 0, w = 0, h = 0, xo = 0, yo = 0, xa = 0, page = 0;
            if (!readInt("id", 0, 0x10FFFF, id, true) || !readInt("x", 0, kMaxPageSide, x, true) ||
                !readInt("y", 0, kMaxPageSide, y, true) ||
                !readInt("width", 0, kMaxPageSide, w, true) ||
                !readInt("height", 0, kMaxPageSide, h, true) ||
                !readInt("xoffset", -kMaxMetric, kMaxMetric, xo, false) ||
                !readInt("yoffset", -kMaxMetric, kMaxMetric, yo, false) ||
                !readInt("xadvance", -kMaxMetric, kMaxMetric, xa, false) ||
                !readInt("page", 0, kMaxPages - 1, page, false)) {
                break;
            }
            BMFontChar c;
            c.id = char32_t(id);
            c.x = int(x); c.y = int(y); c.width = int(w); c.height = int(h);
            c.xOffset = int(xo); c.yOffset = int(yo); c.xAdvance = int(xa); c.page = int(page);
            chars_[c.id] = c;
        } else if (tag == "kerning") {
            long first = 0, second = 0, amount = 0;
            if (!readInt("first", 0, 0x10FFFF, first, true) ||
                !readInt("second", 0, 0x10FFFF, second, true) ||
                !readInt("amount", -kMaxMetric, kMaxMetric, amount, true)) {
                break;
            }
            if (amount != 0) kernings_[pairKey(char32_t(first), char32_t(second))] = int(amount);
        }
    }

    // Whole-file checks: pages and characters agree with the "common" line.
    if (reason.empty()) {
        // Zero drops the "line N: " prefix, as these failures belong to no single line.
        lineNumber = 0;
        if (!haveCommon) {
            reason = "no common line";
        } else if (pages_.size() > size_t(declaredPages)) {
            reason = "page id beyond the declared pages";
        } else if (pages_.empty()) {
            reason = "no page";
        } else if (chars_.empty()) {
            reason = "no characters";
        }
        for (size_t i = 0; reason.empty() && i < pages_.size(); ++i) {
            if (pages_[i].empty()) reason = "page " + std::to_string(i) + " has no file";
        }
        for (const auto& [id, c] : chars_) {
            if (!reason.empty()) break;
            // Tested here, not while reading the line, because page and common lines may follow
            // the characters. The sums below reach at most 2 * kMaxPageSide, so they cannot
            // overflow. With scaleW=512, x=492 and width=20 just fit; x=493 does not.
            if (size_t(c.page) >= pages_.size()) {
                reason = "character " + std::to_string(id) + " on a missing page";
            } else if (c.x + c.width > scaleW_ || c.y + c.height > scaleH_) {
                reason = "character " + std::to_string(id) + " outside its page";
            }
        }
    }

    if (!reason.empty()) {
        if (error) *error = lineNumber > 0 ? "line " + std::to_string(lineNumber) + ": " + reason : reason;
        clear();
        return false;
    }
    // Done last because the info line may precede the common one; size=0 falls back the same way
    // as a missing size.
    if (fontSize_ == 0) fontSize_ = lineHeight_;
    return true;
}

std::unique_ptr<BMFontConfiguration> BMFontConfiguration::createFromFile(const std::string& fntFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(fntFile);
    if (fullPath.empty()) return nullptr;
    const std::string text = files->getStringFromFile(fullPath);
    if (text.empty()) return nullptr;
    auto config = std::make_unique<BMFontConfiguration>();
    if (!config->parse(text)) return nullptr;
    const size_t slash = fullPath.find_last_of('/');
    // The slash is kept so that pagePath() can simply concatenate: "fonts/mag.fnt" gives "fonts/",
    // hence "fonts/mag_0.png".
    config->folder_ = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
    return config;
}

// The pointer leads into chars_, so it must not be used after the next parse() or the end of this
// object.
const BMFontChar* BMFontConfiguration::charFor(char32_t id) const {
    auto it = chars_.find(id);
    return it == chars_.end() ? nullptr : &it->second;
}

// Order matters: the key holds `first` in its upper 32 bits, so 65 then 86 is a different pair
// from 86 then 65.
int BMFontConfiguration::kerning(char32_t first, char32_t second) const {
    if (kernings_.empty()) return 0;
    auto it = kernings_.find(pairKey(first, second));
    return it == kernings_.end() ? 0 : it->second;
}

}  // namespace engine
