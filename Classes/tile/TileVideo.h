#pragma once
// The running timelapse of a tile picture (GameMainScene::videoFrame): what it draws from and how
// far it got. The picture built so far is a cell grid of one texel a grid place
// (engine/direct/CellGrid.h): a frame writes only its new colours into it and draws it as one
// quad at the resolution of the host's viewport.
#include <memory>

#include "engine/base/Math.h"
#include "tile/DrawingHelpers.h"

// Where the picture lies in a square frame: frame point = picture point x scale + offset, with
// the picture space of the timelapse (file cells of 128 units, y up from the file's bottom edge).
struct PictureFrame {
    float scale = 1;
    engine::Vec2 offset;
};

// The timelapse between its first frame and the call that ends it (GameMainScene::videoState).
struct TileVideoState {
    std::unique_ptr<engine::direct::CellGrid> picture;  // the picture so far, a cell a grid place
    std::unique_ptr<Texture> paper;       // the paper pattern over every tile
    std::unique_ptr<Texture> logo;
    int nextRecord = 0;       // next history record; past the history's end it counts frames
    int recordsPerFrame = 10; // max(10, ceil(history size / 100))
    PictureFrame frame;       // picture space to the 512 x 512 frame
    float pictureAlpha = 1;   // the picture's opacity while it fades out
};
