/*
 * Turns marked text into coloured runs and shows them as a row of labels. updateText parses text_
 * into runs_, replaces the old labels with one per run, and adds up their widths before placing
 * any, since the alignment needs the total. getPlainText joins the runs of the last update, so it
 * gives the text without its marks.
 */
#include "qelCore/ui/controls/UIRichTextSimple.h"

#include <cctype>

#include "engine/nodes/Label.h"
#include "qelCore/ui/UIVisual.h"

namespace cc {
namespace {

bool parseHexColour(const std::string& hex, engine::Color4B base, engine::Color4B& out) {
    if (hex.size() != 6) return false;
    unsigned v = 0;
    for (char c : hex) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        // Each digit shifts the value by four bits: "FF8000" ends as 0xFF8000, split below into
        // 255, 128 and 0. The alpha comes from the base colour.
        v = v * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10));
    }
    out = {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>((v >> 8) & 0xff), static_cast<uint8_t>(v & 0xff), base.a};
    return true;
}

void append(std::vector<RichTextRun>& runs, const std::string& text, engine::Color4B colour) {
    if (text.empty()) return;
    // Neighbours of the same colour merge, so a rejected mark doesn't split plain text into
    // several labels.
    if (!runs.empty() && runs.back().color == colour) runs.back().text += text;
    else runs.push_back({text, colour});
}

}  // namespace

std::vector<RichTextRun> UIRichTextSimple::parse(const std::string& text, engine::Color4B base) {
    std::vector<RichTextRun> runs;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t open = text.find("[c=", pos);
        if (open == std::string::npos) break;
        const size_t close = text.find(']', open);
        // The first "[/c]" after the bracket ends the run, so marks don't nest: a second "[c="
        // inside a run is shown as text.
        const size_t end = close == std::string::npos ? std::string::npos : text.find("[/c]", close);
        engine::Color4B colour;
        if (close == std::string::npos || end == std::string::npos ||
            !parseHexColour(text.substr(open + 3, close - open - 3), base, colour)) {
            // Only the text up to and including "[c=" is given out as plain, so the scan moves on
            // and can still find a valid mark further along. "a[c=zz]b" becomes "a[c=" and then
            // "zz]b", joined into one run.
            append(runs, text.substr(pos, open + 3 - pos), base);
            pos = open + 3;
            continue;
        }
        append(runs, text.substr(pos, open - pos), base);
        append(runs, text.substr(close + 1, end - close - 1), colour);
        pos = end + 4;
    }
    if (pos < text.size()) append(runs, text.substr(pos), base);
    return runs;
}

void UIRichTextSimple::updateText() {
    runs_ = parse(text_, textColor_);
    for (engine::Label* l : runLabels_) removeChild(l, true);
    runLabels_.clear();
    float width = 0;
    for (const RichTextRun& run : runs_) {
        visual::TextStyle style;
        style.font = font_;
        style.fontSize = fontSize_;
        style.hAlign = 0;
        style.color = run.color;
        engine::Label* label = visual::createLabel(run.text, style);
        if (!label) return;
        label->setAnchorPoint({0, 0.5f});
        addChild(label);
        runLabels_.push_back(label);
        width += label->getContentSize().width;
    }
    const engine::Size box = getContentSize();
    // In a box 200 wide, runs 120 wide in total start at 0, 80 or 40 for left, right or centre.
    float x = hAlign_ == TextHAlign::Left ? 0 : (hAlign_ == TextHAlign::Right ? box.width - width : (box.width - width) * 0.5f);
    for (engine::Label* label : runLabels_) {
        label->setPosition({x, box.height * 0.5f});
        x += label->getContentSize().width;
    }
}

std::string UIRichTextSimple::getPlainText() const {
    std::string out;
    for (const auto& r : runs_) out += r.text;
    return out;
}

}  // namespace cc
