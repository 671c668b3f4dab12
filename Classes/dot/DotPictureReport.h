#pragma once
// What a host without the phone's screens reads of the open dot picture (the desktop host's report
// and its headless drawing), where its cells are on the screen so that it can tap them as a finger
// would, and the brush it sets in place of the dot HUD's swatches and eraser.
//
//   qel::DotPictureReport picture = qel::reportDotPicture();
//   qel::setDotBrush(5, false);
//   engine::Vec2 at;
//   if (qel::cellFramePosition(2, 3, at)) ... tap at ...
//
// Engine thread only.
#include <cstdint>
#include <string>

#include "engine/base/Math.h"

namespace qel {

struct DotPictureReport {
    bool held = false;         // a dot picture scene is held (dotScene_)
    bool open = false;         // ... and its picture opened
    uint32_t pictureId = 0;
    int side = 0;              // the grid is side x side cells
    int dots = 0;              // cells holding a dot
    int history = 0;           // dots in the drawing history
    int selectedColour = 0;
    bool eraser = false;
    float scale = 0;           // the picture's zoom now, and its smallest
    float minScale = 0;
    bool replaying = false;
    std::string folder;        // where the picture's files are
};

DotPictureReport reportDotPicture();

// "key=value" lines of the report, in the field order above (held, open, pictureId, ...).
std::string formatDotPictureReport(const DotPictureReport& report);

// The centre of a cell in frame pixels with the origin at the top left, as the host reports
// touches; false without a held picture, outside its grid, without a GL view or off the frame.
bool cellFramePosition(int row, int column, engine::Vec2& at);

// The colour new dots take and the eraser, as the dot HUD sets them (through qel::TexManager's
// dotScene); nothing without a dot picture scene.
void setDotBrush(int colour, bool eraser);

}  // namespace qel
