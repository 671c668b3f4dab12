#pragma once
// Drawing into a texture.
//
//   RenderTexture* target = RenderTexture::create(512, 512, PixelFormat::RGBA8888,
//                                                 RenderTexture::DepthStencil::Depth24Stencil8);
//   target->beginWithClear(1, 1, 1, 1);
//   target->visitNode(layer);                 // or node->visit(target->renderer(), ...)
//   target->end();
//   target->saveToFile(path, true, [](RenderTexture*, const std::string& path, bool written) {});
//
// Between begin and end, the renderer's commands go into a group drawn into the texture's frame
// buffer, with a projection of one unit per texture pixel (origin at the bottom left). Inside a
// frame the group is drawn at its place in the frame; outside one (a scene being built, a host
// call) end() draws it at once.
//
// The texture is stored as GL stores frame buffers: bottom row first, so a sprite showing it with
// texture coordinates v = 0 at its top shows it upside down. The render texture's own sprite is
// flipped and shows it upright; saved files and images are upright too.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;
class Renderer;
class Sprite;
namespace direct {
class FrameBuffer;
}

class RenderTexture : public Node {
public:
    enum class DepthStencil { None, Depth24Stencil8 };
    // Called on the engine thread (at the frame step after the write) with the outcome.
    using SaveCallback = std::function<void(RenderTexture*, const std::string& path, bool written)>;

    // RGBA8888 or RGB888. Null when GL cannot make the frame buffer (or there is no context).
    static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888,
                                 DepthStencil depthStencil = DepthStencil::None);
    bool initWithSize(int width, int height, PixelFormat format, DepthStencil depthStencil);

    // Starts drawing into the texture, keeping what it holds. The renderer is the director's
    // unless one is given.
    void begin(Renderer* renderer = nullptr);
    // The same after clearing colour, and depth (to 1) and stencil (to 0) when the target has them.
    void beginWithClear(float r, float g, float b, float a, Renderer* renderer = nullptr);
    void end();
    // Clears the texture to the colour.
    void clear(float r, float g, float b, float a);
    // Visits a node into the texture between begin and end; its transform is recomputed under
    // the given parent transform.
    void visitNode(Node* node, const Mat4& parentTransform = Mat4());
    // The renderer of the current begin (null outside begin / end).
    Renderer* renderer() const { return renderer_; }

    Texture2D* getTexture() const { return texture_.get(); }
    // Shows the texture upright, centred on the node's position; drawn when the node is visited.
    Sprite* getSprite() const { return sprite_.get(); }
    int pixelsWide() const { return texture_ ? texture_->pixelsWide() : 0; }
    int pixelsHigh() const { return texture_ ? texture_->pixelsHigh() : 0; }

    // The texture's pixels, upright, straight alpha (RGBA) or RGB. Drawing queued for the texture
    // is done first when no frame is being drawn. False without a context.
    bool newImage(Image* image, bool withAlpha = true);
    // Writes an upright PNG (RGBA or RGB) at the path as given. Outside a frame the file is
    // written now; inside one, after the frame's drawing up to this call. The callback follows on
    // the engine thread at the next frame step. False when the save cannot be made now (no
    // context, write failure) or cannot be queued; the callback still reports the failure.
    bool saveToFile(const std::string& path, bool withAlpha = true, SaveCallback callback = nullptr);

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    RenderTexture() = default;

protected:
    ~RenderTexture() override;

private:
    void pushGroup(bool clear, float r, float g, float b, float a, Renderer* renderer);
    bool readPixels(Image* image, bool withAlpha);
    bool writeFile(const std::string& path, bool withAlpha);

    RefPtr<Texture2D> texture_;
    RefPtr<Sprite> sprite_;
    std::unique_ptr<direct::FrameBuffer> frame_;  // draws into texture_
    Renderer* renderer_ = nullptr;
};

}  // namespace engine
