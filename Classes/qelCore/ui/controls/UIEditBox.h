#pragma once
// Control type 13: a one-line text field. This platform shows no on-screen keyboard of its own:
// a tap reports inputRequested so the host or the game can collect the text and hand it back
// through setText. The text is limited to maxLength characters (UTF-8 aware); the placeholder is
// shown while it is empty.
//
// Props: "placeholder", "maxLength" (0: no limit); the text shows in the control's TrueType font.
#include <string>

#include "qelCore/base/Delegate.h"
#include "qelCore/ui/UIBase.h"

namespace engine {
class Label;
}

namespace cc {

class UIEditBox : public UIBase {
public:
    using UIBase::UIBase;
    bool init() override;

    // Cut to maxLength characters; a change calls textChanged.
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    const std::string& getPlaceholder() const { return placeholder_; }
    // What the field shows: the text, or the placeholder while the text is empty.
    const std::string& getShownText() const { return text_.empty() ? placeholder_ : text_; }
    void setMaxLength(int maxLength) { maxLength_ = maxLength < 0 ? 0 : maxLength; }

    Delegate<UIEditBox*> inputRequested;
    Delegate<UIEditBox*, const std::string&> textChanged;

    // The first `count` UTF-8 characters of text.
    static std::string truncateUtf8(const std::string& text, size_t count);

    // The label that shows the text (null without a loadable font).
    engine::Label* getLabel() const { return label_; }

protected:
    void onTap() override { inputRequested(this); }

private:
    void showText();

    engine::Label* label_ = nullptr;
    std::string text_;
    std::string placeholder_;
    int maxLength_ = 0;
};

}  // namespace cc
