#pragma once
// A node of flat-coloured shapes: dots, lines, segments, rectangles, circles and polygons, kept
// as triangles in node space until clear().
//
//   DrawNode* ring = DrawNode::create(2.0f);      // default line width 2
//   ring->drawSolidCircle(Vec2(0, 0), 50, 0, 64, Color4F(0, 0, 0, 1));
//   ring->clear();                                 // keeps the storage for the next shapes
//
// Everything becomes triangles with straight colours given as Color4F (0..1); the node stores
// them premultiplied, the engine's vertex colour convention. Lines are quads as wide as the line
// width; polygons are filled as a fan from their first point (right for convex and star-shaped
// polygons such as sectors drawn from their centre). Dots, segments and polygon borders follow
// the shape rules of engine/render/Shapes.h, shared with engine::direct::Canvas: round segment
// ends, and a border reaching the border width to both sides of the outline, mitred.
//
// The shapes draw in one triangle command per 65535 vertices (all shapes of a usual node in one)
// with the node's displayed colour and opacity multiplied in. clear() and redrawing allocate
// nothing once the storage has grown to the largest drawing, so a shape redrawn every frame is
// cheap.
#include <vector>

#include "engine/base/Color.h"
#include "engine/core/Node.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class GLProgramState;

class DrawNode : public Node {
public:
    static DrawNode* create(float defaultLineWidth = 1.0f);
    bool init() override;

    // A filled disc.
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    // A filled square of side pointSize centred on the point.
    void drawPoint(const Vec2& position, float pointSize, const Color4F& color);
    void drawPoints(const Vec2* positions, size_t count, float pointSize, const Color4F& color);
    // A line as wide as the line width.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    // The outline of the rectangle with corners origin and destination.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // An outline through the points, closed back to the first one when asked.
    void drawPoly(const Vec2* points, size_t count, bool closePolygon, const Color4F& color);
    // Circle outlines: `segments` straight pieces starting at `angle` (radians), optionally with
    // a line from the centre to the start; the scales stretch the circle into an ellipse.
    void drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool drawLineToCenter,
                    float scaleX, float scaleY, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned segments, bool drawLineToCenter,
                    const Color4F& color);
    // Filled circles (polygons of `segments` corners).
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, float scaleX, float scaleY,
                         const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments, const Color4F& color);
    // A band 2 x radius wide from `from` to `to` with round ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // A filled polygon with an optional border (drawn when the width and the colour's alpha are
    // above 0). Fewer than 3 points fill nothing.
    void drawPolygon(const Vec2* points, size_t count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* points, size_t count, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);

    // Forgets every shape; the storage stays for the next ones.
    void clear();

    void setLineWidth(float width) { lineWidth_ = width > 0 ? width : 0; }
    float getLineWidth() const { return lineWidth_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // The triangles so far, three vertices each, colours premultiplied.
    const std::vector<TexturedVertex>& getVertices() const { return vertices_; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    DrawNode();

protected:
    ~DrawNode() override;
    void updateColor() override { tintDirty_ = true; }

    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, Color4B color);
    void addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, Color4B color);
    void addFan(const Vec2* points, size_t count, Color4B color);
    void addTriangles(Color4B color);  // the points in triangles_, three a triangle
    void addLine(const Vec2& from, const Vec2& to, float width, Color4B color);
    static Color4B vertexColor(const Color4F& color);

    std::vector<TexturedVertex> vertices_;
    std::vector<TexturedVertex> tinted_;  // vertices_ with the node's colour, when it is not white
    std::vector<Vec2> scratch_;           // points of circles, reused
    std::vector<Vec2> triangles_;         // triangles of the shape being added, reused
    RefPtr<GLProgramState> programState_;
    BlendFunc blend_ = BlendFunc::premultiplied();
    float lineWidth_ = 1.0f;
    bool tintDirty_ = true;
};

}  // namespace engine
