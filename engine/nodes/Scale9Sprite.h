#pragma once
// A nine-slice sprite: a texture rectangle cut by its cap insets into corners, edges and a
// centre, drawn at a preferred size. Corners keep their pixel size, edges stretch along one
// axis, the centre along both; when the preferred size is smaller than two corners, the corners
// shrink in proportion and the middle row or column vanishes.
//
//   Scale9Sprite* panel = Scale9Sprite::create("ui/panel.png", Rect(), Rect(12, 12, 8, 8));
//   panel->setPreferredSize(Size(300, 120));
//
// Cap insets are the centre slice inside the texture rectangle, in pixels from the rectangle's
// top-left corner (x, y = left and top inset; width, height = the centre's size). A zero rectangle
// means the middle third each way. Insets reaching outside the rectangle are clipped into it.
//
// The content size is the preferred size (setContentSize sets it too). The nine quads live in
// one vertex array, rebuilt when the size, insets, texture or colour change, and draw as one quad
// command with the node's displayed colour and opacity.
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class GLProgramState;
class Texture2D;

class Scale9Sprite : public Node {
public:
    // A rectangle of zero size means the whole texture. Null when the image cannot be loaded.
    static Scale9Sprite* create(const std::string& file, const Rect& rect = Rect(), const Rect& capInsets = Rect());
    static Scale9Sprite* createWithTexture(Texture2D* texture, const Rect& rect = Rect(),
                                           const Rect& capInsets = Rect());

    using Node::init;
    bool init(const std::string& file, const Rect& rect, const Rect& capInsets) {
        return initWithFile(file, rect, capInsets);
    }
    bool init(Texture2D* texture, const Rect& rect, const Rect& capInsets) {
        return initWithTexture(texture, rect, capInsets);
    }
    bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);
    bool initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets);

    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return getContentSize(); }
    void setContentSize(const Size& size) override;
    // The texture rectangle's size: the sprite's size without stretching.
    const Size& getOriginalSize() const { return rect_.size; }

    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return capInsets_; }
    float getInsetLeft() const { return capInsets_.origin.x; }
    float getInsetTop() const { return capInsets_.origin.y; }
    float getInsetRight() const { return rect_.size.width - capInsets_.maxX(); }
    float getInsetBottom() const { return rect_.size.height - capInsets_.maxY(); }
    void setInsetLeft(float v);
    void setInsetTop(float v);
    void setInsetRight(float v);
    void setInsetBottom(float v);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getTextureRect() const { return rect_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    const std::vector<Quad>& getQuads() const { return quads_; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    Scale9Sprite();

protected:
    ~Scale9Sprite() override;
    void updateColor() override { colorDirty_ = true; }
    void rebuildQuads();
    void updateQuadColors();

    RefPtr<Texture2D> texture_;
    RefPtr<GLProgramState> programState_;
    Rect rect_;
    Rect capInsets_;
    BlendFunc blend_ = BlendFunc::premultiplied();
    std::vector<Quad> quads_;
    bool colorDirty_ = true;
};

}  // namespace engine
