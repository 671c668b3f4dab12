#pragma once
// The dot picture's files in the picture folder ("dot/" under the writable directory): the id
// counter "____" and one ".bin" file per picture id. Binary, little-endian, written whole and
// atomically (a failed write keeps the file that was there), no header or checksum.
//
//   picture file <id>.bin:  int32 N | N x N int16 cells (row-major from the bottom row; -1 empty,
//                           0..23 a palette index) | uint64 H | H int16 history entries (the cell
//                           index row x N + column of each dot, in drawing order)
//   counter "____":         int32, the next free picture id
//
// The model's limits, which a file must keep to be read: 1 <= N <= 181 (so every cell index of
// 181 x 181 cells fits an int16), every cell -1..23, H <= N x N, every history entry a cell of the
// grid that holds a dot, no cell listed twice. Bytes after the history are ignored.
#include <cstdint>
#include <string>
#include <vector>

namespace qel {
namespace dotfile {

constexpr int kMaxSide = 181;
constexpr int kColourCount = 24;
constexpr int16_t kEmpty = -1;
constexpr const char* kCounterName = "____";

struct DotPicture {
    int32_t side = 0;
    std::vector<int16_t> cells;    // side x side
    std::vector<int16_t> history;  // cell indices, oldest first
};

enum class ReadResult {
    Read,     // the picture is in `out`
    Missing,  // no file (or it cannot be opened)
    Broken,   // the file ends early or breaks a limit of the model
};

// The picture file of an id in the folder, and its capture beside it.
std::string picturePath(const std::string& folder, uint32_t id);
std::string capturePath(const std::string& folder, uint32_t id);

// An empty picture of that side (clamped to 1..kMaxSide).
DotPicture emptyPicture(int side);
// Reads a picture file; `out` is changed only when the answer is Read.
ReadResult readPicture(const std::string& path, DotPicture& out);
// Parses the bytes of a picture file (see the header comment).
ReadResult parsePicture(const std::vector<uint8_t>& bytes, DotPicture& out);
std::vector<uint8_t> encodePicture(const DotPicture& picture);
bool writePicture(const std::string& path, const DotPicture& picture);

// Hands out the next picture id of the folder and rewrites the counter with the id after it.
// A missing, short or non-positive counter starts at 1; an id whose picture file exists already is
// skipped, so a lost or rolled-back counter never hands out a picture that is stored.
uint32_t takeNextId(const std::string& folder);

}  // namespace dotfile
}  // namespace qel
