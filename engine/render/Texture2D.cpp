/*
 * Turns pixel rows into GL textures and keeps size, format and sampling flags beside the GL name.
 * Image pixels with alpha are premultiplied first; both factories end in initWithData, which
 * creates the name and uploads. The sampling setters store a flag and call applyParameters, which
 * does nothing without a name or a current context, so a flag set early reaches GL at the next
 * upload. Binds and deletes go through GLStateCache rather than straight to GL.
 */
#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/GLSupport.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

GLenum glFormat(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888: return GL_RGBA;
        case PixelFormat::RGB888: return GL_RGB;
        case PixelFormat::A8: return GL_ALPHA;
        case PixelFormat::I8: return GL_LUMINANCE;
    }
    return GL_RGBA;
}

}  // namespace

int bytesPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888: return 4;
        case PixelFormat::RGB888: return 3;
        case PixelFormat::A8:
        case PixelFormat::I8: return 1;
    }
    return 4;
}

Texture2D* Texture2D::createWithImage(const Image& image) {
    Texture2D* texture = createWithInit<Texture2D>();
    if (texture && !texture->initWithImage(image)) return nullptr;  // the pool drops it
    return texture;
}

Texture2D* Texture2D::createWithData(const void* pixels, PixelFormat format, int pixelsWide, int pixelsHigh,
                                     bool premultipliedAlpha) {
    Texture2D* texture = createWithInit<Texture2D>();
    if (texture && !texture->initWithData(pixels, format, pixelsWide, pixelsHigh, premultipliedAlpha)) {
        return nullptr;
    }
    return texture;
}

std::vector<uint8_t> premultipliedPixels(const Image& image) {
    std::vector<uint8_t> pixels(image.data(), image.data() + image.dataSize());
    if (!image.hasAlpha()) return pixels;
    // The i + 3 bound keeps a trailing group of fewer than four bytes from being read past the
    // end. Alpha 255 would leave the colour as it is, so skipping it only saves work.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        unsigned a = pixels[i + 3];
        if (a == 255) continue;
        // Adding 127 before the division rounds to nearest: colour 100 with alpha 129 gives (12900
        // + 127) / 255 = 51, where plain division gives 50.
        pixels[i] = uint8_t((pixels[i] * a + 127) / 255);
        pixels[i + 1] = uint8_t((pixels[i + 1] * a + 127) / 255);
        pixels[i + 2] = uint8_t((pixels[i + 2] * a + 127) / 255);
    }
    return pixels;
}

Texture2D::~Texture2D() {
    if (name_ != 0 && gl::hasCurrentContext()) GLStateCache::instance().deleteTexture(name_);
}

bool Texture2D::initWithImage(const Image& image) {
    if (image.empty()) return false;
    // Without alpha each pixel is opaque, and for those premultiplied and plain colour are the
    // same, so the flag is passed as true with no conversion.
    if (!image.hasAlpha()) {
        // GL rows run bottom to top, image rows top to bottom: texture coordinate v = 0 is the
        // image's top row, which is what sprites expect.
        return initWithData(image.data(), PixelFormat::RGB888, image.width(), image.height(), true);
    }
    const std::vector<uint8_t> premultiplied = premultipliedPixels(image);
    return initWithData(premultiplied.data(), PixelFormat::RGBA8888, image.width(), image.height(), true);
}

bool Texture2D::initWithData(const void* pixels, PixelFormat format, int pixelsWide, int pixelsHigh,
                             bool premultipliedAlpha) {
    // Both size checks come before the first member changes, so a refused call leaves the earlier
    // texture and its generation intact.
    if (pixelsWide <= 0 || pixelsHigh <= 0) return false;
    bool haveGL = gl::hasCurrentContext();
    if (haveGL) {
        int maxSize = gl::maxTextureSize();
        if (pixelsWide > maxSize || pixelsHigh > maxSize) {
            log("Texture2D: %d x %d exceeds the GL limit of %d", pixelsWide, pixelsHigh, maxSize);
            return false;
        }
    }
    width_ = pixelsWide;
    height_ = pixelsHigh;
    format_ = format;
    premultiplied_ = premultipliedAlpha;
    mipmapped_ = false;
    ++generation_;
    if (!haveGL) return true;

    GLStateCache& cache = GLStateCache::instance();
    // The name is made once and reused, so a second initialisation replaces the content under the
    // same name.
    if (name_ == 0) glGenTextures(1, &name_);
    cache.bindTexture(0, name_);
    // GL's default alignment of 4 expects padded rows: an RGB row 3 pixels wide is 9 bytes, but GL
    // would step 12 and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum f = glFormat(format);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(f), pixelsWide, pixelsHigh, 0, f, GL_UNSIGNED_BYTE, pixels);
    applyParameters();
    return true;
}

void Texture2D::applyParameters() {
    if (name_ == 0 || !gl::hasCurrentContext()) return;
    GLStateCache::instance().bindTexture(0, name_);
    GLint filter = antiAliased_ ? GL_LINEAR : GL_NEAREST;
    // A mipmap filter is chosen only once the chain exists, because GL treats a texture with
    // missing levels as incomplete. This is why initWithData clears mipmapped_ before it gets
    // here.
    GLint minFilter = !mipmapped_ ? filter : antiAliased_ ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    GLint wrap = repeat_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void Texture2D::setAntiAliasTexParameters() {
    antiAliased_ = true;
    applyParameters();
}

void Texture2D::setAliasTexParameters() {
    antiAliased_ = false;
    applyParameters();
}

void Texture2D::setRepeat(bool repeat) {
    repeat_ = repeat;
    applyParameters();
}

bool Texture2D::generateMipmap() {
    // A power of two has a single bit set, so n & (n - 1) clears it to 0: 64 & 63 is 0, while 96 &
    // 95 is 64.
    auto powerOfTwo = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
    if (name_ == 0 || !gl::hasCurrentContext() || !powerOfTwo(width_) || !powerOfTwo(height_)) return false;
    GLStateCache::instance().bindTexture(0, name_);
    glGenerateMipmap(GL_TEXTURE_2D);
    mipmapped_ = true;
    applyParameters();
    return true;
}

}  // namespace engine
