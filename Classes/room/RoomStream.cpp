/*
 * Reads values one after another from a byte buffer the stream owns. Each read and skip goes
 * through take, which checks the bytes left, advances the offset and sets the failed flag. After
 * one failure every later read fails as well, even one that would fit, and a failed read leaves
 * its output argument untouched.
 */
#include "room/RoomStream.h"

#include <cstring>
#include <utility>

namespace qel {

namespace {

// Bytes 01 02 00 00 give 1 + 2 * 256 = 513, whatever the byte order of the host.
uint32_t littleEndian32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t byteReversed(uint32_t w) {
    return (w >> 24) | ((w >> 8) & 0xff00u) | ((w << 8) & 0xff0000u) | (w << 24);
}

}  // namespace

// size_ is taken from buffer_ after the move, which relies on buffer_ being declared first in the
// class.
ifstream::ifstream(std::vector<uint8_t> bytes, bool orderFlagA, bool orderFlagB)
    : buffer_(std::move(bytes)), size_(buffer_.size()), orderFlagA_(orderFlagA), orderFlagB_(orderFlagB) {}

const uint8_t* ifstream::take(size_t n) {
    // Comparing n with what is left avoids the sum offset_ + n, which could wrap for a huge n.
    if (failed_ || n > remaining()) {
        failed_ = true;
        return nullptr;
    }
    const uint8_t* p = buffer_.data() + offset_;
    offset_ += n;
    return p;
}

bool ifstream::readUInt32(uint32_t& out) {
    const uint8_t* p = take(4);
    if (!p) return false;
    out = littleEndian32(p);
    return true;
}

bool ifstream::readInt32(int32_t& out) {
    uint32_t u = 0;
    if (!readUInt32(u)) return false;
    std::memcpy(&out, &u, sizeof out);
    return true;
}

bool ifstream::readUInt64(uint64_t& out) {
    const uint8_t* p = take(8);
    if (!p) return false;
    out = uint64_t(littleEndian32(p)) | uint64_t(littleEndian32(p + 4)) << 32;
    return true;
}

bool ifstream::readFloat(float& out) {
    uint32_t u = 0;
    if (!readUInt32(u)) return false;
    std::memcpy(&out, &u, sizeof out);
    return true;
}

bool ifstream::readBytes(size_t n, std::string& out) {
    const uint8_t* p = take(n);
    if (!p) return false;
    out.assign(reinterpret_cast<const char*>(p), n);
    return true;
}

bool ifstream::skip(size_t n) { return take(n) != nullptr; }

std::string ifstream::readUTF8() {
    uint32_t w = 0;
    if (!readUInt32(w)) return std::string();
    lastWord_ = orderFlagA_ ? byteReversed(w) : w;
    // Equal flags cancel out: with both set the length is used as read, though lastWord_ is still
    // reversed.
    const uint32_t length = orderFlagA_ == orderFlagB_ ? w : byteReversed(w);
    std::string text;
    readBytes(length, text);
    return text;
}

}  // namespace qel
