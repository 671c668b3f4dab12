/*
 * Reads numbers, strings and raw bytes in sequence from a borrowed buffer. Each read goes through
 * take, which alone checks the bounds and moves the position forward, so pos_ never passes size_
 * and one failure makes later reads fail too.
 */
#include "qelCore/base/InputStream.h"

#include <cmath>
#include <cstring>

namespace cc {

InputStream::InputStream(const void* data, size_t size)
    : data_(static_cast<const uint8_t*>(data)), size_(data ? size : 0) {}

const uint8_t* InputStream::take(size_t n) {
    // Comparing with the bytes left, instead of adding n to pos_, cannot overflow for a huge n.
    if (failed_ || n > size_ - pos_) {
        failed_ = true;
        return nullptr;
    }
    const uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
}

int16_t InputStream::ReadJInt16() { return static_cast<int16_t>(ReadJUInt16()); }

uint16_t InputStream::ReadJUInt16() {
    const uint8_t* p = take(2);
    if (!p) return 0;
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

int32_t InputStream::ReadJInt32() {
    const uint8_t* p = take(4);
    if (!p) return 0;
    // Each byte is widened to unsigned first, since shifting a high byte by 24 could overflow a
    // signed int.
    uint32_t v = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    return static_cast<int32_t>(v);
}

float InputStream::ReadJFloat() {
    const uint8_t* p = take(5);
    if (!p) return 0.0f;
    const unsigned scale = p[0];
    uint32_t raw = (uint32_t(p[1]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 8) | uint32_t(p[4]);
    const double mantissa = static_cast<double>(static_cast<int32_t>(raw));
    // The bytes 02 00 00 04 D2 give scale 2 and integer 1234, so the result is 12.34.
    return static_cast<float>(mantissa / std::pow(10.0, static_cast<double>(scale)));
}

std::string InputStream::ReadStringUTF8() {
    const size_t start = pos_;
    const uint16_t length = ReadJUInt16();
    if (failed_) return {};
    const uint8_t* p = take(length);
    if (!p) {
        pos_ = start;  // leave the length unread too: the record is broken
        return {};
    }
    return std::string(reinterpret_cast<const char*>(p), length);
}

int8_t InputStream::ReadInt8() { return static_cast<int8_t>(ReadUInt8()); }

uint8_t InputStream::ReadUInt8() {
    const uint8_t* p = take(1);
    return p ? p[0] : 0;
}

// The first byte is the lowest: 01 00 00 00 reads as 1 here but as 16777216 in ReadJInt32.
int32_t InputStream::ReadInt32() {
    const uint8_t* p = take(4);
    if (!p) return 0;
    uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    return static_cast<int32_t>(v);
}

bool InputStream::ReadBytes(void* out, size_t n) {
    const uint8_t* p = take(n);
    if (!p) return false;
    if (n) std::memcpy(out, p, n);
    return true;
}

bool InputStream::Skip(size_t n) { return take(n) != nullptr; }

bool InputStream::seek(size_t position) {
    // Seeking to exactly size_ is allowed and leaves the stream at its end. A seek cannot revive a
    // failed stream.
    if (failed_ || position > size_) {
        failed_ = true;
        return false;
    }
    pos_ = position;
    return true;
}

}  // namespace cc
