#pragma once
// The two targets of the tile picture's tutorial: where the tap step and the drag step point, as
// fractions of a reference size, and the colour number each asks for.
//
//   qel::GuideSteps steps = qel::GuideSteps::readFile();   // "guide.txt" among the assets
//
// "guide.txt" is a text of lines; carriage returns count as line ends and empty lines are
// skipped. A line that starts with '#' opens the next group (the rest of that line is free text);
// the other lines are the values of the current group, one per line:
//
//   #            group 0: reference width, reference height   (decimals, truncated to integers)
//   #            group 1: x, y of target 1 (reference units), colour number of target 1
//   #            group 2: x, y of target 2, colour number of target 2
//
// x and y are stored divided by the width and the height. Lines before the first '#', groups
// after the third and values past the last of a group are ignored. The y of a target is read as
// a fraction of the grid's rows counted from the top by the cell search, and as a fraction of the
// picture's height from the bottom by the view centring: a target near the middle row satisfies
// both.
//
// Faults take the defaults below: a missing or unreadable file gives the default record; a
// reference width or height that is not a finite number above 0 after truncation (or too large
// for an int) leaves both targets' points at their defaults; a value that is not a finite number
// keeps its default; a colour number out of the int range is clamped. No division by zero.
#include <string>

namespace qel {

struct GuideSteps {
    static constexpr const char* kFileName = "guide.txt";

    float x1 = 0.5f;
    float y1 = 0.5f;
    float x2 = 0.5f;
    float y2 = 0.5f;
    int colour1 = 1;
    int colour2 = 2;

    // The record of a text in the format above.
    static GuideSteps parse(const std::string& text);
    // The record of an asset file; the defaults when it cannot be read.
    static GuideSteps readFile(const std::string& name = kFileName);
};

}  // namespace qel
