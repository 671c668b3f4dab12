#include "engine/nodes/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Vertices per triangle command: the most that 16-bit indices reach, a whole number of triangles.
constexpr size_t kMaxVerticesPerCommand = 65535;

// 0, 1, 2, ...: the shapes are plain triangle lists.
const std::vector<uint16_t>& sequentialIndices() {
    static const std::vector<uint16_t> indices = [] {
        std::vector<uint16_t> v(kMaxVerticesPerCommand);
        for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint16_t>(i);
        return v;
    }();
    return indices;
}

Vec2 perpendicular(Vec2 v) { return Vec2(-v.y, v.x); }

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(clampf(v, 0.0f, 1.0f) * 255.0f)); }

// `segments` points evenly round an ellipse (the circle of `radius` scaled by scaleX, scaleY),
// the first at `angle` radians; into `out`, which is cleared first.
void ellipsePoints(std::vector<Vec2>& out, const Vec2& center, float radius, float angle, unsigned segments,
                   float scaleX, float scaleY) {
    out.clear();
    const float step = 2.0f * kPi / static_cast<float>(segments);
    for (unsigned i = 0; i < segments; ++i) {
        const float a = angle + step * static_cast<float>(i);
        out.push_back(center + Vec2(std::cos(a) * radius * scaleX, std::sin(a) * radius * scaleY));
    }
}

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
    return programState_.get() != nullptr;
}

Color4B DrawNode::vertexColor(const Color4F& c) {
    const float a = clampf(c.a, 0.0f, 1.0f);
    return Color4B(toByte(c.r * a), toByte(c.g * a), toByte(c.b * a), toByte(a));
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, Color4B color) {
    vertices_.push_back({Vec3(a.x, a.y, 0), color, Vec2()});
    vertices_.push_back({Vec3(b.x, b.y, 0), color, Vec2()});
    vertices_.push_back({Vec3(c.x, c.y, 0), color, Vec2()});
    tintDirty_ = true;
}

void DrawNode::addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, Color4B color) {
    addTriangle(a, b, c, color);
    addTriangle(a, c, d, color);
}

void DrawNode::addFan(const Vec2* points, size_t count, Color4B color) {
    if (!points || count < 3) return;
    vertices_.reserve(vertices_.size() + (count - 2) * 3);
    for (size_t i = 1; i + 1 < count; ++i) addTriangle(points[0], points[i], points[i + 1], color);
}

void DrawNode::addLine(const Vec2& from, const Vec2& to, float width, Color4B color) {
    const Vec2 d = (to - from).normalized();
    if (d == Vec2() || width <= 0) return;
    const Vec2 n = perpendicular(d) * (width * 0.5f);
    addQuad(from + n, from - n, to - n, to + n, color);
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    if (!(radius > 0)) return;
    const unsigned segments = static_cast<unsigned>(clampf(radius, 16.0f, 128.0f));
    drawSolidCircle(position, radius, 0, segments, color);
}

void DrawNode::drawPoint(const Vec2& position, float pointSize, const Color4F& color) {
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
    for (size_t i = 0; i + 1 < count; ++i) addLine(points[i], points[i + 1], lineWidth_, c);
    if (closePolygon && count > 2) addLine(points[count - 1], points[0], lineWidth_, c);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool drawLineToCenter,
                          float scaleX, float scaleY, const Color4F& color) {
    if (segments < 2) return;
    ellipsePoints(scratch_, center, radius, angle, segments, scaleX, scaleY);
    const Color4B c = vertexColor(color);
    for (unsigned i = 0; i < segments; ++i) addLine(scratch_[i], scratch_[(i + 1) % segments], lineWidth_, c);
    if (drawLineToCenter) addLine(center, scratch_[0], lineWidth_, c);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool drawLineToCenter,
                          const Color4F& color) {
    drawCircle(center, radius, angle, segments, drawLineToCenter, 1.0f, 1.0f, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, float scaleX,
                               float scaleY, const Color4F& color) {
    if (segments < 3) return;
    ellipsePoints(scratch_, center, radius, angle, segments, scaleX, scaleY);
    addFan(scratch_.data(), scratch_.size(), vertexColor(color));
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments,
                               const Color4F& color) {
    drawSolidCircle(center, radius, angle, segments, 1.0f, 1.0f, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (!(radius > 0)) return;
    const Vec2 d = (to - from).normalized();
    if (d == Vec2()) {
        drawDot(from, radius, color);
        return;
    }
    const Color4B c = vertexColor(color);
    const Vec2 n = perpendicular(d) * radius;
    addQuad(from + n, from - n, to - n, to + n, c);
    // Half discs on both ends, turning from one side of the band to the other.
    constexpr int kCapSegments = 8;
    const float base = std::atan2(n.y, n.x);
    for (int end = 0; end < 2; ++end) {
        const Vec2 centre = end == 0 ? to : from;
        const float start = end == 0 ? base - kPi : base;  // `to` caps the -n..d..+n side
        Vec2 prev = centre + Vec2(std::cos(start), std::sin(start)) * radius;
        for (int i = 1; i <= kCapSegments; ++i) {
            const float a = start + kPi * static_cast<float>(i) / kCapSegments;
            const Vec2 p = centre + Vec2(std::cos(a), std::sin(a)) * radius;
            addTriangle(centre, prev, p, c);
            prev = p;
        }
    }
}

void DrawNode::drawPolygon(const Vec2* points, size_t count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (!points || count < 3) return;
    addFan(points, count, vertexColor(fillColor));
    if (!(borderWidth > 0) || !(borderColor.a > 0)) return;

    // Corner offsets: the two edge normals' sum over (1 + their dot product) gives the mitre, so
    // every edge's band keeps half the border width on each side of the outline. Very sharp
    // corners are limited instead of shooting out.
    const float half = borderWidth * 0.5f;
    scratch_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const Vec2& prev = points[(i + count - 1) % count];
        const Vec2& here = points[i];
        const Vec2& next = points[(i + 1) % count];
        const Vec2 n1 = perpendicular(here - prev).normalized();
        const Vec2 n2 = perpendicular(next - here).normalized();
        const float denominator = std::max(1.0f + n1.dot(n2), 0.25f);
        scratch_[i] = (n1 + n2) * (half / denominator);
    }
    const Color4B c = vertexColor(borderColor);
    vertices_.reserve(vertices_.size() + count * 6);
    for (size_t i = 0; i < count; ++i) {
        const size_t j = (i + 1) % count;
        addQuad(points[i] - scratch_[i], points[i] + scratch_[i], points[j] + scratch_[j], points[j] - scratch_[j], c);
    }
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
    tintDirty_ = true;
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    if (vertices_.empty() || !renderer || !programState_) return;
    const Color3B& tint = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0) return;
    const TexturedVertex* source = vertices_.data();
    if (tint != Color3B::white() || opacity != 255) {
        if (tintDirty_) {
            tinted_.resize(vertices_.size());
            for (size_t i = 0; i < vertices_.size(); ++i) {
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
    for (size_t first = 0; first < vertices_.size(); first += kMaxVerticesPerCommand) {
        const size_t n = std::min(kMaxVerticesPerCommand, vertices_.size() - first);
        renderer->addTriangles(state, source + first, n, indices.data(), n, transform);
    }
}

}  // namespace engine
