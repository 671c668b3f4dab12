#pragma once
// Colour reduction for tile pictures: median cut, then a few rounds of k-means from the cut's
// means. Everything is deterministic: ties go to the lower index and no random seed is used.
#include <cstdint>
#include <vector>

namespace pic2tile {

// 0xRRGGBB.
using Rgb = uint32_t;

struct WeightedColour {
    Rgb colour;
    uint64_t count;  // how many cells have it
};

// At most maxColours representative colours for the given distinct colours (each listed once).
// When there are no more distinct colours than that, they are returned as they are.
std::vector<Rgb> reduceColours(const std::vector<WeightedColour>& colours, int maxColours);

// Index of the palette colour nearest to c (weighted RGB distance; ties to the lower index).
// -1 for an empty palette.
int nearestColour(const std::vector<Rgb>& palette, Rgb c);

}  // namespace pic2tile
