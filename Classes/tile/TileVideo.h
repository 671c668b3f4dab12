#pragma once
// The running timelapse of a tile picture (GameMainScene::videoFrame): what it draws from and how
// far it got. The picture built so far lives in a frame-sized engine::direct::CanvasTexture, so a
// frame draws only its new squares (see engine/direct/CanvasTexture.h).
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
    std::unique_ptr<CanvasNode> canvas;   // squares not yet in `picture`
    std::unique_ptr<Texture> paper;       // the paper pattern, lent to `canvas`
    std::unique_ptr<engine::direct::CanvasTexture> picture;
    std::unique_ptr<Texture> logo;
    int nextRecord = 0;       // next history record; past the history's end it counts frames
    int recordsPerFrame = 10; // max(10, ceil(history size / 100))
    int frameWidth = 0;       // the file's extent in picture space: pictureWidth x 128
    int frameHeight = 0;      // pictureHeight x 128
    PictureFrame frame;       // picture space to the 512 x 512 frame
    float pictureAlpha = 1;   // the picture's opacity while it fades out
};
