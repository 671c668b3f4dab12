#pragma once
// Control type 12: a text with colour runs. The text may hold runs marked
// "[c=RRGGBB]...[/c]" (hexadecimal colour); everything else takes the label's text colour.
// An unclosed or malformed mark is shown as plain text.
#include <string>
#include <vector>

#include "qelCore/ui/controls/UILabelBase.h"

namespace cc {

struct RichTextRun {
    std::string text;
    engine::Color4B color;
};

class UIRichTextSimple : public UILabelBase {
public:
    using UILabelBase::UILabelBase;

    const std::vector<RichTextRun>& getRuns() const { return runs_; }
    // The text without marks.
    std::string getPlainText() const;

    static std::vector<RichTextRun> parse(const std::string& text, engine::Color4B baseColor);

protected:
    void updateText() override { runs_ = parse(text_, textColor_); }

private:
    std::vector<RichTextRun> runs_;
};

}  // namespace cc
