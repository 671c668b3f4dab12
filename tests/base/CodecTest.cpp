/*
 * Checks Base64 coding and the inflater for zlib and gzip data. The inflate tests build their
 * input at run time: sampleBytes makes the plain data, compressZlib or compressGzip packs it with
 * zlib itself, and inflateData has to give the same bytes back. The Base64 failure tests start
 * with "stale" in the output, and the inflate tests reuse an output that may hold an earlier
 * result, so a failing call that leaves old content behind is noticed.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/base/Base64.h"
#include "engine/base/Inflate.h"

using namespace engine;

TEST(Base64, Rfc4648Vectors) {
    // The lengths run from 0 to 6 bytes, so each remainder of a division by 3 occurs. "foob" is
    // one full group "Zm9v" plus one byte, which takes two characters and two padding signs.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(base64Encode(std::string(plain)), encoded);
        std::string decoded = "stale";
        EXPECT_TRUE(base64Decode(encoded, decoded));
        EXPECT_EQ(decoded, plain);
    }
}

TEST(Base64, AllBytesRoundTripAndLenientForms) {
    std::vector<uint8_t> bytes;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    // 256 bytes are 85 groups of three and one byte over, so the padded ending is covered as well.
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<uint8_t>(i));
    std::vector<uint8_t> back;
    ASSERT_TRUE(base64Decode(base64Encode(bytes), back));
    EXPECT_EQ(back, bytes);

    std::string out;
    EXPECT_TRUE(base64Decode("Zm9v\r\n YmFy\n", out));  // line-wrapped
    EXPECT_EQ(out, "foobar");
    EXPECT_TRUE(base64Decode("Zm9vYg", out));  // padding left out
    EXPECT_EQ(out, "foob");
}

TEST(Base64, InvalidInputFailsWithEmptyOutput) {
    // A lone last character carries only 6 bits, too few for a byte, which rules out "Z" and
    // "Zm9vY". The others have too few or too many padding signs, data after the padding, or
    // characters outside the standard alphabet, such as the "-" and "_" of the URL form.
    const char* bad[] = {"Z", "Zg=", "Zm9vY", "Zm9v!", "Zg==Zg==", "=Zg=", "Zm=9", "Zg===", "Zm9v-_", "\x80\x81"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        std::string out = "stale";
        EXPECT_FALSE(base64Decode(text, out));
        EXPECT_TRUE(out.empty());
    }
}

namespace {

std::vector<uint8_t> sampleBytes() {
    std::vector<uint8_t> data;
    for (int i = 0; i < 200000; ++i) data.push_back(static_cast<uint8_t>((i * 7) ^ (i >> 5)));
    return data;
}

std::vector<uint8_t> compressZlib(const std::vector<uint8_t>& in) {
    // The size goes in as the capacity of the buffer and comes back as the packed length, so the
    // buffer is first made large enough for the worst case and then cut.
    uLongf size = compressBound(in.size());
    std::vector<uint8_t> out(size);
    EXPECT_EQ(compress2(out.data(), &size, in.data(), in.size(), 6), Z_OK);
    out.resize(size);
    return out;
}

std::vector<uint8_t> compressGzip(const std::vector<uint8_t>& in) {
    z_stream s{};
    // 15 is the largest window size, and adding 16 makes zlib write a gzip header and trailer
    // instead of its own.
    EXPECT_EQ(deflateInit2(&s, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<uint8_t> out(deflateBound(&s, in.size()) + 32);
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    // Z_STREAM_END from a single call needs room for the whole result, which is why the buffer is
    // sized with deflateBound beforehand.
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

}  // namespace

TEST(Inflate, ZlibAndGzipAreDetectedAndInflated) {
    const std::vector<uint8_t> plain = sampleBytes();
    const std::pair<const char*, std::vector<uint8_t>> inputs[] = {
        {"zlib", compressZlib(plain)},
        {"gzip", compressGzip(plain)},
    };
    for (const auto& [name, packed] : inputs) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> out;
        ASSERT_TRUE(inflateData(packed, out));
        EXPECT_EQ(out, plain);

        // Output cap: exactly enough passes, one byte less fails.
        EXPECT_TRUE(inflateData(packed, out, plain.size()));
        // 199999 bytes for 200000 bytes of data: the call must fail and also drop what it had
        // already unpacked.
        EXPECT_FALSE(inflateData(packed, out, plain.size() - 1));
        EXPECT_TRUE(out.empty());

        // Any truncation fails.
        for (size_t cut : {size_t(0), size_t(1), size_t(2), size_t(10), packed.size() / 2, packed.size() - 1}) {
            // Cuts of 1 and 2 bytes end in or just after the first header bytes, 10 is the length
            // of a plain gzip header without any body, and the last cut loses one byte of the
            // trailer only, after all the data.
            EXPECT_FALSE(inflateData(packed.data(), cut, out)) << "cut " << cut;
            EXPECT_TRUE(out.empty());
        }

        // A flipped byte in the body fails (bad data or bad checksum).
        std::vector<uint8_t> corrupt = packed;
        corrupt[corrupt.size() / 2] ^= 0x55;
        EXPECT_FALSE(inflateData(corrupt, out));
    }
}

TEST(Inflate, GzipMembersJoinAndOtherDataIsRefused) {
    std::vector<uint8_t> a{'a', 'b', 'c'}, b{'d', 'e'};
    std::vector<uint8_t> both = compressGzip(a);
    std::vector<uint8_t> second = compressGzip(b);
    // A gzip file may hold several members one after the other, and their contents count as one
    // stream.
    both.insert(both.end(), second.begin(), second.end());
    std::vector<uint8_t> out;
    ASSERT_TRUE(inflateData(both, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "abcde");

    EXPECT_FALSE(inflateData(std::string("plain text, not compressed"), out));
    EXPECT_FALSE(inflateData(nullptr, 0, out));
    EXPECT_TRUE(isGzipData(both.data(), both.size()));
    std::vector<uint8_t> z = compressZlib(a);
    EXPECT_TRUE(isZlibData(z.data(), z.size()));
    EXPECT_FALSE(isGzipData(z.data(), z.size()));
}
