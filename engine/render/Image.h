#pragma once
// Decoded pixels in memory: PNG (libpng) and JPEG (libjpeg) in, PNG out.
//
// Decoding gives 8-bit RGBA when the file has alpha (an alpha channel or a transparency chunk)
// and 8-bit RGB otherwise; grey and palette images are expanded. Pixels keep straight (not
// premultiplied) alpha and rows run top to bottom. Malformed, truncated or oversized data makes
// init* return false and leaves the image empty.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace engine {

class Image {
public:
    enum class Format : uint8_t { RGBA8, RGB8 };
    // Neither side may exceed this, whatever a file's header claims.
    static constexpr int kMaxSide = 16384;

    Image() = default;

    // Reads (through FileUtils, so asset names resolve) and decodes a whole file; the format
    // comes from the data's signature.
    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const void* data, size_t size);
    // The width and height that encoded data (PNG or JPEG) declares in its header, read without
    // decoding the pixels, so a caller can refuse an image before paying for it. False when the
    // data is neither or its header is broken.
    static bool readSize(const void* data, size_t size, int* width, int* height);
    // Copies tightly packed pixels (width x height x 4 or 3 bytes, rows top to bottom).
    bool initWithRawData(const void* pixels, size_t size, int width, int height, Format format);

    // Encodes as PNG with or without the alpha channel (RGB images get opaque alpha, RGBA images
    // lose theirs). False on an empty image or an encoder failure.
    bool encodePNG(std::vector<uint8_t>* out, bool withAlpha) const;
    // Writes a PNG file at the path as given, atomically (FileUtils); whatever the extension
    // says. False when the file cannot be written.
    bool saveToFile(const std::string& path, bool withAlpha = true) const;

    bool empty() const { return pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    bool hasAlpha() const { return format_ == Format::RGBA8; }
    int bytesPerPixel() const { return format_ == Format::RGBA8 ? 4 : 3; }
    const uint8_t* data() const { return pixels_.data(); }
    uint8_t* data() { return pixels_.data(); }
    size_t dataSize() const { return pixels_.size(); }

    // The pixel at (x, y) from the top-left; RGB images answer alpha 255. Outside: transparent black.
    Color4B pixelAt(int x, int y) const;
    // Turns rows upside down (GL frame buffers store the bottom row first).
    void flipVertically();
    void clear();

private:
    bool decodePNG(const uint8_t* data, size_t size);
    bool decodeJPEG(const uint8_t* data, size_t size);

    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    Format format_ = Format::RGBA8;
};

}  // namespace engine
