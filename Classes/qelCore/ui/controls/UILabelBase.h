#pragma once
// The base of the text controls. The layout's "text" is a key of the localized texts (a key
// without a text shows itself); setString replaces what is shown.
//
// Props: "hAlign" ("left", "center", "right"), "vAlign" ("top", "center", "bottom"),
// "bmFontSize" (bitmap fonts: the size to draw at; default the font's own).
#include <string>

#include "qelCore/ui/UIBase.h"

namespace engine {
class Label;
}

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

    // The engine label that draws the text; null when the font does not load.
    engine::Label* getLabel() const { return label_; }

protected:
    // Bitmap-font labels take the size of their text; TrueType labels keep the control's box.
    virtual bool isBitmapFont() const { return false; }
    // Shows the current text (subclasses that draw it differently override this).
    virtual void updateText();

    engine::Label* label_ = nullptr;

    std::string text_;
    std::string font_;
    float fontSize_ = 24;
    engine::Color4B textColor_{255, 255, 255, 255};
    TextHAlign hAlign_ = TextHAlign::Center;
    TextVAlign vAlign_ = TextVAlign::Center;
    float bmFontSize_ = 0;
    bool labelTried_ = false;
};

}  // namespace cc
