/*
 * Turns outlines and strokes into triangle lists, three points a triangle, appended to the
 * caller's vector without clearing it. Filled shapes are built through triangle and quad, whereas
 * ellipsePoints gives bare rim points, which fan or border can take as their outline.
 */
#include "engine/render/Shapes.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace shapes {
namespace {

Vec2 perpendicular(Vec2 v) { return Vec2(-v.y, v.x); }

void triangle(std::vector<Vec2>& out, const Vec2& a, const Vec2& b, const Vec2& c) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

// Corners must run round the outline, because the split is along a to c.
void quad(std::vector<Vec2>& out, const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d) {
    triangle(out, a, b, c);
    triangle(out, a, c, d);
}

}  // namespace

// The first point is not repeated at the end: count 4 from angle 0 gives right, top, left, bottom.
// The angle is applied before the scales, so it shifts the start point and does not tilt the
// ellipse.
void ellipsePoints(std::vector<Vec2>& out, const Vec2& centre, float radius, float angle, int count, float scaleX,
                   float scaleY) {
    if (count <= 0) return;
    const float step = 2.0f * kPi / float(count);
    for (int i = 0; i < count; ++i) {
        const float a = angle + step * float(i);
        out.push_back(centre + Vec2(std::cos(a) * radius * scaleX, std::sin(a) * radius * scaleY));
    }
}

void dot(std::vector<Vec2>& out, const Vec2& centre, float radius) {
    // Written as a negation so that NaN is turned away too.
    if (!(radius > 0)) return;
    // A fan from the first rim point, as a filled circle of that many corners is drawn.
    const int corners = int(clampf(radius, 16.0f, 128.0f));
    // Radius 40.7 gives 40 corners, hence 38 triangles.
    const float step = 2.0f * kPi / float(corners);
    const Vec2 first = centre + Vec2(radius, 0);
    Vec2 prev = centre + Vec2(std::cos(step), std::sin(step)) * radius;
    out.reserve(out.size() + size_t(corners - 2) * 3);
    for (int i = 2; i < corners; ++i) {
        const Vec2 p = centre + Vec2(std::cos(step * float(i)), std::sin(step * float(i))) * radius;
        triangle(out, first, prev, p);
        prev = p;
    }
}

void segment(std::vector<Vec2>& out, const Vec2& from, const Vec2& to, float radius) {
    if (!(radius > 0)) return;
    const Vec2 d = (to - from).normalized();
    // Without a direction there is no band to build, so the stroke shrinks to its round end.
    if (d == Vec2()) {
        dot(out, from, radius);
        return;
    }
    const Vec2 n = perpendicular(d) * radius;
    quad(out, from + n, from - n, to - n, to + n);
    // Half discs on both ends, turning from one side of the band to the other.
    const float base = std::atan2(n.y, n.x);
    for (int end = 0; end < 2; ++end) {
        const Vec2 centre = end == 0 ? to : from;
        const float start = end == 0 ? base - kPi : base;  // `to` caps the -n..d..+n side
        Vec2 prev = centre + Vec2(std::cos(start), std::sin(start)) * radius;
        for (int i = 1; i <= kCapCorners; ++i) {
            const float a = start + kPi * float(i) / kCapCorners;
            const Vec2 p = centre + Vec2(std::cos(a), std::sin(a)) * radius;
            triangle(out, centre, prev, p);
            prev = p;
        }
    }
}

// Fills correctly only when every corner is visible from points[0], as in a convex outline. The
// points must not lie in out, whose storage may move.
void fan(std::vector<Vec2>& out, const Vec2* points, size_t count) {
    if (!points || count < 3) return;
    out.reserve(out.size() + (count - 2) * 3);
    for (size_t i = 1; i + 1 < count; ++i) triangle(out, points[0], points[i], points[i + 1]);
}

void border(std::vector<Vec2>& out, const Vec2* points, size_t count, float width) {
    if (!points || count < 3 || !(width > 0)) return;
    auto offsetAt = [&](size_t i) {
        const Vec2& prev = points[(i + count - 1) % count];
        const Vec2& here = points[i];
        const Vec2& next = points[(i + 1) % count];
        const Vec2 n1 = perpendicular(here - prev).normalized();
        const Vec2 n2 = perpendicular(next - here).normalized();
        // A straight joint has divisor 2 and offset width; a right angle has divisor 1 and offset
        // about 1.41 widths. The floor of 0.25 keeps sharp spikes under about 2.83 widths.
        const float divisor = std::max(1.0f + n1.dot(n2), 0.25f);
        return (n1 + n2) * (width / divisor);
    };
    out.reserve(out.size() + count * 6);
    Vec2 offsetI = offsetAt(0);
    const Vec2 first = offsetI;
    for (size_t i = 0; i < count; ++i) {
        const size_t j = (i + 1) % count;
        const Vec2 offsetJ = j == 0 ? first : offsetAt(j);
        // The offset goes to both sides, so the stroke is twice width thick. Neighbouring quads
        // share their corner offsets, and reusing the first one closes the ring without a gap.
        quad(out, points[i] - offsetI, points[j] - offsetJ, points[j] + offsetJ, points[i] + offsetI);
        offsetI = offsetJ;
    }
}

}  // namespace shapes
}  // namespace engine
