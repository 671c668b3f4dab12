#pragma once
// Turning an image into a tile picture: cells of colour numbers and their palette, and the text
// of the tile picture file.
#include <cstdint>
#include <string>
#include <vector>

#include "Quantise.h"
#include "engine/render/Image.h"

namespace pic2tile {

// How a cell that covers several pixels gets its colour.
enum class Sampling {
    Average,   // the alpha-weighted mean of the pixels: smooth, suits photographs
    Majority,  // the colour covering most of the cell: keeps the flat colours of drawings
};

struct Options {
    int maxColours = 24;       // 1 .. kMaxColours
    int width = 0;             // cells across; 0 keeps one cell per pixel
    int alphaThreshold = 128;  // a cell whose alpha (0 .. 255) is below this has no tile; 1 .. 255
    Sampling sampling = Sampling::Average;
};

// The game numbers its tiles from an atlas of 64 cells and reads pictures of up to 1491 cells
// a side.
constexpr int kMaxColours = 64;
constexpr int kMaxSide = 1491;

struct Picture {
    int width = 0, height = 0;
    std::vector<int> cells;    // width x height colour numbers, rows top to bottom; 0 = no tile
    std::vector<Rgb> palette;  // colour number k is palette[k - 1]
};

// Downscales when a width is asked (each cell takes the pixels it covers, in part or whole, by their
// covered area; its alpha is their mean), drops the cells below the alpha threshold, reduces the colours and numbers them from the most used one (ties: the
// lower colour value). False with a message for bad options, an oversized result or an image
// without a single visible cell.
bool makePicture(const engine::Image& image, const Options& options, Picture* picture, std::string* error);

// The tile picture file: a marker line, one line per row with every cell's number followed by a
// blank, a marker line with the palette size, and one "#RRGGBBAA k" line per colour.
std::string pictureText(const Picture& picture);

}  // namespace pic2tile
