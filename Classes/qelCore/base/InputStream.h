#pragma once
// A bounds-checked reader over a byte buffer.
//
// "J" reads are big-endian (the editor tools' byte order); ReadInt32 is little-endian. Every read
// checks the bytes left first: a read past the end returns 0 (or an empty string), reads nothing,
// and sets the stream's failed flag, which stays set. A reader can therefore run a whole record
// and check ok() once at the end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cc {

class InputStream {
public:
    InputStream() = default;
    // The stream copies nothing: the buffer must outlive it.
    InputStream(const void* data, size_t size);
    explicit InputStream(const std::string& bytes) : InputStream(bytes.data(), bytes.size()) {}
    explicit InputStream(const std::vector<uint8_t>& bytes) : InputStream(bytes.data(), bytes.size()) {}

    // Big-endian signed 16 and 32 bits.
    int16_t ReadJInt16();
    int32_t ReadJInt32();
    uint16_t ReadJUInt16();
    // A scaled decimal: one unsigned scale byte s, then a big-endian 32-bit integer m; m / 10^s.
    float ReadJFloat();
    // A big-endian unsigned 16-bit length, then that many bytes of UTF-8.
    std::string ReadStringUTF8();
    int8_t ReadInt8();
    uint8_t ReadUInt8();
    // Little-endian signed 32 bits.
    int32_t ReadInt32();
    // Copies n bytes out; fails (and copies nothing) when fewer are left.
    bool ReadBytes(void* out, size_t n);
    bool Skip(size_t n);

    // Marks the stream failed, as a read past the end does: for a reader that found the data
    // implausible and wants every later read to fail too.
    void fail() { failed_ = true; }

    bool ok() const { return !failed_; }
    bool failed() const { return failed_; }
    size_t position() const { return pos_; }
    size_t size() const { return size_; }
    size_t remaining() const { return size_ - pos_; }
    bool atEnd() const { return pos_ >= size_; }
    // Moves to an absolute position; past the end fails.
    bool seek(size_t position);

private:
    // Null when fewer than n bytes are left (and marks the failure).
    const uint8_t* take(size_t n);

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    bool failed_ = false;
};

}  // namespace cc
