#pragma once
// The running timelapse of a dot picture (qel::GameDotScene::videoFrame): what it draws from and
// how far it got. What is drawn stays in two frame-sized engine::direct::CanvasTexture pictures,
// the grid (drawn once) and the dots so far, so a frame draws only its new dots and then two
// quads (see engine/direct/CanvasTexture.h).
#include <memory>

#include "tile/DrawingHelpers.h"

namespace qel {

struct DotVideoState {
    std::unique_ptr<CanvasNode> dotCanvas;   // the squares of the frame's new dots
    std::unique_ptr<CanvasNode> gridCanvas;  // the grid's squares while it is drawn
    std::unique_ptr<Texture> dotPattern;     // the dots' paper texture, lent to dotCanvas
    std::unique_ptr<Texture> gridPattern;    // "dot_bg.png", lent to gridCanvas
    std::unique_ptr<engine::direct::CanvasTexture> grid;  // the picture's white and its cells
    std::unique_ptr<engine::direct::CanvasTexture> dots;  // every dot drawn so far
    std::unique_ptr<Texture> logo;
    int frameIndex = 0;       // history entries drawn so far, then a frame counter past the end
    int entriesPerFrame = 10; // max(10, ceil(H / 25)) with the history's length at the start
    int width = 0;            // the grid's extent in layer units: 128 N
    int height = 0;
    float dotsAlpha = 1;      // the dots' opacity while they fade out
};

}  // namespace qel
