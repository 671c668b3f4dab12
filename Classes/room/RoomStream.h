#pragma once
// qel::ifstream: a bounds-checked little-endian reader over a byte buffer in memory, for the
// room's binary files (the room scene file and the room progress file).
//
//   qel::ifstream in(bytes);                  // the stream keeps its own copy of the bytes
//   uint32_t count = 0;
//   in.readUInt32(count);
//   std::string name = in.readUTF8();         // uint32 byte count, then that many bytes
//   if (!in.ok()) { /* the data was cut short: keep what was read before */ }
//
// Every read checks the bytes left first. A read that does not fit reads nothing, returns false
// (or an empty string) and sets the failed flag, which stays set, so a reader may run a whole
// record and check ok() once. No read moves past the end of the buffer, and a length read from the
// data never drives an allocation larger than the bytes that are actually left.
//
// The two order flags describe the byte order of string lengths: both false (the room scene
// file) means little-endian lengths; exactly one set means byte-reversed lengths. orderFlagA also
// byte-reverses the word kept in lastWord.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class ifstream {
public:
    ifstream() = default;
    explicit ifstream(std::vector<uint8_t> bytes, bool orderFlagA = false, bool orderFlagB = false);

    bool readUInt32(uint32_t& out);
    bool readInt32(int32_t& out);
    bool readUInt64(uint64_t& out);
    bool readFloat(float& out);
    // n bytes into out (replacing its content).
    bool readBytes(size_t n, std::string& out);
    bool skip(size_t n);
    // The next string: a 32-bit length word, then that many bytes; "" when the data is cut short.
    std::string readUTF8();

    bool ok() const { return !failed_; }
    size_t remaining() const { return size_ - offset_; }

    const std::vector<uint8_t>& buffer() const { return buffer_; }
    uint32_t lastWord() const { return lastWord_; }
    size_t offset() const { return offset_; }
    size_t size() const { return size_; }
    bool orderFlagA() const { return orderFlagA_; }
    bool orderFlagB() const { return orderFlagB_; }

private:
    // The next n bytes, or null (and failed) when fewer are left.
    const uint8_t* take(size_t n);

    std::vector<uint8_t> buffer_;
    uint32_t lastWord_ = 0;
    size_t offset_ = 0;
    size_t size_ = 0;
    bool orderFlagA_ = false;
    bool orderFlagB_ = false;
    bool failed_ = false;
};

}  // namespace qel
