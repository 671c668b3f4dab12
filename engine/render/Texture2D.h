#pragma once
// A GL texture with its size and pixel format.
//
// Alpha convention of the engine: textures made from images hold premultiplied alpha (RGBA
// images are premultiplied while they are uploaded), and are drawn with
// BlendFunc::premultiplied() (ONE, ONE_MINUS_SRC_ALPHA). hasPremultipliedAlpha() tells nodes
// which blend function a texture wants.
//
// Textures made while no GL context is current keep their size and format but have GL name 0
// (the scene graph can be built without GL; such textures draw nothing useful).
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Image;

enum class PixelFormat : uint8_t {
    RGBA8888,  // 4 bytes per pixel
    RGB888,    // 3 bytes
    A8,        // alpha only: samples as (0, 0, 0, a); glyph textures
    I8,        // intensity: samples as (i, i, i, 1)
};
int bytesPerPixel(PixelFormat format);

// The image's pixels as a texture made from it holds them: RGBA with the colour premultiplied by
// alpha (rounded to nearest), RGB as they are.
std::vector<uint8_t> premultipliedPixels(const Image& image);

class Texture2D : public Ref {
public:
    // Autoreleased; null when the image is empty or too large for GL.
    static Texture2D* createWithImage(const Image& image);
    // Tightly packed pixels; the first row is texture coordinate v = 0 (an image's top row, a
    // frame buffer's bottom row). Null pixels leave the content undefined (render targets).
    static Texture2D* createWithData(const void* pixels, PixelFormat format, int pixelsWide, int pixelsHigh,
                                     bool premultipliedAlpha = true);

    // (Re)initialises from an image: RGBA images become premultiplied RGBA8888, RGB images
    // RGB888. The GL name stays, so everything drawing this texture shows the new image.
    bool initWithImage(const Image& image);
    bool initWithData(const void* pixels, PixelFormat format, int pixelsWide, int pixelsHigh,
                      bool premultipliedAlpha = true);

    unsigned name() const { return name_; }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    // Size in points; the engine draws one point per texture pixel.
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    PixelFormat getPixelFormat() const { return format_; }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    // The blend function drawing the texture wants: premultiplied() for premultiplied alpha, else
    // alphaNonPremultiplied().
    BlendFunc preferredBlendFunc() const {
        return premultiplied_ ? BlendFunc::premultiplied() : BlendFunc::alphaNonPremultiplied();
    }
    // Changes on every (re)initialisation, so users of texture coordinates can notice a new size.
    uint32_t generation() const { return generation_; }

    // Linear (anti-aliased) or nearest (aliased) sampling; textures start anti-aliased.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    bool isAntiAliased() const { return antiAliased_; }
    // Repeat or clamp to edge (the default) in both directions.
    void setRepeat(bool repeat);
    // Builds the mipmap chain from the current pixels, so that the texture drawn much smaller than
    // its size is sampled smoothly (trilinear while anti-aliased) instead of aliasing. GL ES 2.0
    // mipmaps only power-of-two textures: false for any other size, or without GL. A new image
    // (initWithImage, initWithData) drops the chain.
    bool generateMipmap();
    bool hasMipmaps() const { return mipmapped_; }

    // The context that held the texture is gone: forget the GL name without deleting it.
    void forgetGLObjects() { name_ = 0; }

protected:
    Texture2D() = default;
    ~Texture2D() override;
    template <class T, class... Args>
    friend T* createWithInit(Args&&... args);

private:
    bool init() { return true; }
    void applyParameters();

    unsigned name_ = 0;
    int width_ = 0, height_ = 0;
    PixelFormat format_ = PixelFormat::RGBA8888;
    bool premultiplied_ = true;
    bool antiAliased_ = true;
    bool repeat_ = false;
    bool mipmapped_ = false;
    uint32_t generation_ = 0;
};

}  // namespace engine
