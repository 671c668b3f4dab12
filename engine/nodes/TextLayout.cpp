/*
 * Text becomes glyph rectangles in passes that share one list of line ranges: paragraphs are split
 * at '\n' and wrapped, each line is measured, and only then are letters placed, because alignment
 * needs the widest line and the line count. The ranges index a copy of the input without '\r'.
 * Wrapping, measuring and placing each run their own pen over the same advances and kerning, so a
 * change to one must be made in the others, or lines stop matching their measured widths.
 */
#include "engine/nodes/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/TextUtils.h"

namespace engine {

namespace {

// Widths are compared with a little slack so that a line exactly as wide as the limit fits.
constexpr float kWidthSlack = 1e-3f;

// An empty range (begin == end) is a valid line: it draws nothing but still takes one line height.
struct Line {
    uint32_t begin, end;  // code point range, '\n' excluded
};

const FontLetter* letterFor(FontAtlas& atlas, char32_t c) {
    if (const FontLetter* l = atlas.letter(c)) return l;
    // Stops before the fallbacks, so a newline without a glyph yields null, not a visible
    // replacement.
    if (c == '\n') return nullptr;
    if (const FontLetter* l = atlas.letter(kReplacementCharacter)) return l;
    return atlas.letter('?');
}

constexpr int kTabSpaces = 4;

float advanceOf(FontAtlas& atlas, char32_t c) {
    // Recurses once at most, since a space is not a tab: a space advance of 6 gives a tab of 24.
    if (c == '\t') return advanceOf(atlas, ' ') * kTabSpaces;
    const FontLetter* l = letterFor(atlas, c);
    return l ? l->advance : 0.0f;
}

// Breaks one paragraph [begin, end) into lines no wider than `limit` (node units).
void wrapParagraph(const std::u32string& text, uint32_t begin, uint32_t end, FontAtlas& atlas, float scale,
                   float limit, std::vector<Line>& lines) {
    uint32_t start = begin;
    while (true) {
        float pen = 0;
        uint32_t lastBreak = start;  // a line may end before this index (start: none yet)
        char32_t prev = 0;
        uint32_t j = start;
        uint32_t lineEnd = end;
        bool overflow = false;
        for (; j < end; ++j) {
            const char32_t c = text[j];
            const bool blank = isBreakingSpace(c);
            const bool unspaced = isUnspacedScriptCharacter(c);
            float adv = advanceOf(atlas, c) * scale;
            if (prev) adv += atlas.kerning(prev, c) * scale;
            // Blanks may run past the limit, and the first character is accepted whatever its
            // width. With advances of 10, no kerning and a limit of 50, "abc defg" overflows at
            // 'e' (50 + 10), goes back to the space at index 3 and yields "abc", then "defg".
            if (!blank && j > start && pen + adv > limit + kWidthSlack) {
                lineEnd = lastBreak > start ? lastBreak : j;
                overflow = true;
                break;
            }
            // Recorded after the overflow test; in a run of blanks the last one wins, so a line
            // can keep trailing blanks, which the width pass ignores.
            if ((blank || unspaced) && j > start) lastBreak = j;
            pen += adv;
            prev = c;
            if (unspaced) lastBreak = j + 1;
        }
        if (!overflow) {
            lines.push_back({start, end});
            return;
        }
        lines.push_back({start, lineEnd});
        // Both choices of lineEnd lie beyond start, so each round makes progress.
        start = lineEnd;
        while (start < end && isBreakingSpace(text[start])) ++start;
        if (start >= end) return;
    }
}

}  // namespace

void layoutText(std::u32string_view input, FontAtlas& atlas, const TextLayoutOptions& options, TextLayout& out) {
    out.letters.clear();
    out.lineWidths.clear();
    // Zero, negative and NaN scales all fail the comparison and become 1.
    const float scale = options.scale > 0 ? options.scale : 1.0f;
    out.lineHeight = atlas.lineHeight() * scale;

    std::u32string text;
    text.reserve(input.size());
    for (char32_t c : input) {
        if (c != '\r') text.push_back(c);
    }

    const float limit = options.dimensions.width > 0 ? options.dimensions.width : options.maxLineWidth;
    std::vector<Line> lines;
    if (!text.empty()) {
        uint32_t begin = 0;
        const uint32_t n = static_cast<uint32_t>(text.size());
        while (true) {
            uint32_t end = begin;
            while (end < n && text[end] != '\n') ++end;
            if (limit > 0 && end > begin) {
                wrapParagraph(text, begin, end, atlas, scale, limit, lines);
            } else {
                // Empty paragraphs land here even when wrapping is on, so blank lines survive;
                // "a\n" gives the ranges [0,1) and [2,2), two lines.
                lines.push_back({begin, end});
            }
            if (end >= n) break;
            begin = end + 1;
        }
    }

    // Line widths: advances and kerning up to the last non-blank character.
    out.lineWidths.reserve(lines.size());
    float widest = 0;
    for (const Line& line : lines) {
        float pen = 0, width = 0;
        char32_t prev = 0;
        for (uint32_t i = line.begin; i < line.end; ++i) {
            const char32_t c = text[i];
            if (prev) pen += atlas.kerning(prev, c) * scale;
            pen += advanceOf(atlas, c) * scale;
            // The pen passes over blanks but width follows only at other characters: "a b " with
            // advances of 10 ends with pen 40 and width 30.
            if (!isBreakingSpace(c)) width = pen;
            prev = c;
        }
        out.lineWidths.push_back(width);
        widest = std::max(widest, width);
    }

    const float textHeight = out.lineHeight * static_cast<float>(lines.size());
    out.contentSize.width = options.dimensions.width > 0 ? options.dimensions.width : widest;
    out.contentSize.height = options.dimensions.height > 0 ? options.dimensions.height : textHeight;

    float top = out.contentSize.height;  // top of the first line
    // Negative when the text is taller than the box. For height 100 and text 60, spare is 40 and
    // the first line's top is 100, 80 or 60 for TOP, CENTER or BOTTOM.
    const float spare = out.contentSize.height - textHeight;
    if (options.vAlign == TextVAlignment::CENTER) top -= spare * 0.5f;
    if (options.vAlign == TextVAlignment::BOTTOM) top -= spare;

    for (size_t k = 0; k < lines.size(); ++k) {
        const Line& line = lines[k];
        float x = 0;
        const float spareX = out.contentSize.width - out.lineWidths[k];
        if (options.hAlign == TextHAlignment::CENTER) x = spareX * 0.5f;
        if (options.hAlign == TextHAlignment::RIGHT) x = spareX;
        // Whole units for the line's origin keep glyphs on pixel centres at scale 1.
        x = std::round(x);
        // Rounded from the exact product for each line, so errors do not add up: tops of 31.2,
        // 20.8 and 10.4 become 31, 21 and 10.
        const float lineTop = std::round(top - out.lineHeight * static_cast<float>(k));
        float pen = 0;
        char32_t prev = 0;
        for (uint32_t i = line.begin; i < line.end; ++i) {
            const char32_t c = text[i];
            if (prev) pen += atlas.kerning(prev, c) * scale;
            prev = c;
            // Handled before the glyph lookup, which could otherwise draw a replacement for the
            // tab.
            if (c == '\t') {
                pen += advanceOf(atlas, c) * scale;
                continue;
            }
            const FontLetter* l = letterFor(atlas, c);
            if (!l) continue;
            // A letter with a negative page has no quad but still moves the pen.
            if (l->page >= 0) {
                PlacedLetter p;
                const float left = x + pen + l->offsetX * scale;
                // offsetY runs down from the line's top while y points up: lineTop 100, offset 3
                // and height 12 at scale 1 put the rectangle's bottom at 85.
                const float glyphTop = lineTop - l->offsetY * scale;
                p.rect = Rect(left, glyphTop - l->height * scale, l->width * scale, l->height * scale);
                p.u0 = l->u0;
                p.v0 = l->v0;
                p.u1 = l->u1;
                p.v1 = l->v1;
                p.page = l->page;
                // Counts without '\r': in "a\r\nb" the 'b' has index 2.
                p.textIndex = i;
                out.letters.push_back(p);
            }
            pen += l->advance * scale;
        }
    }
}

}  // namespace engine
