/*
 * Converts an image into numbered cells with a palette, and writes such a picture as text.
 * makePicture checks the options, settles the grid size and has sampleCells give each cell one
 * colour or leave it invisible. It then counts the distinct colours, passes them to reduceColours
 * and maps each one back to its nearest reduced colour. The numbers are handed out only after the
 * use counts are known, because the most used colour must be number 1. pictureText relies on that
 * same numbering when it lists the palette.
 */
#include "TilePicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace pic2tile {

namespace {

struct Cell {
    bool visible = false;
    Rgb colour = 0;
};

// Source pixels overlapping each target cell along one axis, with the overlap as weight.
struct Span {
    std::vector<std::pair<int, double>> pixels;
};

std::vector<Span> spans(int source, int target) {
    std::vector<Span> result(static_cast<size_t>(target));
    const double step = double(source) / double(target);
    for (int t = 0; t < target; ++t) {
        double from = double(t) * step, to = double(t + 1) * step;
        // The bound of source - 1 keeps a rounding error in the last stretch from reaching past
        // the image.
        int first = int(std::floor(from)), last = std::min(source - 1, int(std::ceil(to)) - 1);
        for (int s = first; s <= last; ++s) {
            double overlap = std::min(to, double(s + 1)) - std::max(from, double(s));
            if (overlap > 0) result[size_t(t)].pixels.push_back({s, overlap});
        }
    }
    return result;
}

Rgb rgbOf(engine::Color4B p) { return (Rgb(p.r) << 16) | (Rgb(p.g) << 8) | Rgb(p.b); }

// Both axes are prepared once as spans, and a pixel's weight in a cell is the product of its two
// overlaps. Cells come out row by row, and those below the alpha threshold stay invisible.
std::vector<Cell> sampleCells(const engine::Image& image, int width, int height, const Options& options) {
    std::vector<Span> columns = spans(image.width(), width), rows = spans(image.height(), height);
    std::vector<Cell> cells(size_t(width) * size_t(height));
    const double threshold = double(options.alphaThreshold);
    std::map<Rgb, double> cover;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double area = 0, alpha = 0, sum[3] = {0, 0, 0};
            cover.clear();
            for (const auto& [sy, wy] : rows[size_t(y)].pixels) {
                for (const auto& [sx, wx] : columns[size_t(x)].pixels) {
                    engine::Color4B p = image.pixelAt(sx, sy);
                    // Colours are summed by alpha as well as area, so the hidden colour of a
                    // transparent pixel does not tint the mean.
                    double w = wx * wy, a = w * double(p.a);
                    area += w;
                    alpha += a;
                    sum[0] += a * p.r;
                    sum[1] += a * p.g;
                    sum[2] += a * p.b;
                    // Pixels below the threshold get no vote, and the others vote by covered area
                    // alone, however opaque they are.
                    if (options.sampling == Sampling::Majority && double(p.a) >= threshold) cover[rgbOf(p)] += w;
                }
            }
            Cell& cell = cells[size_t(y) * size_t(width) + size_t(x)];
            // An opaque and a fully transparent pixel in equal parts average 127.5, which is below
            // the default 128, so that cell has no tile.
            if (area <= 0 || alpha <= 0 || alpha / area < threshold) continue;
            cell.visible = true;
            if (options.sampling == Sampling::Majority) {
                // The mean alpha reaches the threshold, so some pixel does too. Ties go to the
                // lower colour value (the map's order).
                double best = -1;
                for (const auto& [colour, weight] : cover) {
                    if (weight > best) {
                        best = weight;
                        cell.colour = colour;
                    }
                }
            } else {
                auto channel = [&](double v) { return Rgb(std::min(255.0, std::floor(v / alpha + 0.5))); };
                cell.colour = (channel(sum[0]) << 16) | (channel(sum[1]) << 8) | channel(sum[2]);
            }
        }
    }
    return cells;
}

}  // namespace

// The picture is written only after the last check has passed, so a failed call leaves it as it
// was. The error string may be null.
bool makePicture(const engine::Image& image, const Options& options, Picture* picture, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    if (!picture) return fail("no picture to fill");
    if (image.empty()) return fail("the image is empty");
    if (options.maxColours < 1 || options.maxColours > kMaxColours) {
        return fail("the colour count must be 1 to " + std::to_string(kMaxColours));
    }
    if (options.width < 0 || options.width > kMaxSide) return fail("the width must be 1 to " + std::to_string(kMaxSide));
    if (options.alphaThreshold < 1 || options.alphaThreshold > 255) return fail("the alpha threshold must be 1 to 255");

    int width = options.width > 0 ? options.width : image.width();
    // The height follows the image's proportions and is at least 1: 1000 x 1 pixels at width 100
    // would otherwise round to no rows.
    int height = options.width > 0
                     ? std::max(1, int(std::lround(double(image.height()) * double(width) / double(image.width()))))
                     : image.height();
    // Checked here as well as above, since the height and an unscaled width are known only now.
    if (width > kMaxSide || height > kMaxSide) {
        return fail("the picture would be " + std::to_string(width) + " x " + std::to_string(height) +
                    " cells; at most " + std::to_string(kMaxSide) + " a side (use --width)");
    }
    std::vector<Cell> cells = sampleCells(image, width, height, options);

    // The map is sorted by colour, which gives reduceColours the same input order on each run.
    std::map<Rgb, uint64_t> histogram;
    for (const Cell& cell : cells) {
        if (cell.visible) ++histogram[cell.colour];
    }
    if (histogram.empty()) return fail("the image has no visible pixel");
    std::vector<WeightedColour> distinct;
    for (const auto& [colour, count] : histogram) distinct.push_back({colour, count});
    std::vector<Rgb> reduced = reduceColours(distinct, options.maxColours);

    // Each distinct colour goes to its nearest reduced colour; unused or repeated reduced colours
    // fall away, and the rest are numbered by use.
    std::map<Rgb, int> slotOf;
    std::vector<uint64_t> uses(reduced.size(), 0);
    for (const WeightedColour& c : distinct) {
        // Never -1 here: the histogram is not empty and maxColours is at least 1, so there is a
        // reduced colour to find.
        int slot = nearestColour(reduced, c.colour);
        slotOf[c.colour] = slot;
        uses[size_t(slot)] += c.count;
    }
    std::vector<int> order;
    for (size_t s = 0; s < reduced.size(); ++s) {
        if (uses[s] > 0) order.push_back(int(s));
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        if (uses[size_t(a)] != uses[size_t(b)]) return uses[size_t(a)] > uses[size_t(b)];
        if (reduced[size_t(a)] != reduced[size_t(b)]) return reduced[size_t(a)] < reduced[size_t(b)];
        return a < b;
    });
    // Maps a slot of reduced to its colour number. Uses of 5, 0 and 9 give the order 2, 0: slot 2
    // becomes number 1, slot 0 becomes number 2, and slot 1 is left out of the palette.
    std::vector<int> numberOf(reduced.size(), 0);
    picture->palette.clear();
    for (size_t i = 0; i < order.size(); ++i) {
        numberOf[size_t(order[i])] = int(i) + 1;
        picture->palette.push_back(reduced[size_t(order[i])]);
    }
    picture->width = width;
    picture->height = height;
    picture->cells.assign(cells.size(), 0);
    for (size_t i = 0; i < cells.size(); ++i) {
        // Invisible cells keep the 0 from assign; their colour was never counted, so it must not
        // be looked up.
        if (cells[i].visible) picture->cells[i] = numberOf[size_t(slotOf[cells[i].colour])];
    }
    return true;
}

std::string pictureText(const Picture& picture) {
    std::string text = "line " + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n";
    // Room for two digits and a blank per cell, which is enough for numbers up to kMaxColours.
    text.reserve(size_t(picture.width) * size_t(picture.height) * 3 + picture.palette.size() * 16 + 32);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            text += std::to_string(picture.cells[size_t(y) * size_t(picture.width) + size_t(x)]);
            text += ' ';
        }
        text += '\n';
    }
    text += "line " + std::to_string(picture.palette.size()) + "\n";
    for (size_t k = 0; k < picture.palette.size(); ++k) {
        char line[32];
        std::snprintf(line, sizeof line, "#%06XFF %zu\n", unsigned(picture.palette[k] & 0xFFFFFF), k + 1);
        text += line;
    }
    return text;
}

}  // namespace pic2tile
