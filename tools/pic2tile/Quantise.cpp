/*
 * Picks a small set of representative colours for a weighted colour list and finds the closest
 * entry of a palette. reduceColours first splits the colours into boxes, with measure giving each
 * box the mean, error and widest channel that steer the next split. The box means then become the
 * starting centres of the k-means rounds, which work on the colours directly and no longer look at
 * the boxes. Nothing is kept between calls, and the arithmetic stays in doubles until toRgb rounds
 * the final centres.
 */
#include "Quantise.h"

#include <algorithm>
#include <cmath>

namespace pic2tile {

namespace {

// Green weighs most and blue least, roughly as the eye tells colours apart.
constexpr double kWeight[3] = {2.0, 4.0, 3.0};

struct Point {
    double v[3];
};

Point toPoint(Rgb c) { return {{double((c >> 16) & 0xFF), double((c >> 8) & 0xFF), double(c & 0xFF)}}; }

// Rounds halves up, so a mean of 127.5 becomes 128, and clamps to 0 .. 255 so that no channel
// spills into its neighbour's bits.
Rgb toRgb(const Point& p) {
    auto byte = [](double v) { return Rgb(std::min(255.0, std::max(0.0, std::floor(v + 0.5)))); };
    return (byte(p.v[0]) << 16) | (byte(p.v[1]) << 8) | byte(p.v[2]);
}

// The squared distance, without a root: it is only compared, and the order is the same. A
// difference of 10 adds 200 in red, 400 in green and 300 in blue.
double distance(const Point& a, const Point& b) {
    double d = 0;
    for (int k = 0; k < 3; ++k) d += kWeight[k] * (a.v[k] - b.v[k]) * (a.v[k] - b.v[k]);
    return d;
}

struct Box {
    std::vector<size_t> members;  // indices into the colour list
    Point mean{};
    double error = 0;   // weighted squared distance of the members to the mean
    int channel = 0;    // the channel with the widest weighted spread
};

// Gets the error from running sums in one pass, as the sum of squares less total times the squared
// mean. Red values 0 and 10 with one cell each give a mean of 5 and 100 - 2 * 25 = 50, times the
// red weight 2 makes 100.
void measure(Box& box, const std::vector<WeightedColour>& colours, const std::vector<Point>& points) {
    double total = 0, sum[3] = {0, 0, 0}, sumSq[3] = {0, 0, 0};
    for (size_t i : box.members) {
        double w = double(colours[i].count);
        total += w;
        for (int k = 0; k < 3; ++k) {
            sum[k] += w * points[i].v[k];
            sumSq[k] += w * points[i].v[k] * points[i].v[k];
        }
    }
    box.error = 0;
    double widest = -1;
    for (int k = 0; k < 3; ++k) {
        box.mean.v[k] = total > 0 ? sum[k] / total : 0;
        // Rounding can push the difference slightly below zero when the values hardly vary, hence
        // the lower bound.
        double spread = kWeight[k] * std::max(0.0, sumSq[k] - total * box.mean.v[k] * box.mean.v[k]);
        box.error += spread;
        if (spread > widest) {
            widest = spread;
            box.channel = k;
        }
    }
}

}  // namespace

int nearestColour(const std::vector<Rgb>& palette, Rgb c) {
    int best = -1;
    double bestDistance = 0;
    Point p = toPoint(c);
    for (size_t i = 0; i < palette.size(); ++i) {
        double d = distance(p, toPoint(palette[i]));
        if (best < 0 || d < bestDistance) {
            best = int(i);
            bestDistance = d;
        }
    }
    return best;
}

std::vector<Rgb> reduceColours(const std::vector<WeightedColour>& colours, int maxColours) {
    std::vector<Rgb> result;
    if (colours.empty() || maxColours < 1) return result;
    if (colours.size() <= size_t(maxColours)) {
        for (const WeightedColour& c : colours) result.push_back(c.colour);
        return result;
    }
    std::vector<Point> points;
    for (const WeightedColour& c : colours) points.push_back(toPoint(c.colour));

    // Median cut: split the box with the largest error along its widest channel at the median
    // cell, until there are enough boxes or none can be split.
    std::vector<Box> boxes(1);
    for (size_t i = 0; i < colours.size(); ++i) boxes[0].members.push_back(i);
    measure(boxes[0], colours, points);
    while (boxes.size() < size_t(maxColours)) {
        int pick = -1;
        for (size_t b = 0; b < boxes.size(); ++b) {
            // A box needs two members to leave both halves filled, and one without error gains
            // nothing from a split.
            if (boxes[b].members.size() < 2 || boxes[b].error <= 0) continue;
            if (pick < 0 || boxes[b].error > boxes[size_t(pick)].error) pick = int(b);
        }
        if (pick < 0) break;
        Box& box = boxes[size_t(pick)];
        const int k = box.channel;
        std::sort(box.members.begin(), box.members.end(), [&](size_t a, size_t b) {
            if (points[a].v[k] != points[b].v[k]) return points[a].v[k] < points[b].v[k];
            // Colours equal in this channel still need a fixed order, or the cut could fall
            // differently between sort implementations.
            return colours[a].colour < colours[b].colour;
        });
        uint64_t total = 0;
        for (size_t i : box.members) total += colours[i].count;
        // The cut counts cells, not colours: counts 5, 1, 1 cut after the first colour, since 5 *
        // 2 >= 7. The loop stops before the last member, so counts 1, 1, 6 cut at 2 and the upper
        // half is never empty.
        size_t cut = 1;
        uint64_t running = 0;
        for (size_t i = 0; i + 1 < box.members.size(); ++i) {
            running += colours[box.members[i]].count;
            cut = i + 1;
            if (running * 2 >= total) break;
        }
        Box upper;
        upper.members.assign(box.members.begin() + long(cut), box.members.end());
        box.members.resize(cut);
        measure(box, colours, points);
        measure(upper, colours, points);
        // This must come last: growing the vector may move the boxes and leave the reference box
        // dangling.
        boxes.push_back(std::move(upper));
    }

    // Lloyd's rounds from the box means: move each centre to the mean of the colours nearest to it.
    std::vector<Point> centres;
    for (const Box& box : boxes) centres.push_back(box.mean);
    // No centre has this index, so the first round always counts as changed and moves the centres
    // at least once.
    std::vector<size_t> owner(colours.size(), size_t(-1));
    for (int round = 0; round < 16; ++round) {
        bool changed = false;
        for (size_t i = 0; i < colours.size(); ++i) {
            size_t best = 0;
            double bestDistance = distance(points[i], centres[0]);
            for (size_t c = 1; c < centres.size(); ++c) {
                double d = distance(points[i], centres[c]);
                if (d < bestDistance) {
                    best = c;
                    bestDistance = d;
                }
            }
            if (owner[i] != best) {
                owner[i] = best;
                changed = true;
            }
        }
        // With the same owners the means would come out the same, so further rounds could change
        // nothing.
        if (!changed) break;
        std::vector<Point> sum(centres.size(), Point{{0, 0, 0}});
        std::vector<double> weight(centres.size(), 0);
        for (size_t i = 0; i < colours.size(); ++i) {
            double w = double(colours[i].count);
            weight[owner[i]] += w;
            for (int k = 0; k < 3; ++k) sum[owner[i]].v[k] += w * points[i].v[k];
        }
        for (size_t c = 0; c < centres.size(); ++c) {
            if (weight[c] <= 0) continue;  // an empty cluster keeps its centre
            for (int k = 0; k < 3; ++k) centres[c].v[k] = sum[c].v[k] / weight[c];
        }
    }
    // Two centres can round to the same colour, so the result may hold repeats.
    for (const Point& p : centres) result.push_back(toRgb(p));
    return result;
}

}  // namespace pic2tile
