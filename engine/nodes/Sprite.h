#pragma once
// A textured rectangle: the whole texture or a rectangle of it, drawn over the node's content size
// (0, 0) to (width, height); setTextureRect makes the content size the rectangle's size.
//
// Rectangles are in texture pixels from the texture's top-left corner. Vertex colours carry the
// displayed colour and opacity, premultiplied when the texture is (see Texture2D). Sprites that
// share texture, program, uniforms and blend function are drawn in one batch by the renderer.
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Sprite : public Node {
public:
    // A sprite without a texture (draws nothing until it gets one).
    static Sprite* create();
    // From an image file through the texture cache; null when the file does not load.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    // Null without a texture.
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithFile(const std::string& filename, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect);

    // A new texture keeps the rectangle, except that a sprite that had none takes the whole
    // texture. The blend function follows the texture's alpha convention.
    void setTexture(Texture2D* texture);
    // Through the texture cache; false (texture unchanged) when the file does not load.
    bool setTexture(const std::string& filename);
    Texture2D* getTexture() const { return texture_.get(); }

    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // The sprite's own state; a new program gets a fresh state on it.
    GLProgramState* getGLProgramState() const { return programState_.get(); }
    void setGLProgramState(GLProgramState* state);
    void setGLProgram(GLProgram* program);

    // The quad as it is drawn, in node space.
    const Quad& getQuad() const { return quad_; }

    void setContentSize(const Size& size) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    Sprite() = default;

protected:
    ~Sprite() override = default;
    void updateColor() override;

private:
    void updatePositions();
    void updateTexCoords();

    RefPtr<Texture2D> texture_;
    RefPtr<GLProgramState> programState_;
    Rect rect_;
    BlendFunc blend_ = BlendFunc::premultiplied();
    bool flippedX_ = false, flippedY_ = false;
    uint32_t texCoordGeneration_ = 0;  // texture generation the coordinates were made for
    Quad quad_;
};

}  // namespace engine
