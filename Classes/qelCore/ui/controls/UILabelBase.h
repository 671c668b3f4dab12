#pragma once
// The base of the text controls. The layout's "text" is a key of the localized texts (a key
// without a text shows itself); setString replaces what is shown.
//
// Props: "hAlign" ("left", "center", "right"), "vAlign" ("top", "center", "bottom").
#include <string>

#include "qelCore/ui/UIBase.h"

namespace cc {

class UILabelBase : public UIBase {
public:
    enum class TextHAlign { Left, Center, Right };
    enum class TextVAlign { Top, Center, Bottom };

    using UIBase::UIBase;
    bool init() override;

    virtual void setString(const std::string& text);
    void setString(int value) { setString(std::to_string(value)); }
    const std::string& getString() const { return text_; }

    void setTextColor(const engine::Color4B& color);
    const engine::Color4B& getTextColor() const { return textColor_; }
    const std::string& getFontName() const { return font_; }
    float getFontSize() const { return fontSize_; }
    TextHAlign getTextHAlign() const { return hAlign_; }
    TextVAlign getTextVAlign() const { return vAlign_; }

protected:
    // The text node shows the new text (subclasses draw it with their kind of font).
    virtual void updateText() {}

    std::string text_;
    std::string font_;
    float fontSize_ = 24;
    engine::Color4B textColor_{255, 255, 255, 255};
    TextHAlign hAlign_ = TextHAlign::Center;
    TextVAlign vAlign_ = TextVAlign::Center;
};

}  // namespace cc
