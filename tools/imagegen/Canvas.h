#pragma once
// A small software canvas for drawing asset images from code.
//
// Coordinates are output pixels as floats, x to the right and y down, (0, 0) the top-left corner
// of the image. Every pixel holds samples x samples sub-samples; a shape covers the sub-samples
// whose centres lie inside it, and toImage() averages them, so edges come out anti-aliased.
// Colours have straight alpha in 0..1 and are painted "over" what is there.
//
// A wrapping canvas repeats every shape one image width and height away in each direction, so a
// shape that crosses an edge comes back on the opposite side and the image tiles without seams.
//
// Everything is plain float arithmetic in a fixed order: the same calls give the same bytes.
#include <functional>
#include <vector>

#include "engine/render/Image.h"

namespace art {

struct Colour {
    float r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with an alpha in 0..1.
Colour hex(unsigned rgb, float alpha = 1.0f);
// Grey level v (0..1), opaque unless alpha is given.
Colour grey(float v, float alpha = 1.0f);
// a + (b - a) * t on every channel.
Colour mix(Colour a, Colour b, float t);
Colour withAlpha(Colour c, float alpha);

struct Vec2 {
    float x = 0, y = 0;
};

// A full turn in radians.
constexpr float kTau = 6.28318530718f;

float clamp01(float v);
float smoothstep(float edge0, float edge1, float v);

class Canvas {
public:
    Canvas(int width, int height, int samples = 4, bool wrap = false);

    int width() const { return width_; }
    int height() const { return height_; }

    // Replaces every sample (no blending).
    void clear(Colour c);

    void rect(float x0, float y0, float x1, float y1, Colour c);
    void roundRect(float x0, float y0, float x1, float y1, float radius, Colour c);
    void circle(float cx, float cy, float radius, Colour c);
    // The band between two radii round (cx, cy).
    void ring(float cx, float cy, float inner, float outer, Colour c);
    // Ellipse with half-axes rx, ry turned by `degrees` (clockwise on screen).
    void ellipse(float cx, float cy, float rx, float ry, float degrees, Colour c);
    // Closed polygon, filled by the non-zero winding rule.
    void polygon(const std::vector<Vec2>& points, Colour c);
    // Segment of the given thickness with round caps.
    void line(float x0, float y0, float x1, float y1, float thickness, Colour c);
    // Star of `points` tips between the outer and inner radius; the first tip points up, turned
    // by `degrees`.
    void star(float cx, float cy, float outer, float inner, int points, float degrees, Colour c);

    // Paints shader(x, y) over every sub-sample centre (x, y) of the image.
    void shade(const std::function<Colour(float, float)>& shader);
    // Paints shader(x, y) over the sub-samples inside the shape given by inside(x, y); the box
    // (x0, y0)-(x1, y1) bounds the shape. Wrapping applies as for the other shapes.
    void fill(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
              const std::function<Colour(float, float)>& shader);

    // The averaged pixels: RGBA with straight alpha, or RGB (alpha dropped; draw on an opaque
    // background for that). Fully transparent pixels of an RGBA image get the matte's colour, so
    // a sampler that ignores alpha or filters across the edge sees that colour there.
    engine::Image toImage(bool withAlpha, Colour matte = Colour{0, 0, 0, 0}) const;

    // Every sub-sample as a pixel: the drawing without anti-aliasing, samples times as large.
    engine::Image samplesImage(bool withAlpha) const;

private:
    void paint(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
               const std::function<Colour(float, float)>& shader);
    void blend(size_t index, Colour c);

    int width_, height_, samples_;
    bool wrap_;
    std::vector<Colour> data_;  // premultiplied, (width x samples) x (height x samples), rows top down
};

// Points of a star (see Canvas::star) and of a heart of the given width centred on (cx, cy).
std::vector<Vec2> starPoints(float cx, float cy, float outer, float inner, int points, float degrees);
std::vector<Vec2> heartPoints(float cx, float cy, float width);

// Deterministic value noise in 0..1 on a lattice that repeats every periodX cells across and
// periodY cells down, so a texture spanning whole periods tiles. x and y are in lattice cells.
float periodicNoise(float x, float y, int periodX, int periodY, unsigned seed);

// A deterministic pseudo-random number in 0..1 for an index and a seed.
float random01(unsigned index, unsigned seed);

// Signed distance from (x, y) to the outline of a rounded rectangle: negative inside.
float roundRectDistance(float x, float y, float x0, float y0, float x1, float y1, float radius);

}  // namespace art
