#pragma once
// Lays text out with a font atlas: lines, word wrapping, alignment, and one placed letter per
// drawn glyph, in node space (x right, y up, origin at the bottom-left of the content box).
//
//   TextLayoutOptions options;
//   options.scale = 24.0f / atlas->fontSize();   // node units per font pixel
//   options.dimensions = Size(200, 0);           // wrap at 200; height fits the text
//   options.hAlign = TextHAlignment::CENTER;
//   TextLayout layout;
//   layoutText(U"Hello world", *atlas, options, layout);
//
// Lines break at '\n' ("\r" is dropped), and, when a width is set, before a word that would pass
// it (after a space, or between two characters of scripts written without spaces); a word longer
// than the width is broken between characters. Every line holds at least one character, so
// wrapping always ends. Blanks at a wrap are dropped, and trailing blanks do not count toward a
// line's width.
//
// Content size: the dimensions where given (each of width and height on its own), else the
// widest line and lines x line height. Lines are aligned horizontally inside the content width,
// and the block of lines vertically inside the content height (text taller than the box keeps
// its top at the top for TOP, and overflows evenly or at the top for CENTER and BOTTOM).
// A tab advances as far as four spaces. A code point the font lacks is drawn as U+FFFD, else '?',
// else skipped.
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/nodes/FontAtlas.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct TextLayoutOptions {
    float scale = 1.0f;        // node units per font pixel
    float maxLineWidth = 0.0f; // wrap width in node units when the dimensions set none; 0 = none
    Size dimensions;           // 0 width / 0 height: fit the text
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
};

struct PlacedLetter {
    Rect rect;                   // node space
    float u0, v0, u1, v1;        // texture rectangle, v0 at the glyph's top
    int page;
    uint32_t textIndex;          // index of the code point in the laid-out text
};

struct TextLayout {
    std::vector<PlacedLetter> letters;  // in text order
    std::vector<float> lineWidths;      // node units, trailing blanks excluded
    Size contentSize;
    float lineHeight = 0;               // node units
    int lineCount() const { return static_cast<int>(lineWidths.size()); }
};

void layoutText(std::u32string_view text, FontAtlas& atlas, const TextLayoutOptions& options, TextLayout& out);

}  // namespace engine
