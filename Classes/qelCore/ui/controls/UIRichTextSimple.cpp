#include "qelCore/ui/controls/UIRichTextSimple.h"

#include <cctype>

namespace cc {
namespace {

bool parseHexColour(const std::string& hex, engine::Color4B base, engine::Color4B& out) {
    if (hex.size() != 6) return false;
    unsigned v = 0;
    for (char c : hex) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        v = v * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10));
    }
    out = {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>((v >> 8) & 0xff), static_cast<uint8_t>(v & 0xff), base.a};
    return true;
}

void append(std::vector<RichTextRun>& runs, const std::string& text, engine::Color4B colour) {
    if (text.empty()) return;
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
        const size_t end = close == std::string::npos ? std::string::npos : text.find("[/c]", close);
        engine::Color4B colour;
        if (close == std::string::npos || end == std::string::npos ||
            !parseHexColour(text.substr(open + 3, close - open - 3), base, colour)) {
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

std::string UIRichTextSimple::getPlainText() const {
    std::string out;
    for (const auto& r : runs_) out += r.text;
    return out;
}

}  // namespace cc
