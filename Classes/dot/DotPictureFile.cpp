/*
 * Stores dot pictures as small binary files and hands out their ids. A file holds the side as 4
 * bytes, then 2 bytes for each of the side * side cells, an 8-byte count and that many 2-byte cell
 * indices, the history, all with the low byte first. Encoding and parsing must keep to the same
 * layout. Parsing tests every value before the caller's picture is replaced, so a damaged file
 * yields Broken and no half-read picture.
 */
#include "dot/DotPictureFile.h"

#include <climits>

#include "engine/storage/FileUtils.h"

namespace qel {
namespace dotfile {
namespace {

// Ids skipped over stored pictures at most, so a folder full of files cannot stall the opening.
constexpr int kMaxSkippedIds = 1 << 16;

int32_t readInt32(const uint8_t* p) {
    // The bytes are widened to unsigned before the shift, since a top byte of 128 or more would
    // not fit a signed int. The bytes 40, 0, 0, 0 give 40.
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

int16_t readInt16(const uint8_t* p) { return int16_t(uint16_t(p[0]) | uint16_t(p[1]) << 8); }

uint64_t readUint64(const uint8_t* p) {
    uint64_t v = 0;
    // Starts at the highest byte, which is stored last, and shifts it up as the lower ones follow.
    for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

void putInt32(std::vector<uint8_t>& out, int32_t value) {
    const uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void putInt16(std::vector<uint8_t>& out, int16_t value) {
    const uint16_t v = uint16_t(value);
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void putUint64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Ids stay within a positive int32, the form the counter file keeps; after INT_MAX the count
// begins again at 1, not 0.
uint32_t nextAfter(uint32_t id) { return id >= uint32_t(INT_MAX) ? 1u : id + 1; }

}  // namespace

std::string picturePath(const std::string& folder, uint32_t id) { return folder + std::to_string(id) + ".bin"; }

std::string capturePath(const std::string& folder, uint32_t id) { return folder + std::to_string(id) + ".png"; }

DotPicture emptyPicture(int side) {
    DotPicture picture;
    // Any side is accepted and clamped to 1..kMaxSide, so the picture has at least one cell.
    picture.side = side < 1 ? 1 : (side > kMaxSide ? kMaxSide : side);
    picture.cells.assign(size_t(picture.side) * size_t(picture.side), kEmpty);
    return picture;
}

ReadResult parsePicture(const std::vector<uint8_t>& bytes, DotPicture& out) {
    const size_t size = bytes.size();
    if (size < 4) return ReadResult::Broken;
    const int32_t side = readInt32(bytes.data());
    if (side < 1 || side > kMaxSide) return ReadResult::Broken;
    const size_t cellCount = size_t(side) * size_t(side);
    // Where the history starts: for side 40 that is 4 + 2 * 1600 + 8 = 3212 bytes, the least such
    // a file can have.
    const size_t historyAt = 4 + 2 * cellCount + 8;
    if (size < historyAt) return ReadResult::Broken;

    DotPicture picture;
    picture.side = side;
    picture.cells.resize(cellCount);
    for (size_t i = 0; i < cellCount; ++i) {
        const int16_t v = readInt16(bytes.data() + 4 + 2 * i);
        if (v < kEmpty || v >= kColourCount) return ReadResult::Broken;
        picture.cells[i] = v;
    }
    const uint64_t entries = readUint64(bytes.data() + 4 + 2 * cellCount);
    // The count is bounded by the cells first, so 2 * entries cannot overflow, and the size test
    // above keeps the subtraction from wrapping. Bytes after the history are ignored.
    if (entries > cellCount || size - historyAt < 2 * entries) return ReadResult::Broken;
    picture.history.resize(size_t(entries));
    std::vector<uint8_t> listed(cellCount, 0);
    for (size_t i = 0; i < entries; ++i) {
        const int16_t k = readInt16(bytes.data() + historyAt + 2 * i);
        // A history entry must name an existing, coloured cell, and each cell at most once; the
        // listed array catches repeats.
        if (k < 0 || size_t(k) >= cellCount || picture.cells[size_t(k)] == kEmpty || listed[size_t(k)]) {
            return ReadResult::Broken;
        }
        listed[size_t(k)] = 1;
        picture.history[i] = k;
    }
    out = std::move(picture);
    return ReadResult::Read;
}

ReadResult readPicture(const std::string& path, DotPicture& out) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Missing is told apart from Broken, so a caller can tell a picture not yet stored from a
    // damaged one.
    if (!files->isFileExist(path)) return ReadResult::Missing;
    return parsePicture(files->getDataFromFile(path), out);
}

std::vector<uint8_t> encodePicture(const DotPicture& picture) {
    std::vector<uint8_t> out;
    out.reserve(4 + 2 * picture.cells.size() + 8 + 2 * picture.history.size());
    putInt32(out, picture.side);
    for (int16_t v : picture.cells) putInt16(out, v);
    putUint64(out, picture.history.size());
    for (int16_t k : picture.history) putInt16(out, k);
    return out;
}

bool writePicture(const std::string& path, const DotPicture& picture) {
    return engine::FileUtils::getInstance()->writeDataToFile(encodePicture(picture), path);
}

uint32_t takeNextId(const std::string& folder) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string counter = folder + kCounterName;
    uint32_t id = 1;
    if (files->isFileExist(counter)) {
        const std::vector<uint8_t> bytes = files->getDataFromFile(counter);
        if (bytes.size() >= 4) {
            const int32_t stored = readInt32(bytes.data());
            // A missing, short or non-positive counter leaves the id at 1, and the loop below then
            // steps over ids already in use.
            if (stored > 0) id = uint32_t(stored);
        }
    }
    // With a counter of 7 and 7.bin on disk but no 8.bin, the id becomes 8 and the counter is
    // written as 9.
    for (int skipped = 0; skipped < kMaxSkippedIds && files->isFileExist(picturePath(folder, id)); ++skipped) {
        id = nextAfter(id);
    }
    std::vector<uint8_t> next;
    putInt32(next, int32_t(nextAfter(id)));
    files->writeDataToFile(next, counter);
    return id;
}

}  // namespace dotfile
}  // namespace qel
