#pragma once
// Solid shapes drawn with direct GL into whatever frame buffer and viewport are current: the
// timelapse video of both picture scenes builds its picture on a canvas, one host frame request
// at a time. Not an engine node: the owner creates it, adds shapes, calls draw with a matrix each
// frame and deletes it. The picture scenes know it as `Canvas`.
//
//   auto canvas = direct::Canvas::create(2);  // line width 2
//   canvas->scale = 512.0f / pictureSide;          // applied to the matrix by draw
//   canvas->texture = paper;                       // borrowed pattern texture, may stay null
//   canvas->drawSolidRect({0, 0}, {w, h}, {1, 1, 1, 1});
//   Mat4 m = projection;
//   canvas->draw(m, 0);                            // m now carries the scale
//
// Shapes go into three client-side lists of CanvasVertex (triangles, points, lines), grown by
// doubling and uploaded whole into one GL buffer per list (stream draw) when the list changed.
// A frame costs at most three draw calls: triangles, then points, then lines.
//
// The canvas program: colour = mix(transparent black, mix(vertex colour, opaque white, t), alpha)
// with t the red channel of the pattern texel at the vertex's texture coordinate and alpha the
// field `alpha`. Without a pattern texture nothing is bound on unit 0, so t = 0 and shapes show
// their vertex colour. Blending uses `blendFunc` (premultiplied alpha by default). Vertex colours
// are taken as given (not premultiplied); points read their size from u.
//
// Vertex array objects: used when the context offers GL_OES_vertex_array_object (one object per
// list, set up once); otherwise every pass binds its buffer and points the three attributes.
// The choice is made per canvas in init; setVertexArraysAllowed(false) forces the second path.
//
// GL state: every bind goes through the engine's GLStateCache, so the cache still matches GL when
// draw returns and the engine needs no invalidate() after it. Each pass leaves program 0, no
// texture on unit 0, array buffer 0, vertex array object 0 and the attribute arrays disabled.
// Left changed: blending on with `blendFunc` (recorded in the cache), the GL line width (the line
// pass sets `lineWidth`; the engine draws no lines) and the attribute pointers of the default
// vertex array object on the path without vertex array objects (the engine sets its own before
// each draw).
//
// Needs the GL context current on this thread for create, draw and destruction; without one the
// canvas keeps its lists but draws nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace engine {
namespace direct {

class ImageQuad;
class Program;

// One vertex of every list: 20 bytes, tightly packed.
struct CanvasVertex {
    float x, y;           // attribute 0, 2 floats
    uint8_t r, g, b, a;   // attribute 1, 4 unsigned bytes, normalised
    float u, v;           // attribute 2, 2 floats; a point keeps its size in u and 0 in v
};
static_assert(sizeof(CanvasVertex) == 20, "CanvasVertex must stay 20 bytes");

class Canvas {
public:
    // Sources of the canvas program (see the header comment for what they compute).
    static const char* const kVertexSource;
    static const char* const kFragmentSource;
    // First capacities of the lists, in vertices.
    static constexpr int kFirstTriangleCapacity = 512;
    static constexpr int kFirstPointCapacity = 64;
    static constexpr int kFirstLineCapacity = 256;
    // A list never grows beyond this many vertices (20 bytes each); larger appends are dropped.
    static constexpr int kMaxVertices = 1 << 24;

    // A canvas with lineWidth and defaultLineWidth set, initialised; null when init fails.
    static std::unique_ptr<Canvas> create(float lineWidth);
    // Test hook: when false, canvases initialised afterwards draw without vertex array objects
    // even where the context offers them. True by default.
    static void setVertexArraysAllowed(bool allowed);
    // A colour as the canvas stores it: each component times 255, truncated (clamped first).
    static Color4B toBytes(const Color4F& colour);

    // Passes of draw, each with the matrix already scaled.
    virtual void onDraw(const Mat4& matrix, uint32_t flags);
    virtual void onDrawGLLine(const Mat4& matrix, uint32_t flags);
    virtual void onDrawGLPoint(const Mat4& matrix, uint32_t flags);
    // Scales `matrix` in place by `scale` (the caller's matrix keeps the factor), then runs the
    // triangle, point and line passes of the lists that are not empty.
    virtual void draw(Mat4& matrix, uint32_t flags);
    virtual ~Canvas();
    // Program, lists and GL objects; false only when the lists cannot be allocated.
    virtual bool init();

    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // True when this canvas draws through vertex array objects.
    bool usesVertexArrays() const { return triangleVao != 0; }

    // ---- shapes; colours are RGBA floats 0..1, stored as bytes (times 255, truncated) ----
    // Two triangles over the rectangle, showing the pattern texture once (v = 1 at origin).
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawPoint(const Vec2& position, float pointSize, const Color4F& color);
    void drawPoints(const Vec2* positions, int count, const Color4F& color);
    void drawPoints(const Vec2* positions, int count, float pointSize, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4,
                  const Color4F& color);
    void drawPoly(const Vec2* points, int count, bool closed, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, int segments, bool drawLineToCenter,
                    float scaleX, float scaleY, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, int segments, bool drawLineToCenter,
                    const Color4F& color);
    void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination,
                        int segments, const Color4F& color);
    void drawQuadraticBezier(const Vec2& origin, const Vec2& control,
                             const Vec2& destination, int segments, const Color4F& color);
    void drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2,
                         const Vec2& destination, int segments, const Color4F& color);
    void drawCardinalSpline(const std::vector<Vec2>& controlPoints, float tension, int segments,
                            const Color4F& color);
    void drawCatmullRom(const std::vector<Vec2>& controlPoints, int segments, const Color4F& color);
    // Dots, segments and polygon borders follow the shape rules of engine/render/Shapes.h, shared
    // with engine::DrawNode; their triangles take texture coordinates (0, 0).
    // A disc of radius.
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    // A band of width 2 x radius with round ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // Fan fill from point 0 plus, when borderWidth > 0 and the border colour is not transparent, a
    // border band of two triangles per edge reaching borderWidth to both sides of the edge. Up to
    // four corners take the texture coordinates (0, 1), (1, 1), (1, 0), (0, 0); larger polygons
    // map their bounding box onto the texture (u to the right, v = 1 at the bottom).
    void drawPolygon(const Vec2* points, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    // Two triangles over the rectangle in transparent white with the whole texture's coordinates;
    // what shows is the canvas's pattern (`texture`), the argument only names the intent.
    void drawPolygon(const Vec2& origin, const Vec2& destination, const ImageQuad* texture);
    void drawSolidPoly(const Vec2* points, int count, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, int segments, float scaleX,
                         float scaleY, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, int segments,
                         const Color4F& color);
    // One triangle, texture coordinates (0, 0).
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3,
                      const Color4F& color);

    // Grows the triangle list (by its growth rule) until it holds `vertices` vertices in all, so
    // that appending up to that many never reallocates. False when it cannot grow that far.
    bool reserveTriangles(int vertices);

    // Empties the three lists (their capacity stays), sets lineWidth back to defaultLineWidth and
    // forgets the pattern texture.
    void clear();

    void setBlendFunc(const BlendFunc& blend) { blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc; }
    void setLineWidth(float width) { lineWidth = width; }
    float getLineWidth() const { return lineWidth; }

    unsigned triangleVao = 0, triangleBuffer = 0, pointVao = 0, pointBuffer = 0, lineVao = 0, lineBuffer = 0;
    int triangleCapacity = 0, triangleCount = 0;
    CanvasVertex* triangles = nullptr;
    int pointCapacity = 0, pointCount = 0;
    CanvasVertex* points = nullptr;
    int lineCapacity = 0, lineCount = 0;
    CanvasVertex* lines = nullptr;
    float alpha = 1;                                            // "u_alpha" of every pass
    BlendFunc blendFunc = BlendFunc::premultiplied();
    std::unique_ptr<Program> shader;
    bool trianglesDirty = false, pointsDirty = false, linesDirty = false;
    float scale = 1;                                            // applied to the matrix by draw
    float lineWidth;
    ImageQuad* texture = nullptr;                                 // borrowed pattern texture
    float defaultLineWidth;

protected:
    explicit Canvas(float width);

private:
    // One list seen through references to its fields.
    struct List {
        unsigned& vao;
        unsigned& buffer;
        int& capacity;
        int& count;
        CanvasVertex*& data;
        bool& dirty;
    };
    List triangleList() { return {triangleVao, triangleBuffer, triangleCapacity, triangleCount, triangles, trianglesDirty}; }
    List pointList() { return {pointVao, pointBuffer, pointCapacity, pointCount, points, pointsDirty}; }
    List lineList() { return {lineVao, lineBuffer, lineCapacity, lineCount, lines, linesDirty}; }

    // Room for n more vertices (growth rule: by n when the capacity is below n, else doubling).
    bool reserve(List list, int n);
    // n new vertices at the end of the list, counted and marked dirty; null (nothing appended)
    // when n <= 0 or the list cannot grow.
    CanvasVertex* append(List list, int n);
    void drawList(List list, unsigned mode, const Mat4& matrix);
    void setUpVertexArray(List list);
    void appendFill(const Vec2* points, int count, const Color4F& fillColor, float borderWidth,
                    const Color4F& borderColor);
    // Triangles given as three corners each, in one colour, texture coordinates (0, 0).
    void appendTriangles(const std::vector<Vec2>& corners, const Color4F& color);
};

}  // namespace direct
}  // namespace engine
