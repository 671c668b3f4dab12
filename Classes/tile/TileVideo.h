#pragma once
// The running timelapse of a tile picture (GameMainScene::videoFrame) and the picture it builds.
//
// A picture of 500 x 500 tiles is half a million triangles: drawn whole in every frame it costs
// tens of milliseconds on a software GL. The squares never move once drawn, so the frames keep the
// picture built so far in a texture of the frame's size (VideoPicture): a frame draws only its
// new squares into that texture and shows the picture as one textured quad. The canvas holds just
// the squares of the frame being drawn.
//
//   VideoPicture picture(512);                      // needs the GL context
//   canvas->drawSolidRect(...);                     // the frame's new squares
//   picture.add(*canvas, projection);               // into the texture; the canvas is emptied
//   picture.draw(projection, 1.0f);                 // over the host's frame buffer
//
// Only the helpers' state cache paths bind programs, textures and buffers, so the engine's GL state
// cache stays valid. VideoPicture binds its own frame buffer directly and puts back the frame
// buffer, viewport and scissor test that were current.
#include <array>
#include <memory>

#include "engine/base/Math.h"
#include "tile/CanvasNode.h"
#include "tile/Shader.h"
#include "tile/Texture.h"

class VideoPicture {
public:
    // A transparent picture of side x side pixels. valid() is false when GL cannot make it.
    explicit VideoPicture(int side);
    ~VideoPicture();
    VideoPicture(const VideoPicture&) = delete;
    VideoPicture& operator=(const VideoPicture&) = delete;

    bool valid() const { return framebuffer != 0 && shader.program != 0; }

    // Draws the canvas (with its scale, pattern and alpha) into the picture with `matrix`, a
    // projection of the picture's side x side pixels, then empties the canvas (its capacity and
    // pattern stay).
    void add(CanvasNode& canvas, const engine::Mat4& matrix);
    // Draws the picture as the quad (0, 0) to (side, side) with opacity alpha into the current
    // frame buffer, blended premultiplied over what it holds.
    void draw(const engine::Mat4& projection, float alpha);

    int side = 0;
    unsigned framebuffer = 0;
    unsigned texture = 0;
    Shader shader;  // Texture's alpha-texture program
    std::array<float, 12> vertices{};
    // Frame buffer textures hold the bottom row first: v = 0 at the bottom.
    std::array<float, 12> texCoords{0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
};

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
    std::unique_ptr<VideoPicture> picture;
    std::unique_ptr<Texture> logo;
    int nextRecord = 0;       // next history record; past the history's end it counts frames
    int recordsPerFrame = 10; // max(10, ceil(history size / 100))
    int frameWidth = 0;       // the file's extent in picture space: pictureWidth x 128
    int frameHeight = 0;      // pictureHeight x 128
    PictureFrame frame;       // picture space to the 512 x 512 frame
    float pictureAlpha = 1;   // the picture's opacity while it fades out
};
