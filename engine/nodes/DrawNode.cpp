/*
 * Collects shapes as one flat list of coloured triangles and submits it on every draw until
 * cleared. The drawing methods turn their shape into triangles, directly or through the shapes
 * helpers, and append them with premultiplied colours; nothing reaches the renderer until draw().
 * Triangles stay in the order they were added, so later shapes follow earlier ones. triangles_ and
 * scratch_ are work buffers that each user clears first.
 */
#include "engine/nodes/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shapes.h"

namespace engine {

namespace {

// Vertices per triangle command: the most that 16-bit indices reach, a whole number of triangles.
constexpr size_t kMaxVerticesPerCommand = 65535;

// 0, 1, 2, ...: the shapes are plain triangle lists.
const std::vector<uint16_t>& sequentialIndices() {
    // Built on first use and shared by all nodes. The highest index is 65534, so every value fits
    // 16 bits.
    static const std::vector<uint16_t> indices = [] {
        std::vector<uint16_t> v(kMaxVerticesPerCommand);
        for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint16_t>(i);
        return v;
    }();
    return indices;
}

// A quarter turn anticlockwise: (1, 0) becomes (0, 1).
Vec2 perpendicular(Vec2 v) { return Vec2(-v.y, v.x); }

// Clamps first, then rounds to nearest: 0.5 gives 127.5, which becomes 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(clampf(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

DrawNode::DrawNode() = default;
DrawNode::~DrawNode() = default;

DrawNode* DrawNode::create(float defaultLineWidth) {
    DrawNode* node = createWithInit<DrawNode>();
    if (node) node->setLineWidth(defaultLineWidth);
    return node;
}

bool DrawNode::init() {
    if (!Node::init()) return false;
    programState_ = GLProgramState::createWithProgramName(ProgramName::PositionColor);
    // Without a program state the node could draw nothing, so initialisation reports failure.
    return programState_.get() != nullptr;
}

// Premultiplies by the clamped alpha before rounding: (1, 0.5, 0, 0.5) becomes (128, 64, 0, 128).
Color4B DrawNode::vertexColor(const Color4F& c) {
    const float a = clampf(c.a, 0.0f, 1.0f);
    return Color4B(toByte(c.r * a), toByte(c.g * a), toByte(c.b * a), toByte(a));
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, Color4B color) {
    vertices_.push_back({Vec3(a.x, a.y, 0), color, Vec2()});
    vertices_.push_back({Vec3(b.x, b.y, 0), color, Vec2()});
    vertices_.push_back({Vec3(c.x, c.y, 0), color, Vec2()});
    // The tinted copy no longer matches vertices_ and must be made again before it is used.
    tintDirty_ = true;
}

// Split along the diagonal from a to c, so the corners must be given in order around the outline.
void DrawNode::addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, Color4B color) {
    addTriangle(a, b, c, color);
    addTriangle(a, c, d, color);
}

void DrawNode::addFan(const Vec2* points, size_t count, Color4B color) {
    triangles_.clear();
    shapes::fan(triangles_, points, count);
    addTriangles(color);
}

// Appends whatever triangles_ holds, three points to a triangle; callers fill it just before.
void DrawNode::addTriangles(Color4B color) {
    vertices_.reserve(vertices_.size() + triangles_.size());
    for (const Vec2& p : triangles_) vertices_.push_back({Vec3(p.x, p.y, 0), color, Vec2()});
    if (!triangles_.empty()) tintDirty_ = true;
}

void DrawNode::addLine(const Vec2& from, const Vec2& to, float width, Color4B color) {
    const Vec2 d = (to - from).normalized();
    // A line without length has no direction to widen across, so it adds nothing, and neither does
    // a width of zero or less.
    if (d == Vec2() || width <= 0) return;
    // Half the width goes to each side. From (0, 0) to (10, 0) with width 2, n is (0, 1) and the
    // quad spans y from -1 to 1.
    const Vec2 n = perpendicular(d) * (width * 0.5f);
    addQuad(from + n, from - n, to - n, to + n, color);
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    triangles_.clear();
    shapes::dot(triangles_, position, radius);
    addTriangles(vertexColor(color));
}

void DrawNode::drawPoint(const Vec2& position, float pointSize, const Color4F& color) {
    // Written as a negation so that NaN is turned away as well.
    if (!(pointSize > 0)) return;
    const float h = pointSize * 0.5f;
    addQuad(position + Vec2(-h, -h), position + Vec2(h, -h), position + Vec2(h, h), position + Vec2(-h, h),
            vertexColor(color));
}

void DrawNode::drawPoints(const Vec2* positions, size_t count, float pointSize, const Color4F& color) {
    if (!positions) return;
    for (size_t i = 0; i < count; ++i) drawPoint(positions[i], pointSize, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    addLine(from, to, lineWidth_, vertexColor(color));
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawPoly(corners, 4, true, color);
}

void DrawNode::drawPoly(const Vec2* points, size_t count, bool closePolygon, const Color4F& color) {
    if (!points || count < 2) return;
    const Color4B c = vertexColor(color);
    // The test is i + 1 < count, not i < count - 1, and each side is a separate quad with no join
    // at the corners.
    for (size_t i = 0; i + 1 < count; ++i) addLine(points[i], points[i + 1], lineWidth_, c);
    // Two points are already joined by the loop; closing them would lay the same line down twice,
    // which shows with a translucent colour.
    if (closePolygon && count > 2) addLine(points[count - 1], points[0], lineWidth_, c);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool drawLineToCenter,
                          float scaleX, float scaleY, const Color4F& color) {
    if (segments < 2) return;
    scratch_.clear();
    shapes::ellipsePoints(scratch_, center, radius, angle, int(segments), scaleX, scaleY);
    const Color4B c = vertexColor(color);
    // The modulo joins the last point back to the first: with 8 segments, point 7 connects to
    // point 0.
    for (unsigned i = 0; i < segments; ++i) addLine(scratch_[i], scratch_[(i + 1) % segments], lineWidth_, c);
    if (drawLineToCenter) addLine(center, scratch_[0], lineWidth_, c);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool drawLineToCenter,
                          const Color4F& color) {
    drawCircle(center, radius, angle, segments, drawLineToCenter, 1.0f, 1.0f, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, float scaleX,
                               float scaleY, const Color4F& color) {
    // Fewer than three points enclose no area.
    if (segments < 3) return;
    scratch_.clear();
    shapes::ellipsePoints(scratch_, center, radius, angle, int(segments), scaleX, scaleY);
    addFan(scratch_.data(), scratch_.size(), vertexColor(color));
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments,
                               const Color4F& color) {
    drawSolidCircle(center, radius, angle, segments, 1.0f, 1.0f, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    triangles_.clear();
    shapes::segment(triangles_, from, to, radius);
    addTriangles(vertexColor(color));
}

void DrawNode::drawPolygon(const Vec2* points, size_t count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (!points || count < 3) return;
    // The fill goes in before the border, so the border's triangles come later in the list and lie
    // over it.
    addFan(points, count, vertexColor(fillColor));
    // An absent or fully transparent border adds no vertices; the negated tests also refuse NaN.
    if (!(borderWidth > 0) || !(borderColor.a > 0)) return;
    triangles_.clear();
    shapes::border(triangles_, points, count, borderWidth);
    addTriangles(vertexColor(borderColor));
}

void DrawNode::drawSolidPoly(const Vec2* points, size_t count, const Color4F& color) {
    addFan(points, count, vertexColor(color));
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addQuad(origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y), vertexColor(color));
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    addTriangle(p1, p2, p3, vertexColor(color));
}

void DrawNode::clear() {
    vertices_.clear();
    // Shapes added after this may reach the same vertex count, so the tinted copy has to be marked
    // stale here too.
    tintDirty_ = true;
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    if (vertices_.empty() || !renderer || !programState_) return;
    const Color3B& tint = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0) return;
    const TexturedVertex* source = vertices_.data();
    // Plain white at full opacity would change nothing, so the stored vertices are used directly
    // and no copy is made.
    if (tint != Color3B::white() || opacity != 255) {
        if (tintDirty_) {
            tinted_.resize(vertices_.size());
            for (size_t i = 0; i < vertices_.size(); ++i) {
                // Works on a copy, so vertices_ keeps its own colours and tints do not compound.
                // Red 200 with tint 128 and opacity 128 gives 200 * 128 * 128 / 65025 = 50,
                // rounded down; the largest product, 255 cubed, fits 32 bits.
                TexturedVertex v = vertices_[i];
                // Premultiplied colours scale channel by channel; opacity scales all four.
                v.color.r = uint8_t(uint32_t(v.color.r) * tint.r * opacity / (255u * 255u));
                v.color.g = uint8_t(uint32_t(v.color.g) * tint.g * opacity / (255u * 255u));
                v.color.b = uint8_t(uint32_t(v.color.b) * tint.b * opacity / (255u * 255u));
                v.color.a = uint8_t(uint32_t(v.color.a) * opacity / 255u);
                tinted_[i] = v;
            }
            tintDirty_ = false;
        }
        source = tinted_.data();
    }
    const DrawState state{nullptr, programState_.get(), blend_};
    const std::vector<uint16_t>& indices = sequentialIndices();
    // Long lists are cut into several commands: 100000 vertices give one of 65535 and one of
    // 34465. As 65535 is 3 * 21845, no triangle is split.
    for (size_t first = 0; first < vertices_.size(); first += kMaxVerticesPerCommand) {
        const size_t n = std::min(kMaxVerticesPerCommand, vertices_.size() - first);
        // The vertex pointer moves on by first, so each command counts its indices from 0 and the
        // same table serves them all.
        renderer->addTriangles(state, source + first, n, indices.data(), n, transform);
    }
}

}  // namespace engine
