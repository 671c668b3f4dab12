#pragma once
// A text node drawn from a font atlas: TrueType fonts rendered with FreeType, or bitmap fonts
// (.fnt descriptors with their page images).
//
//   Label* title = Label::createWithTTF("Hello", "fonts/DejaVuSans.ttf", 24, Size(200, 0),
//                                       TextHAlignment::CENTER);
//   Label* number = Label::createWithBMFont("fonts/mag.fnt", "12", TextHAlignment::CENTER);
//   number->setBMFontSize(71.4f);           // scales the bitmap font to that font size
//   number->setColor(Color3B(52, 52, 52));  // the node colour tints the white glyphs
//
// The content size is the laid-out text's (see TextLayout): the dimensions where set, else the
// widest line and the lines' height, so an anchor of (0.5, 0.5) centres the text on the position.
// Text is UTF-8; ill-formed bytes show as U+FFFD.
//
// The glyph quads live in one vertex array, rebuilt only when the text, font, size, dimensions or
// alignment change, and recoloured only when a colour or opacity changes. Drawing queues one quad
// command per atlas page the text uses (one for a usual text). Glyph atlases are shared through
// FontAtlasCache per font file and size.
//
// Colour: each glyph is the node's displayed colour x the text colour (setTextColor, white by
// default) at the displayed opacity x the text colour's alpha.
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/nodes/FontAtlas.h"
#include "engine/nodes/TextLayout.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class GLProgramState;

class Label : public Node {
public:
    enum class Type { NONE, TTF, BMFONT };

    // An empty label without a font; give it one with setTTFFont or setBMFontFilePath.
    static Label* create();
    // Null when the font file is missing or not a font, or the size is not in (0, 1024].
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    // Null when the descriptor is missing or malformed. A maxLineWidth above 0 wraps the text.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, float maxLineWidth = 0);

    bool init() override;

    // Font. A failed change keeps the font the label had and returns false.
    bool setTTFFont(const std::string& fontFile, float fontSize);
    bool setBMFontFilePath(const std::string& fntFile);
    Type getLabelType() const { return type_; }
    FontAtlas* getFontAtlas() const { return atlas_.get(); }
    const std::string& getFontFile() const { return fontFile_; }
    // TTF size in points (the atlas is rendered at size x the content scale factor).
    float getTTFFontSize() const { return ttfSize_; }
    // The font size a bitmap font is drawn at; the font's own size until set. Sizes of 0 or less
    // are ignored.
    void setBMFontSize(float size);
    float getBMFontSize() const;

    // Text.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Number of code points.
    int getStringLength() const { return static_cast<int>(codes_.size()); }
    int getStringNumLines() const { return layout_.lineCount(); }
    float getLineHeight() const { return layout_.lineHeight; }

    // Box and alignment.
    void setDimensions(float width, float height);
    void setDimensions(const Size& size) { setDimensions(size.width, size.height); }
    const Size& getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHeight(float height) { setDimensions(dimensions_.width, height); }
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(hAlign_, v); }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    // Colour of the glyphs, multiplied with the node colour.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // The laid-out letters and their quads (node space), for tests and effects.
    const TextLayout& getLayout() const { return layout_; }
    const std::vector<Quad>& getQuads() const { return quads_; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    Label();

protected:
    ~Label() override;
    void updateColor() override { colorDirty_ = true; }
    // Lays the text out again and rebuilds the quads.
    void updateContent();
    void updateQuadColors();
    float layoutScale() const;

    Type type_ = Type::NONE;
    RefPtr<FontAtlas> atlas_;
    RefPtr<GLProgramState> programState_;
    std::string fontFile_;
    float ttfSize_ = 0;
    float bmFontSize_ = 0;  // 0: the font's own size

    std::string text_;
    std::u32string codes_;
    Size dimensions_;
    float maxLineWidth_ = 0;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Color4B textColor_ = Color4B(255, 255, 255, 255);
    BlendFunc blend_ = BlendFunc::premultiplied();

    TextLayout layout_;
    std::vector<Quad> quads_;   // grouped by page
    struct PageRange {
        int page;
        uint32_t first, count;
    };
    std::vector<PageRange> pageRanges_;
    bool colorDirty_ = true;
};

}  // namespace engine
