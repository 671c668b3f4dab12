#pragma once
// How flat shapes become triangles: the one rule that both shape drawers, engine::DrawNode (in the
// scene graph) and engine::direct::Canvas (outside it), follow, so a shape looks the same whichever
// draws it. Plain geometry: no GL, no colours; the drawers add their own vertex data.
//
//   std::vector<Vec2> triangles;                       // three points a triangle
//   shapes::segment(triangles, from, to, radius);      // a band with round ends
//
// Rules:
// - A dot is a disc of clamp(radius, 16, 128) corners.
// - A segment is a band 2 x radius wide from `from` to `to` with half discs of kCapCorners pieces
//   on both ends; a segment of length 0 is the dot at `from`.
// - A polygon's border reaches `width` to both sides of every edge (so the band is 2 x width
//   wide): a corner moves by the sum of its two edge normals divided by 1 + their dot product,
//   times the width, with the divisor held at 0.25 or more so that a very sharp corner does not
//   shoot out.
// - Ellipse points start at `angle` (radians) and go counter-clockwise in equal steps.
// Every function appends to `out` and leaves what it held before.
#include <vector>

#include "engine/base/Math.h"

namespace engine {
namespace shapes {

constexpr int kCapCorners = 8;

// `count` points round the ellipse of radius scaled by (scaleX, scaleY), 2 pi / count apart.
void ellipsePoints(std::vector<Vec2>& out, const Vec2& centre, float radius, float angle, int count, float scaleX,
                   float scaleY);
// Triangles of a disc; nothing for a radius that is not above 0.
void dot(std::vector<Vec2>& out, const Vec2& centre, float radius);
// Triangles of a segment (see the rules); nothing for a radius that is not above 0.
void segment(std::vector<Vec2>& out, const Vec2& from, const Vec2& to, float radius);
// Triangles of the fan from points[0]; nothing for fewer than 3 points.
void fan(std::vector<Vec2>& out, const Vec2* points, size_t count);
// Triangles of a polygon's border band (see the rules), two per edge; nothing for fewer than 3
// points or a width that is not above 0.
void border(std::vector<Vec2>& out, const Vec2* points, size_t count, float width);

}  // namespace shapes
}  // namespace engine
