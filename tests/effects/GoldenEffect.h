#pragma once
// A small effect file written field by field from the format's layout (version 106, one record of
// every kind, every field a distinct value), independent of effectgen's JSON writer, with the
// offsets of its counts for the tests that inflate them.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace effecttest {

struct GoldenEffect {
    std::vector<uint8_t> bytes;
    struct Count {
        size_t offset;
        int width;  // 2 or 4 bytes
    };
    std::vector<Count> counts;
};

// flagByte: the byte written for the set's autoRemoveOnFinish (1 reads as true, others false).
GoldenEffect goldenEffect(uint8_t flagByte = 1);

// The same file as effectgen source.
extern const char* const kGoldenJson;

}  // namespace effecttest
