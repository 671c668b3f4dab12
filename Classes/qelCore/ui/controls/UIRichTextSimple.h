#pragma once
// Control type 12: a text with colour runs. The text may hold runs marked
// "[c=RRGGBB]...[/c]" (hexadecimal colour); everything else takes the label's text colour.
// An unclosed or malformed mark is shown as plain text. The runs are drawn one after another on
// one line in the control's TrueType font.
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
    // Parses the runs and lines one label per run up, centred in the control.
    void updateText() override;

private:
    std::vector<RichTextRun> runs_;
    std::vector<engine::Label*> runLabels_;  // children of the control
};

}  // namespace cc
