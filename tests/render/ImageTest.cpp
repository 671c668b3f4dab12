/*
 * Tests image decoding, encoding and pixel access against pictures computed from a formula or
 * built from flat colours. Small helpers make PNG and JPEG bytes in memory, partly through libpng
 * and libjpeg directly, so the decoder also meets data the engine's own encoder did not write.
 * Damaged and truncated variants are derived from a good file, and the tests expect a refused
 * image to end up empty even if it held pixels before. Reading only the size is tested separately,
 * because it accepts some files that decoding refuses.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/GLTestSupport.h"
#include "engine/render/Image.h"

using namespace engine;
using namespace testing_support;

namespace {

// Gives neighbouring pixels different values, so swapped axes or channels show up. The casts wrap
// modulo 256 on larger images. Pixel (3, 2) is (120, 140, 59, 163).
Color4B pattern(int x, int y) { return Color4B(uint8_t(x * 40), uint8_t(y * 70), uint8_t(x * y * 9 + 5), uint8_t(255 - x * 30 - y)); }

// Packs three bytes per pixel with no row padding, top row first; 5 x 3 pixels make 45 bytes.
Image rgbImage(int w, int h) {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = pattern(x, y);
            bytes.insert(bytes.end(), {c.r, c.g, c.b});
        }
    Image image;
    image.initWithRawData(bytes.data(), bytes.size(), w, h, Image::Format::RGB8);
    return image;
}

std::vector<uint8_t> encode(const Image& image, bool withAlpha) {
    std::vector<uint8_t> bytes;
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
    // returning void. A failure is recorded and the caller still gets the vector.
    EXPECT_TRUE(image.encodePNG(&bytes, withAlpha));
    return bytes;
}

// PNG bytes written straight with libpng's simplified writer, for formats the engine never writes.
std::vector<uint8_t> pngOf(png_uint_32 format, int w, int h, const void* pixels, const void* colormap = nullptr,
                           int colormapEntries = 0) {
    png_image png;
    // libpng requires the fields not set below to be zero, the opaque pointer above all.
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(w);
    png.height = png_uint_32(h);
    png.format = format;
    png.colormap_entries = png_uint_32(colormapEntries);
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the space needed. The second call takes that size as
    // the capacity and replaces it with the count written, which the resize then applies. The row
    // stride of 0 means tightly packed rows.
    EXPECT_TRUE(png_image_write_to_memory(&png, nullptr, &size, 0, pixels, 0, colormap));
    std::vector<uint8_t> bytes(size);
    EXPECT_TRUE(png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels, 0, colormap));
    bytes.resize(size);
    return bytes;
}

// Compresses packed 8-bit pixels, 3 components for RGB and otherwise grey, into a JPEG in memory.
// The order matters to libjpeg: the error manager comes before the create call, the input colour
// space before the defaults, and the quality after them.
std::vector<uint8_t> jpegOf(int w, int h, int components, const std::vector<uint8_t>& pixels) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(w);
    info.image_height = JDIMENSION(h);
    info.input_components = components;
    info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline itself, so the loop has no counter of its own.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(&pixels[size_t(info.next_scanline) * size_t(w) * size_t(components)]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // Copied before the free below. The memory destination allocates this buffer with malloc and
    // leaves it to the caller; destroying the compressor does not release it.
    std::vector<uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    free(out);
    return bytes;
}

void expectNear(Color4B actual, Color4B expected, int tolerance) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    // Alpha is compared exactly: JPEG stores none, so no loss can excuse a difference.
    EXPECT_EQ(actual.a, expected.a);
}

TEST(ImageTest, PNGRoundTripKeepsEveryPixel) {
    struct Case {
        bool sourceAlpha, withAlpha;
    };
    // Covers both source formats with both output formats, so alpha is kept, absent, dropped or
    // added.
    for (const Case& c : {Case{true, true}, Case{false, false}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(std::string(c.sourceAlpha ? "RGBA" : "RGB") + (c.withAlpha ? " as RGBA" : " as RGB"));
        Image source = c.sourceAlpha ? makeImage(5, 3, pattern) : rgbImage(5, 3);
        Image decoded;
        std::vector<uint8_t> bytes = encode(source, c.withAlpha);
        ASSERT_TRUE(decoded.initWithImageData(bytes.data(), bytes.size()));
        EXPECT_EQ(decoded.width(), 5);
        EXPECT_EQ(decoded.height(), 3);
        EXPECT_EQ(decoded.hasAlpha(), c.withAlpha);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                Color4B expected = pattern(x, y);
                // Alpha survives only if the source has it and the file stores it. Pixel (4, 2)
                // has alpha 133 in that case and 255 in the other three. The colours are expected
                // unchanged each time, so neither direction may premultiply them.
                if (!c.sourceAlpha || !c.withAlpha) expected.a = 255;
                Color4B got = decoded.pixelAt(x, y);
                EXPECT_EQ(got, expected) << "at " << x << ", " << y;
            }
    }
}

TEST(ImageTest, SavesAndLoadsFiles) {
    testing_support::TempDir dir;
    Image source = makeImage(4, 4, pattern);
    ASSERT_TRUE(source.saveToFile(dir.file("a.png"), true));
    Image loaded;
    ASSERT_TRUE(loaded.initWithImageFile(dir.file("a.png")));
    EXPECT_EQ(loaded.pixelAt(3, 2), pattern(3, 2));
    // Saving does not create missing directories; it reports failure.
    EXPECT_FALSE(source.saveToFile(dir.file("missing/dir/a.png")));
    EXPECT_FALSE(Image().saveToFile(dir.file("empty.png")));
    // The image still holds the picture loaded above, so the next check shows that a failed load
    // discards the old pixels.
    EXPECT_FALSE(loaded.initWithImageFile(dir.file("nothing.png")));
    EXPECT_TRUE(loaded.empty());
}

TEST(ImageTest, GreyAndPaletteImagesExpandToRGBOrRGBA) {
    const uint8_t grey[4] = {0, 85, 170, 255};
    std::vector<uint8_t> greyPng = pngOf(PNG_FORMAT_GRAY, 2, 2, grey);
    Image image;
    ASSERT_TRUE(image.initWithImageData(greyPng.data(), greyPng.size()));
    EXPECT_EQ(image.format(), Image::Format::RGB8);
    EXPECT_EQ(image.pixelAt(1, 0), Color4B(85, 85, 85, 255));
    EXPECT_EQ(image.pixelAt(1, 1), Color4B(255, 255, 255, 255));

    // Three RGBA entries: opaque red, half-transparent blue and a fully transparent colour. The
    // indices run row by row, so pixel (0, 1) is the third index and picks the transparent entry.
    const uint8_t colormap[] = {255, 0, 0, 255, 0, 0, 255, 128, 10, 20, 30, 0};
    const uint8_t indices[] = {0, 1, 2, 1};
    std::vector<uint8_t> palettePng = pngOf(PNG_FORMAT_RGBA_COLORMAP, 2, 2, indices, colormap, 3);
    ASSERT_TRUE(image.initWithImageData(palettePng.data(), palettePng.size()));
    EXPECT_EQ(image.format(), Image::Format::RGBA8);
    EXPECT_EQ(image.pixelAt(0, 0), Color4B(255, 0, 0, 255));
    EXPECT_EQ(image.pixelAt(1, 0), Color4B(0, 0, 255, 128));
    EXPECT_EQ(image.pixelAt(0, 1).a, 0);
}

TEST(ImageTest, DecodesJPEGColourAndGrey) {
    // Flat halves survive JPEG's loss within a few levels.
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The halves meet on the border of an 8 x 8 block. Chroma is stored at half resolution
            // by default and can bleed across that border, so the samples at x = 2 and x = 13 stay
            // well away from it.
            if (x < 8) {
                rgb.insert(rgb.end(), {200, 30, 40});
            } else {
                rgb.insert(rgb.end(), {20, 120, 220});
            }
        }
    std::vector<uint8_t> bytes = jpegOf(16, 16, 3, rgb);
    Image image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), bytes.size()));
    EXPECT_EQ(image.format(), Image::Format::RGB8);
    EXPECT_EQ(image.width(), 16);
    expectNear(image.pixelAt(2, 2), Color4B(200, 30, 40, 255), 4);
    expectNear(image.pixelAt(13, 13), Color4B(20, 120, 220, 255), 4);

    std::vector<uint8_t> grey(16 * 8, 90);
    bytes = jpegOf(16, 8, 1, grey);
    ASSERT_TRUE(image.initWithImageData(bytes.data(), bytes.size()));
    expectNear(image.pixelAt(5, 5), Color4B(90, 90, 90, 255), 2);

    // Cut short: libjpeg only warns; the image is refused.
    bytes = jpegOf(16, 16, 3, rgb);
    bytes.resize(bytes.size() / 2);
    EXPECT_FALSE(image.initWithImageData(bytes.data(), bytes.size()));
    EXPECT_TRUE(image.empty());
}

// Sets the IHDR size of a PNG and fixes the chunk's CRC, so only the size is wrong.
std::vector<uint8_t> withHeaderSize(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
    // Skips the 8-byte signature and the 4-byte chunk length. From here the type takes 4 bytes and
    // the data 13, so the width is at 4, the height at 8 and the CRC at 17.
    uint8_t* ihdr = &png[12];  // chunk type, then width and height
    // PNG stores integers with the high byte first: 100000 becomes 00 01 86 A0.
    auto put = [](uint8_t* p, uint32_t v) {
        p[0] = uint8_t(v >> 24);
        p[1] = uint8_t(v >> 16);
        p[2] = uint8_t(v >> 8);
        p[3] = uint8_t(v);
    };
    put(ihdr + 4, w);
    put(ihdr + 8, h);
    // The CRC covers the type and the data, 17 bytes, so it has to be computed after both sizes
    // are in place.
    put(ihdr + 17, uint32_t(crc32(0, ihdr, 17)));
    return png;
}

TEST(ImageTest, MalformedDataFailsCleanly) {
    std::vector<uint8_t> good = encode(makeImage(16, 16, pattern), true);
    std::vector<uint8_t> corrupt = good;
    // XOR with a non-zero value changes each byte it touches, whatever that byte was.
    for (size_t i = 60; i < 70 && i < corrupt.size(); ++i) corrupt[i] ^= 0x5A;
    std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
    std::vector<uint8_t> signatureOnly(good.begin(), good.begin() + 8);
    // The segment declares 16 bytes including its own length field, but only 5 of the 14 that
    // should follow are present.
    std::vector<uint8_t> jpegHeaderOnly = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0};
    std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"not an image", text},
        {"PNG signature only", signatureOnly},
        {"PNG cut in half", truncated},
        {"PNG with damaged bytes", corrupt},
        {"PNG claiming 100000 x 100000", withHeaderSize(good, 100000, 100000)},
        {"PNG claiming 0 x 16", withHeaderSize(good, 0, 16)},
        {"JPEG header only", jpegHeaderOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with real pixels, so an image that merely kept its old state on failure would not
        // pass as empty.
        Image image = makeImage(2, 2, pattern);
        EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size()));
        EXPECT_TRUE(image.empty());
        EXPECT_EQ(image.width(), 0);
    }
    Image image;
    EXPECT_FALSE(image.initWithImageData(nullptr, 10));
    uint8_t few[5] = {};
    // 2 x 2 pixels of RGB8 need 12 bytes and only 5 are given.
    EXPECT_FALSE(image.initWithRawData(few, sizeof(few), 2, 2, Image::Format::RGB8));
    EXPECT_FALSE(image.initWithRawData(few, sizeof(few), -1, 2, Image::Format::RGB8));
}

// A PNG states its size in its first chunk, so half a file is enough. A claim of 100000 x 100000
// is also reported here although decoding refuses it: success does not promise that the image can
// be decoded. A JPEG keeps its size in a later segment, so its opening bytes alone fail.
TEST(ImageTest, ReadSizeTakesTheHeaderAloneWithoutDecoding) {
    const std::vector<uint8_t> png = encode(makeImage(16, 9, pattern), true);
    const std::vector<uint8_t> jpeg = jpegOf(7, 5, 3, std::vector<uint8_t>(7 * 5 * 3, 128));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool read;
        int width, height;
    };
    const Case cases[] = {
        {"PNG", png, true, 16, 9},
        {"PNG cut in half", std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2)), true, 16, 9},
        {"PNG claiming 100000 x 100000", withHeaderSize(png, 100000, 100000), true, 100000, 100000},
        {"PNG claiming 0 x 16", withHeaderSize(png, 0, 16), false, 0, 0},
        {"PNG signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8), false, 0, 0},
        {"JPEG", jpeg, true, 7, 5},
        {"JPEG header only", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0}, false, 0, 0},
        {"not an image", {'h', 'e', 'l', 'l', 'o'}, false, 0, 0},
        {"empty", {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int width = -1, height = -1;
        EXPECT_EQ(Image::readSize(c.bytes.data(), c.bytes.size(), &width, &height), c.read);
        // On failure only the return value is checked, not what became of the two outputs.
        if (c.read) {
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
        }
    }
}

// With three rows the outer two swap and the middle one stays. Coordinates run from 0 to 2, so x =
// 3 and y = -1 are the first ones outside.
TEST(ImageTest, FlipsRowsAndAnswersOutsidePixelsTransparent) {
    Image image = makeImage(3, 3, pattern);
    image.flipVertically();
    EXPECT_EQ(image.pixelAt(1, 0), pattern(1, 2));
    EXPECT_EQ(image.pixelAt(1, 2), pattern(1, 0));
    EXPECT_EQ(image.pixelAt(1, 1), pattern(1, 1));
    EXPECT_EQ(image.pixelAt(3, 0), Color4B(0, 0, 0, 0));
    EXPECT_EQ(image.pixelAt(0, -1), Color4B(0, 0, 0, 0));
}

}  // namespace
