/*
 * Draws nodes into a texture, then shows the result, reads it back or writes it to a file. begin
 * opens a renderer group whose callbacks bind and unbind the frame buffer, visitNode queues a
 * node's drawing into that group, and end closes it. renderer_ ties these calls together: it is
 * set between begin and end, and visitNode and end do nothing while it is null. Queued drawing
 * reaches the texture only when the renderer runs the group, so newImage and saveToFile flush
 * first when no frame is in progress. Both read through readPixels, which settles alpha and row
 * order.
 */
#include "engine/nodes/RenderTexture.h"

#include <algorithm>
#include <memory>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/direct/FrameBuffer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/GLSupport.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format, DepthStencil depthStencil) {
    RenderTexture* target = createWithInit<RenderTexture>();
    return target && target->initWithSize(width, height, format, depthStencil) ? target : nullptr;
}

bool RenderTexture::initWithSize(int width, int height, PixelFormat format, DepthStencil depthStencil) {
    if (format != PixelFormat::RGBA8888 && format != PixelFormat::RGB888) {
        log("RenderTexture: only RGBA8888 and RGB888 targets are supported");
        return false;
    }
    if (!gl::hasCurrentContext()) {
        log("RenderTexture: no GL context");
        return false;
    }
    // No pixels are supplied. The texture has to exist before the frame buffer, which is set up
    // below to draw into it by its GL name.
    texture_ = Texture2D::createWithData(nullptr, format, width, height);
    if (!texture_) return false;

    direct::FrameBufferDef def;
    def.width = width;
    def.height = height;
    def.depthStencil = depthStencil == DepthStencil::Depth24Stencil8;
    def.rgb = format == PixelFormat::RGB888;
    def.colourTexture = texture_->name();
    def.owner = "RenderTexture";
    frame_ = std::make_unique<direct::FrameBuffer>(def);
    if (!frame_->valid()) return false;

    sprite_ = Sprite::createWithTexture(texture_.get());
    if (!sprite_) return false;
    sprite_->setFlippedY(true);
    return true;
}

RenderTexture::~RenderTexture() = default;

// ---- drawing into the texture -----------------------------------------------------------------

void RenderTexture::pushGroup(bool clear, float r, float g, float b, float a, Renderer* renderer) {
    // A set renderer_ means a group is open. A second begin leaves that group untouched, so the
    // next end closes the first one.
    if (renderer_) {
        log("RenderTexture: begin while already begun; ignored");
        return;
    }
    renderer_ = renderer ? renderer : Director::getInstance()->getRenderer();
    if (!renderer_) return;
    RefPtr<RenderTexture> self(this);  // alive until the group is drawn
    GroupCommand group;
    // The callbacks run when the renderer reaches the group, not during this call, so the clear
    // colour is captured by value. Binding precedes clearing because GL clears whichever frame
    // buffer is bound.
    group.onBegin = [self, clear, r, g, b, a] {
        self->frame_->bind();
        if (clear) direct::clearFrame(Color4F(r, g, b, a), self->frame_->hasDepthStencil());
    };
    group.onEnd = [self] { self->frame_->unbind(); };
    group.hasProjection = true;
    group.projection = Mat4::orthographic(0, float(pixelsWide()), 0, float(pixelsHigh()), -1024, 1024);
    renderer_->pushGroup(std::move(group));
}

void RenderTexture::begin(Renderer* renderer) { pushGroup(false, 0, 0, 0, 0, renderer); }

void RenderTexture::beginWithClear(float r, float g, float b, float a, Renderer* renderer) {
    pushGroup(true, r, g, b, a, renderer);
}

void RenderTexture::end() {
    if (!renderer_) return;
    Renderer* renderer = renderer_;
    // Reset before the flush, so that commands run by it find this object already ended.
    renderer_ = nullptr;
    renderer->popGroup();
    if (!renderer->isInFrame()) renderer->flush();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::visitNode(Node* node, const Mat4& parentTransform) {
    if (!node || !renderer_) return;
    node->visit(renderer_, parentTransform, kFlagTransformDirty);
}

void RenderTexture::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // The sprite is never added as a child, so it has to be visited here by hand.
    if (sprite_) sprite_->visit(renderer, transform, flags | kFlagTransformDirty);
}

// ---- reading back -----------------------------------------------------------------------------

bool RenderTexture::readPixels(Image* image, bool withAlpha) {
    if (!image || !frame_ || !frame_->valid()) return false;
    const int w = pixelsWide(), h = pixelsHigh();
    std::vector<uint8_t> pixels;
    if (!frame_->readPixels(pixels)) return false;
    if (withAlpha) {
        // Drawing leaves premultiplied colours; a PNG holds straight ones.
        for (size_t i = 0; i < pixels.size(); i += 4) {
            // Undoes the premultiplication, rounding to nearest: colour 64 at alpha 128 gives (64
            // * 255 + 64) / 128 = 128. Alpha 255 would change nothing and alpha 0 would divide by
            // zero, so both are handled apart. The cap at 255 covers a colour larger than its
            // alpha, which additive blending can leave.
            unsigned alpha = pixels[i + 3];
            if (alpha == 255) continue;
            for (int c = 0; c < 3; ++c) {
                pixels[i + c] = alpha == 0 ? 0 : uint8_t(std::min(255u, (pixels[i + c] * 255u + alpha / 2) / alpha));
            }
        }
        if (!image->initWithRawData(pixels.data(), pixels.size(), w, h, Image::Format::RGBA8)) return false;
    } else {
        // Packs RGBA to RGB within the same buffer. The write index never passes the read index
        // (pixel 1 moves from bytes 4-6 to 3-5), so no unread pixel is overwritten. The vector
        // keeps its RGBA length, hence the explicit byte count below.
        for (size_t i = 0, o = 0; i < pixels.size(); i += 4, o += 3) {
            pixels[o] = pixels[i];
            pixels[o + 1] = pixels[i + 1];
            pixels[o + 2] = pixels[i + 2];
        }
        if (!image->initWithRawData(pixels.data(), size_t(w) * size_t(h) * 3, w, h, Image::Format::RGB8)) return false;
    }
    image->flipVertically();
    return true;
}

bool RenderTexture::newImage(Image* image, bool withAlpha) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (renderer && !renderer->isInFrame()) renderer->flush();
    return readPixels(image, withAlpha);
}

bool RenderTexture::writeFile(const std::string& path, bool withAlpha) {
    Image image;
    if (!readPixels(&image, withAlpha)) {
        log("RenderTexture: cannot read the pixels for \"%s\"", path.c_str());
        return false;
    }
    return image.saveToFile(path, withAlpha);
}

bool RenderTexture::saveToFile(const std::string& path, bool withAlpha, SaveCallback callback) {
    RefPtr<RenderTexture> self(this);
    // The captured self keeps the render texture alive until the callback has run, even if the
    // caller drops it meanwhile.
    auto report = [self, path, callback](bool written) {
        if (callback) runOnEngineThread([self, path, callback, written] { callback(self.get(), path, written); });
    };
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer || !renderer->isInFrame()) {
        if (renderer) renderer->flush();
        bool written = writeFile(path, withAlpha);
        report(written);
        return written;
    }
    // The true returned here means only that the save is queued; whether the file was written is
    // known only to the callback.
    renderer->addCustom([self, path, withAlpha, report] { report(self->writeFile(path, withAlpha)); });
    return true;
}

}  // namespace engine
