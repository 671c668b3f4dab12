/*
 * Rasterises shapes into a grid of premultiplied float sub-samples and averages that grid into
 * image bytes. A shape becomes a bounding box, an inside test and a colour shader; fill() repeats
 * these on a wrapping canvas and hands them to paint(), which blends the covered samples into
 * data_. Call order matters, since each shape goes over what is already there, while toImage()
 * only reads and may come at any point. The free functions supply colours, point lists, hash noise
 * and a distance for shapes and shaders.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace art {

namespace {
constexpr float kPi = 3.14159265358979f;
}

Colour hex(unsigned rgb, float alpha) {
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f,
            alpha};
}

Colour grey(float v, float alpha) { return {v, v, v, alpha}; }

// t is not clamped, so values outside 0..1 run past a or b.
Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Colour withAlpha(Colour c, float alpha) {
    c.a = alpha;
    return c;
}

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// The edges must differ, as their difference is the divisor. With edge0 above edge1 the ramp falls
// instead of rising.
float smoothstep(float edge0, float edge1, float v) {
    float t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// Sizes below 1 are raised to 1, so the buffer is never empty. data_ is sized from the other
// members and must stay declared after them.
Canvas::Canvas(int width, int height, int samples, bool wrap)
    : width_(std::max(1, width)), height_(std::max(1, height)), samples_(std::max(1, samples)), wrap_(wrap),
      data_(size_t(width_) * size_t(samples_) * size_t(height_) * size_t(samples_), Colour{0, 0, 0, 0}) {}

void Canvas::clear(Colour c) {
    // Stored samples are premultiplied: red at half alpha is kept as (0.5, 0, 0, 0.5).
    Colour p{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    std::fill(data_.begin(), data_.end(), p);
}

// Takes a straight-alpha colour and premultiplies it while blending. White at alpha 0.5 over
// opaque black leaves 0.5 on each colour channel and alpha 1.
void Canvas::blend(size_t index, Colour c) {
    float a = clamp01(c.a);
    if (a <= 0) return;
    Colour& d = data_[index];
    float keep = 1 - a;
    d.r = c.r * a + d.r * keep;
    d.g = c.g * a + d.g * keep;
    d.b = c.b * a + d.b * keep;
    d.a = a + d.a * keep;
}

void Canvas::paint(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
                   const std::function<Colour(float, float)>& shader) {
    const int sw = width_ * samples_, sh = height_ * samples_;
    const float step = 1.0f / float(samples_);
    // The box is only a search range, rounded outwards and cut to the buffer; a box wholly off the
    // image leaves an empty range. A box smaller than its shape would clip it.
    int i0 = std::max(0, int(std::floor(x0 * samples_)));
    int i1 = std::min(sw - 1, int(std::ceil(x1 * samples_)));
    int j0 = std::max(0, int(std::floor(y0 * samples_)));
    int j1 = std::min(sh - 1, int(std::ceil(y1 * samples_)));
    for (int j = j0; j <= j1; ++j) {
        // Sample centres: with 4 samples per pixel, index 5 lies at 5.5 / 4 = 1.375.
        float y = (float(j) + 0.5f) * step;
        for (int i = i0; i <= i1; ++i) {
            float x = (float(i) + 0.5f) * step;
            if (inside(x, y)) blend(size_t(j) * size_t(sw) + size_t(i), shader(x, y));
        }
    }
}

void Canvas::fill(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
                  const std::function<Colour(float, float)>& shader) {
    if (!wrap_) {
        paint(x0, y0, x1, y1, inside, shader);
        return;
    }
    // The shape moved by whole images in every direction; the painted copy sees the shape's own
    // coordinates, so shaders and tests stay in the shape's frame.
    const float w = float(width_), h = float(height_);
    // On a 64-wide image, a circle spanning x 50 to 70 is painted again at -14 to 6, filling the
    // strip cut off on the right. Copies of a shape larger than the image overlap, so a
    // translucent colour builds up there.
    for (int oy = -1; oy <= 1; ++oy) {
        for (int ox = -1; ox <= 1; ++ox) {
            float dx = float(ox) * w, dy = float(oy) * h;
            if (x1 + dx < 0 || x0 + dx > w || y1 + dy < 0 || y0 + dy > h) continue;
            paint(
                x0 + dx, y0 + dy, x1 + dx, y1 + dy, [&](float x, float y) { return inside(x - dx, y - dy); },
                [&](float x, float y) { return shader(x - dx, y - dy); });
        }
    }
}

// Goes straight to paint(): through fill(), the always-true test would let neighbouring copies
// paint border samples a second time on a wrapping canvas.
void Canvas::shade(const std::function<Colour(float, float)>& shader) {
    paint(
        0, 0, float(width_), float(height_), [](float, float) { return true; }, shader);
}

void Canvas::rect(float x0, float y0, float x1, float y1, Colour c) {
    // The far edges are excluded, so two rectangles sharing an edge never both paint the same
    // sample.
    fill(
        x0, y0, x1, y1, [=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; },
        [=](float, float) { return c; });
}

void Canvas::roundRect(float x0, float y0, float x1, float y1, float radius, Colour c) {
    // Half the shorter side is the limit: a 100 x 40 box asked for radius 30 gets 20 and becomes a
    // pill.
    float r = std::max(0.0f, std::min(radius, std::min(x1 - x0, y1 - y0) * 0.5f));
    fill(
        x0, y0, x1, y1,
        [=](float x, float y) {
            if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
            // dx and dy are zero along the straight sides, so only corners are cut. In that 100 x
            // 40 box, (5, 5) gives 15 and 15; 450 exceeds 400, so it is outside.
            float dx = std::max(std::max(x0 + r - x, x - (x1 - r)), 0.0f);
            float dy = std::max(std::max(y0 + r - y, y - (y1 - r)), 0.0f);
            return dx * dx + dy * dy <= r * r;
        },
        [=](float, float) { return c; });
}

void Canvas::circle(float cx, float cy, float radius, Colour c) { ellipse(cx, cy, radius, radius, 0, c); }

void Canvas::ring(float cx, float cy, float inner, float outer, Colour c) {
    fill(
        cx - outer, cy - outer, cx + outer, cy + outer,
        [=](float x, float y) {
            const float d = std::hypot(x - cx, y - cy);
            return d >= inner && d <= outer;
        },
        [=](float, float) { return c; });
}

void Canvas::ellipse(float cx, float cy, float rx, float ry, float degrees, Colour c) {
    if (rx <= 0 || ry <= 0) return;
    float angle = degrees * kPi / 180.0f;
    float cs = std::cos(angle), sn = std::sin(angle);
    // The longer half-axis bounds the ellipse at any angle.
    float reach = std::max(rx, ry);
    fill(
        cx - reach, cy - reach, cx + reach, cy + reach,
        [=](float x, float y) {
            float dx = x - cx, dy = y - cy;
            // Turns the offset back into the ellipse's own axes and scales it so that the outline
            // becomes the unit circle.
            float u = (dx * cs + dy * sn) / rx, v = (-dx * sn + dy * cs) / ry;
            return u * u + v * v <= 1.0f;
        },
        [=](float, float) { return c; });
}

void Canvas::polygon(const std::vector<Vec2>& points, Colour c) {
    if (points.size() < 3) return;
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Vec2& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    std::vector<Vec2> pts = points;
    fill(
        x0, y0, x1, y1,
        [pts](float x, float y) {
            int winding = 0;
            for (size_t i = 0, n = pts.size(); i < n; ++i) {
                const Vec2& a = pts[i];
                const Vec2& b = pts[(i + 1) % n];
                // The sign tells on which side of the edge the point lies, so only edges to its
                // right are counted: downward ones add 1, upward ones subtract 1. Each edge
                // includes its upper end and excludes its lower one, so a vertex level with the
                // point is not counted twice.
                float side = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
                if (a.y <= y) {
                    if (b.y > y && side > 0) ++winding;
                } else if (b.y <= y && side < 0) {
                    --winding;
                }
            }
            return winding != 0;
        },
        [=](float, float) { return c; });
}

void Canvas::line(float x0, float y0, float x1, float y1, float thickness, Colour c) {
    float r = thickness * 0.5f;
    float dx = x1 - x0, dy = y1 - y0;
    float lengthSq = dx * dx + dy * dy;
    fill(
        std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r,
        [=](float x, float y) {
            // t is the nearest place on the segment, and clamping it makes the round caps. A
            // zero-length segment uses t = 0 and draws a disc.
            float t = lengthSq > 0 ? ((x - x0) * dx + (y - y0) * dy) / lengthSq : 0.0f;
            t = clamp01(t);
            float ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
            return ex * ex + ey * ey <= r * r;
        },
        [=](float, float) { return c; });
}

void Canvas::star(float cx, float cy, float outer, float inner, int points, float degrees, Colour c) {
    polygon(starPoints(cx, cy, outer, inner, points, degrees), c);
}

engine::Image Canvas::toImage(bool withAlpha, Colour matte) const {
    const int sw = width_ * samples_;
    const float n = float(samples_ * samples_);
    const int channels = withAlpha ? 4 : 3;
    std::vector<uint8_t> bytes(size_t(width_) * size_t(height_) * size_t(channels));
    // Adding 0.5 before the floor rounds to the nearest level, so 0.5 becomes 128.
    auto toByte = [](float v) { return uint8_t(std::floor(clamp01(v) * 255.0f + 0.5f)); };
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            Colour sum{0, 0, 0, 0};
            for (int j = 0; j < samples_; ++j) {
                for (int i = 0; i < samples_; ++i) {
                    const Colour& s = data_[size_t(y * samples_ + j) * size_t(sw) + size_t(x * samples_ + i)];
                    sum.r += s.r, sum.g += s.g, sum.b += s.b, sum.a += s.a;
                }
            }
            // Dividing colour by summed alpha stops empty samples from darkening edges: 4 white
            // samples out of 16 give white with alpha byte 64. Without alpha the divisor is the
            // sample count, so the same pixel becomes grey 64.
            float a = sum.a / n;
            // Back to straight alpha; a fully transparent pixel keeps black.
            float un = withAlpha ? (sum.a > 0 ? 1.0f / sum.a : 0.0f) : 1.0f / n;
            uint8_t* p = &bytes[(size_t(y) * size_t(width_) + size_t(x)) * size_t(channels)];
            p[0] = toByte(sum.r * un);
            p[1] = toByte(sum.g * un);
            p[2] = toByte(sum.b * un);
            if (withAlpha) {
                p[3] = toByte(a);
                // Tests the rounded byte, so a pixel with a faint trace of paint also takes the
                // matte's colour. The matte's own alpha is unused.
                if (p[3] == 0) {
                    p[0] = toByte(matte.r);
                    p[1] = toByte(matte.g);
                    p[2] = toByte(matte.b);
                }
            }
        }
    }
    engine::Image image;
    image.initWithRawData(bytes.data(), bytes.size(), width_, height_,
                          withAlpha ? engine::Image::Format::RGBA8 : engine::Image::Format::RGB8);
    return image;
}

engine::Image Canvas::samplesImage(bool withAlpha) const {
    // With one sample per pixel this canvas has a buffer of the same size and row layout, so the
    // samples can be copied whole.
    Canvas flat(width_ * samples_, height_ * samples_, 1);
    flat.data_ = data_;
    return flat.toImage(withAlpha);
}

std::vector<Vec2> starPoints(float cx, float cy, float outer, float inner, int points, float degrees) {
    std::vector<Vec2> pts;
    // The empty list makes polygon() draw nothing.
    if (points < 2) return pts;
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate: five points give ten vertices 36 degrees apart, the first
        // being a tip.
        float angle = (degrees + float(i) * 180.0f / float(points)) * kPi / 180.0f;
        float r = (i % 2 == 0) ? outer : inner;
        pts.push_back({cx + r * std::sin(angle), cy - r * std::cos(angle)});
    }
    return pts;
}

std::vector<Vec2> heartPoints(float cx, float cy, float width) {
    // The classic heart curve, scaled so that its box is `width` wide and centred on (cx, cy).
    std::vector<Vec2> raw;
    const int n = 96;
    for (int i = 0; i < n; ++i) {
        float t = 2 * kPi * float(i) / float(n);
        float s = std::sin(t);
        float x = 16 * s * s * s;
        // Negated because the curve's formula has y pointing up and the canvas has it pointing
        // down.
        float y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
        raw.push_back({x, y});
    }
    float x0 = raw[0].x, x1 = x0, y0 = raw[0].y, y1 = y0;
    for (const Vec2& p : raw) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // One scale serves both axes, so the height follows from the width. The measured box is needed
    // for centring, as the curve is not symmetric vertically.
    float scale = width / (x1 - x0);
    float mx = (x0 + x1) * 0.5f, my = (y0 + y1) * 0.5f;
    for (Vec2& p : raw) p = {cx + (p.x - mx) * scale, cy + (p.y - my) * scale};
    return raw;
}

namespace {

float lattice(int x, int y, int periodX, int periodY, unsigned seed) {
    // The remainder of a negative number is negative in C++, so the period is added and reduced
    // again: with period 8, -1 becomes 7. Periods must be positive.
    x = ((x % periodX) + periodX) % periodX;
    y = ((y % periodY) + periodY) % periodY;
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // A float holds 24-bit integers exactly. Both 0 and 1 can come out, so a caller scaling the
    // result to an index must allow for the top value.
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

}  // namespace

// The mask matches the period of 2^30, which keeps the sum inside lattice() within a 32-bit int.
// Indexes 2^30 apart give the same number.
float random01(unsigned index, unsigned seed) { return lattice(int(index & 0x3FFFFFFF), 0, 0x40000000, 1, seed); }

float periodicNoise(float x, float y, int periodX, int periodY, unsigned seed) {
    periodX = std::max(1, periodX);
    periodY = std::max(1, periodY);
    // floor() rather than a cast keeps negative coordinates right: -0.25 is cell -1 with fraction
    // 0.75.
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float tx = smoothstep(0, 1, x - fx), ty = smoothstep(0, 1, y - fy);
    // lattice() wraps the corner positions, so the last cell's right corners equal the first
    // cell's left ones and the noise joins up.
    float a = lattice(ix, iy, periodX, periodY, seed), b = lattice(ix + 1, iy, periodX, periodY, seed);
    float c = lattice(ix, iy + 1, periodX, periodY, seed), d = lattice(ix + 1, iy + 1, periodX, periodY, seed);
    float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float roundRectDistance(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    float hx = (x1 - x0) * 0.5f, hy = (y1 - y0) * 0.5f;
    float r = std::max(0.0f, std::min(radius, std::min(hx, hy)));
    // Measured from the inner box through the corner centres; negative means within it on that
    // axis.
    float qx = std::fabs(x - (x0 + hx)) - (hx - r), qy = std::fabs(y - (y0 + hy)) - (hy - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // The root covers points beyond the inner box, the min term those within it. For a 100 x 40
    // box of radius 10, the centre gives 0 - 10 - 10 = -20, its distance to the long sides.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

}  // namespace art
