#pragma once
// What a host without the phone's screens reads of the open tile picture (the desktop host's
// report and its headless colouring): the picture's size, tiles, colours and progress, and where
// its open tiles are on the screen, so that it can tap them as a finger would.
//
//   qel::TilePictureReport picture = qel::reportTilePicture();
//   for (engine::Vec2 at : qel::openTileFramePositions(picture.selectedColour)) ... tap at ...
//
// Engine thread only.
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace qel {

struct TilePictureReport {
    bool held = false;        // a tile picture scene is held (_gameMainScene)
    bool open = false;        // ... and its picture opened (it has a grid)
    std::string saveName;
    int width = 0;            // the picture file's rows are width cells long, height rows
    int height = 0;
    int gridSide = 0;         // the square grid with its margins
    int tiles = 0;
    int colours = 0;          // colour numbers of the palette (1 to colours)
    int coloured = 0;         // tiles coloured correctly
    int wrong = 0;            // tiles holding a wrong colour now
    float progress = 0.0f;    // coloured / tiles
    bool complete = false;
    int selectedColour = 0;   // the colour the HUD shows selected; 0 when it shows none
};

TilePictureReport reportTilePicture();

// "key=value" lines of the report, in the field order above (held, open, saveName, width, ...).
std::string formatTilePictureReport(const TilePictureReport& report);

// Centres of the open tiles (not yet coloured correctly) of `colour`, or of every colour for 0,
// in row-major order, in frame pixels with the origin at the top left as the host reports
// touches. Only tiles whose centre lies inside the frame are listed. Empty without a held picture
// with a grid, or without a GL view.
std::vector<engine::Vec2> openTileFramePositions(int colour);

}  // namespace qel
