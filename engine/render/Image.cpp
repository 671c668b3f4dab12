/*
 * Decodes PNG and JPEG data into tightly packed 8-bit RGB or RGBA rows and encodes them back to
 * PNG. initWithImageFile reads a file and passes it to initWithImageData, which picks a decoder
 * from the leading bytes; saveToFile goes through encodePNG and writePng. The init methods clear
 * the old picture first and leave the image empty on failure. libjpeg and the PNG writer report
 * errors by longjmp, which skips C++ destructors, so their pixel and output buffers are owned
 * outside the function that jumps.
 */
#include "engine/render/Image.h"

#include <png.h>
#include <zlib.h>
#include <setjmp.h>
#include <stdio.h>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

// Takes 64-bit sides so that the libraries' unsigned values compare without wrapping. Limiting
// each side also bounds the later products of width, height and channels.
bool sizeAllowed(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && width <= uint64_t(Image::kMaxSide) &&
           height <= uint64_t(Image::kMaxSide);
}

bool isPNG(const uint8_t* data, size_t size) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size test comes first, so short input is refused without reading past its end.
    return size >= 8 && std::memcmp(data, signature, 8) == 0;
}

bool isJPEG(const uint8_t* data, size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// libjpeg reports errors through a callback that must not return: jump back to the decoder.
struct JpegErrorManager {
    // Has to stay the first member: libjpeg hands back a pointer to base, and jpegErrorExit casts
    // it to the whole struct to reach jump.
    jpeg_error_mgr base;
    jmp_buf jump;
};

void jpegErrorExit(j_common_ptr info) {
    longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

void jpegSilentMessage(j_common_ptr) {}

// Points the decoder's errors at `errors` (whose jump the caller sets with setjmp) and keeps
// libjpeg's messages quiet.
void useJpegErrors(jpeg_decompress_struct& info, JpegErrorManager& errors) {
    // The error handlers go in before jpeg_create_decompress, which can already report an error.
    // Zeroing info first lets jpeg_destroy_decompress run even if creation failed.
    std::memset(&info, 0, sizeof(info));
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jpegErrorExit;
    errors.base.output_message = jpegSilentMessage;
}

}  // namespace

bool Image::initWithImageFile(const std::string& path) {
    clear();
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty()) {
        log("Image: cannot read \"%s\"", path.c_str());
        return false;
    }
    if (!initWithImageData(bytes.data(), bytes.size())) {
        log("Image: cannot decode \"%s\"", path.c_str());
        return false;
    }
    return true;
}

bool Image::initWithImageData(const void* data, size_t size) {
    clear();
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (!bytes || size == 0) return false;
    bool ok = false;
    if (isPNG(bytes, size)) {
        ok = decodePNG(bytes, size);
    } else if (isJPEG(bytes, size)) {
        ok = decodeJPEG(bytes, size);
    }
    // A decoder can fail after storing part of its result (decodeJPEG sets width_ and height_
    // before its last check), so everything is reset here.
    if (!ok) clear();
    return ok;
}

// Reads the header without decoding pixels. The sides are checked against the range of int and not
// kMaxSide, so a true result does not promise that decoding will accept the picture. A null width
// or height is skipped, and on failure neither is written.
bool Image::readSize(const void* data, size_t size, int* width, int* height) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (!bytes || size == 0) return false;
    uint64_t w = 0, h = 0;
    if (isPNG(bytes, size)) {
        png_image png;
        std::memset(&png, 0, sizeof(png));
        png.version = PNG_IMAGE_VERSION;
        const bool read = png_image_begin_read_from_memory(&png, bytes, size) != 0;
        w = png.width;
        h = png.height;
        png_image_free(&png);
        if (!read) return false;
    } else if (isJPEG(bytes, size)) {
        jpeg_decompress_struct info;
        JpegErrorManager errors;
        useJpegErrors(info, errors);
        if (setjmp(errors.jump)) {
            jpeg_destroy_decompress(&info);
            return false;
        }
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
        const bool read = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
        w = info.image_width;
        h = info.image_height;
        jpeg_destroy_decompress(&info);
        if (!read) return false;
    } else {
        return false;
    }
    if (w == 0 || h == 0 || w > uint64_t(INT32_MAX) || h > uint64_t(INT32_MAX)) return false;
    if (width) *width = int(w);
    if (height) *height = int(h);
    return true;
}

bool Image::decodePNG(const uint8_t* data, size_t size) {
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        png_image_free(&png);
        return false;
    }
    if (!sizeAllowed(png.width, png.height)) {
        png_image_free(&png);
        return false;
    }
    // The source's alpha flag picks the channel count; libpng converts palette, grey and 16-bit
    // pictures to the chosen 8-bit layout.
    bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // The size depends on png.format, so the format is set first: 10 x 4 pixels take 120 bytes as
    // RGB and 160 as RGBA. Decoding into a local buffer leaves pixels_ untouched until the read
    // has succeeded.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    // Row stride 0 means rows without padding, top row first; no background colour is needed
    // because alpha is kept.
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    png_image_free(&png);
    width_ = int(png.width);
    height_ = int(png.height);
    format_ = alpha ? Format::RGBA8 : Format::RGB8;
    pixels_.swap(pixels);
    return true;
}

bool Image::decodeJPEG(const uint8_t* data, size_t size) {
    jpeg_decompress_struct info;
    JpegErrorManager errors;
    useJpegErrors(info, errors);
    // Everything that needs cleaning after a jump is declared before setjmp and is plain data
    // or owned by the caller's object.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        pixels_.clear();
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
        !sizeAllowed(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;  // grey is expanded; CMYK has no conversion and fails
    jpeg_start_decompress(&info);
    // The stride below counts 3 bytes per pixel, so any other output would not fit the rows.
    if (info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    size_t stride = size_t(info.output_width) * 3;
    // Decodes straight into the member, because a local vector would leak if an error jumped out
    // of the loop.
    pixels_.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels_.data() + size_t(info.output_scanline) * stride;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
    }
    // Corrupt or truncated data only raises warnings in libjpeg (it fills the rest with grey);
    // treat them as failures.
    bool complete = info.output_scanline == info.output_height && errors.base.num_warnings == 0;
    // Finishing before all rows are read is itself an error in libjpeg, and finishing can add
    // warnings, hence the second look at the count.
    if (complete) jpeg_finish_decompress(&info);
    complete = complete && errors.base.num_warnings == 0;
    width_ = int(info.output_width);
    height_ = int(info.output_height);
    jpeg_destroy_decompress(&info);
    if (!complete) {
        pixels_.clear();
        return false;
    }
    format_ = Format::RGB8;
    return true;
}

// Copies the first width x height x channels bytes: 2 x 2 RGB8 needs 12, so 11 bytes fail, and of
// 16 bytes the last 4 are ignored. The source must not lie in this image's own pixels, which
// clear() releases before the copy. Negative sides turn into 0 and are refused.
bool Image::initWithRawData(const void* pixels, size_t size, int width, int height, Format format) {
    clear();
    if (!pixels || !sizeAllowed(uint64_t(width < 0 ? 0 : width), uint64_t(height < 0 ? 0 : height))) return false;
    size_t needed = size_t(width) * size_t(height) * (format == Format::RGBA8 ? 4 : 3);
    if (size < needed) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(pixels);
    pixels_.assign(bytes, bytes + needed);
    width_ = width;
    height_ = height;
    format_ = format;
    return true;
}

namespace {

void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

void pngWriteError(png_structp png, png_const_charp message) {
    log("Image: PNG encoding failed: %s", message);
    // libpng does not allow an error handler to return; this jumps to the setjmp in writePng.
    png_longjmp(png, 1);
}

void pngWriteWarning(png_structp, png_const_charp) {}

// Rows tightly packed, top row first. Captures and timelapse frames are written while the player
// waits, so the encoding favours speed: no row filter and zlib's fastest level, which on pictures
// of flat colours is also the smallest of the fast choices (a 512 x 512 capture: about 8 ms and
// 160 KB here, against 22 ms with every filter tried at the default level).
bool writePng(std::vector<uint8_t>* out, const uint8_t* pixels, int width, int height, bool withAlpha) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngWriteError, pngWriteWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    const size_t stride = size_t(width) * (withAlpha ? 4 : 3);
    // The jump target is set before any write call. On an error the output is emptied, so no
    // partial PNG reaches the caller.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out->clear();
        return false;
    }
    // An estimate that saves regrowing: 512 x 512 RGBA reserves 262144 bytes, a quarter of the raw
    // size, and the vector still grows beyond it if needed.
    out->reserve(stride * size_t(height) / 4);
    png_set_write_fn(png, out, appendPngBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, pixels + size_t(y) * stride);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool Image::encodePNG(std::vector<uint8_t>* out, bool withAlpha) const {
    if (!out || empty()) return false;
    out->clear();
    // Bring the pixels to the asked channel count first.
    std::vector<uint8_t> converted;
    // Stays on pixels_ when the format already matches; otherwise it is pointed into converted,
    // which must live until writePng returns.
    const uint8_t* source = pixels_.data();
    size_t count = size_t(width_) * size_t(height_);
    if (withAlpha && format_ == Format::RGB8) {
        converted.resize(count * 4);
        for (size_t i = 0; i < count; ++i) {
            std::memcpy(&converted[i * 4], &pixels_[i * 3], 3);
            converted[i * 4 + 3] = 255;
        }
        source = converted.data();
    } else if (!withAlpha && format_ == Format::RGBA8) {
        converted.resize(count * 3);
        // Alpha is dropped without blending, so a transparent pixel shows its stored colour.
        for (size_t i = 0; i < count; ++i) std::memcpy(&converted[i * 3], &pixels_[i * 4], 3);
        source = converted.data();
    }
    return writePng(out, source, width_, height_, withAlpha);
}

bool Image::saveToFile(const std::string& path, bool withAlpha) const {
    std::vector<uint8_t> bytes;
    if (!encodePNG(&bytes, withAlpha)) return false;
    if (!FileUtils::getInstance()->writeDataToFile(bytes, path)) {
        log("Image: cannot write \"%s\"", path.c_str());
        return false;
    }
    return true;
}

Color4B Image::pixelAt(int x, int y) const {
    if (empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    // In a 10 pixel wide RGB8 image, x 2, y 1 starts at byte (1 * 10 + 2) * 3 = 36.
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * size_t(bytesPerPixel())];
    return Color4B(p[0], p[1], p[2], hasAlpha() ? p[3] : 255);
}

void Image::flipVertically() {
    if (empty()) return;
    size_t stride = size_t(width_) * size_t(bytesPerPixel());
    std::vector<uint8_t> row(stride);
    // Rows swap from both ends inwards; with 5 rows, 0 trades with 4 and 1 with 3, and row 2
    // stays.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = &pixels_[size_t(top) * stride];
        uint8_t* b = &pixels_[size_t(bottom) * stride];
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

void Image::clear() {
    pixels_.clear();
    // Clearing the vector keeps its capacity; this asks for the memory back.
    pixels_.shrink_to_fit();
    width_ = height_ = 0;
    format_ = Format::RGBA8;
}

}  // namespace engine
