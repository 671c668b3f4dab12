/*
 * Collects shapes as vertices in three CPU lists (triangles, points, lines) and draws each list
 * with one GL call. The shape methods turn their input into corners and pass through append(),
 * which grows a list and marks it dirty; drawList() uploads a dirty list again before drawing it.
 * Shapes stay in their lists from frame to frame until clear(). All three lists share one shader,
 * blend function, alpha and texture, so these apply to everything on the canvas and not to single
 * shapes. GL objects are made only if a context is current during init(); without one the lists
 * still fill but nothing is drawn.
 */
#include "engine/direct/Canvas.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/render/GLStateCache.h"
#include "engine/render/GLSupport.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Shapes.h"
#include "engine/direct/ImageQuad.h"
#include "engine/direct/Program.h"

namespace engine {
namespace direct {

// The point size travels in a_texCoord.x, so a point vertex keeps its size in u; triangles and
// lines ignore gl_PointSize. u_MVPMatrix is not declared in this string, so it cannot compile on
// its own.
const char* const Canvas::kVertexSource =
    "attribute vec4 a_position;\n"
    "attribute vec4 a_color;\n"
    "attribute vec2 a_texCoord;\n"
    "uniform float u_alpha;\n"
    "varying vec4 v_color;\n"
    "varying vec2 v_texCoord;\n"
    "varying float v_alpha;\n"
    "void main() {\n"
    "    gl_Position = u_MVPMatrix * a_position;\n"
    "    gl_PointSize = a_texCoord.x;\n"
    "    v_color = a_color;\n"
    "    v_texCoord = a_texCoord;\n"
    "    v_alpha = u_alpha;\n"
    "}\n";

// The red channel of the texture moves the vertex colour towards white: 0 leaves it as it is, 1
// gives opaque white. Mixing from vec4(0.0) then scales all four channels by v_alpha, which is how
// premultiplied blending expects a fade.
const char* const Canvas::kFragmentSource =
    "varying vec4 v_color;\n"
    "varying vec2 v_texCoord;\n"
    "varying float v_alpha;\n"
    "void main() {\n"
    "    vec4 texel = texture2D(u_Texture0, v_texCoord);\n"
    "    gl_FragColor = mix(vec4(0.0), mix(v_color, vec4(1.0), texel.r), v_alpha);\n"
    "}\n";

namespace {

// One bit per attribute index, the form setEnabledVertexAttribs() takes.
constexpr uint32_t kAllAttribs =
    (1u << kAttribPosition) | (1u << kAttribColor) | (1u << kAttribTexCoord);

// Shared by all canvases and read only in init(), so a change affects canvases created afterwards
// and leaves existing ones alone.
bool vertexArraysAllowed = true;

// For example 0.5 becomes 127 (from 127.5) and 0.999 becomes 254; only 1 and above reach 255.
uint8_t toByte(float component) {
    // Truncation, as the colours are stored; NaN and out-of-range values are clamped first.
    if (!(component > 0)) return 0;
    // Keeps the cast below in range, since converting a float too large for uint8_t is undefined.
    if (component >= 1) return 255;
    return uint8_t(component * 255.0f);
}

CanvasVertex vertex(Vec2 p, const Color4F& c, float u, float v) {
    return CanvasVertex{p.x, p.y, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a), u, v};
}

}  // namespace

// Uses the same conversion as the stored vertices, so a colour converted here equals the bytes a
// shape of that colour has in the list.
Color4B Canvas::toBytes(const Color4F& c) { return Color4B(toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)); }

namespace {

// Texture coordinates of the corners of a filled polygon of up to four corners.
const Vec2 kFillTexCoords[4] = {Vec2(0, 1), Vec2(1, 1), Vec2(1, 0), Vec2(0, 0)};

// The offsets refer to whichever array buffer is bound at the time of the call, so the list's
// buffer must be bound first. With a vertex array bound, the pointers are recorded in it.
void pointAttribPointers() {
    const auto stride = GLsizei(sizeof(CanvasVertex));
    glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(CanvasVertex, x)));
    // GL_TRUE maps the bytes 0..255 to 0..1 for the shader. Reading four bytes from r on requires
    // r, g, b and a to stay adjacent and in that order in CanvasVertex.
    glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(CanvasVertex, r)));
    glVertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(CanvasVertex, u)));
}

// Cardinal spline through p1 and p2 (p0 and p3 shape the tangents) at t in 0..1.
Vec2 cardinalSplineAt(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float tension, float t) {
    float t2 = t * t, t3 = t2 * t;
    // Tension scales the tangents: 0 gives s = 0.5, and 1 gives s = 0, which leaves a straight run
    // from p1 to p2.
    float s = (1 - tension) / 2;
    // The four weights add up to 1. At t = 0 only b2 is 1, so the curve starts on p1; at t = 1
    // only b3 is 1, so it ends on p2. With tension 0.5 and t = 0.5 they are -0.03125, 0.53125,
    // 0.53125 and -0.03125.
    float b1 = s * (-t3 + 2 * t2 - t);
    float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    float b4 = s * (t3 - t2);
    return Vec2(p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4, p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4);
}

}  // namespace

// ---- life cycle ---------------------------------------------------------------------------------

Canvas::Canvas(float width) : lineWidth(width), defaultLineWidth(width) {}

// Returns null when init() fails, which happens only when the first list allocations fail. A
// shader that does not build still yields a canvas, one that draws nothing.
std::unique_ptr<Canvas> Canvas::create(float lineWidth) {
    std::unique_ptr<Canvas> canvas(new Canvas(lineWidth));
    if (!canvas->init()) return nullptr;
    return canvas;
}

void Canvas::setVertexArraysAllowed(bool allowed) { vertexArraysAllowed = allowed; }

bool Canvas::init() {
    blendFunc = BlendFunc::premultiplied();
    shader.reset(new Program());
    shader->init(kVertexSource, kFragmentSource);

    if (!reserve(triangleList(), kFirstTriangleCapacity) || !reserve(pointList(), kFirstPointCapacity) ||
        !reserve(lineList(), kFirstLineCapacity)) {
        return false;
    }

    if (gl::hasCurrentContext()) {
        // Needs a current context, so it is asked only inside this branch.
        bool useVertexArrays = vertexArraysAllowed && gl::supportsVertexArrayObjects();
        unsigned arrays[3] = {0, 0, 0};
        if (useVertexArrays) {
            gl::genVertexArrays(3, arrays);
            // All three names or none: if one is missing, the lot is given back and the canvas
            // uses plain attribute pointers. The destructor relies on this when it tests
            // triangleVao alone.
            if (arrays[0] == 0 || arrays[1] == 0 || arrays[2] == 0) {
                gl::deleteVertexArrays(3, arrays);
                useVertexArrays = false;
            }
        }
        for (List list : {triangleList(), pointList(), lineList()}) {
            glGenBuffers(1, &list.buffer);
        }
        if (useVertexArrays) {
            // The names are stored before the lists are built again below, because
            // setUpVertexArray() binds list.vao.
            triangleVao = arrays[0];
            pointVao = arrays[1];
            lineVao = arrays[2];
            for (List list : {triangleList(), pointList(), lineList()}) setUpVertexArray(list);
            // Unbound so that later attribute changes elsewhere are not recorded in the last
            // list's vertex array.
            GLStateCache::instance().bindVertexArray(0);
        } else {
            // Without vertex arrays the pointers are global GL state that other drawing
            // overwrites, so only the storage is made here and drawList() sets the pointers for
            // each draw.
            GLStateCache& cache = GLStateCache::instance();
            for (List list : {triangleList(), pointList(), lineList()}) {
                cache.bindArrayBuffer(list.buffer);
                glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(CanvasVertex)) * list.capacity, list.data,
                             GL_STREAM_DRAW);
            }
        }
        GLStateCache::instance().bindArrayBuffer(0);
    }
    // Forces an upload on the first draw of each list, whatever was appended since.
    trianglesDirty = pointsDirty = linesDirty = true;
    return true;
}

// The order matters: the vertex array must be bound to record the enabled attributes and pointers,
// and the buffer must be bound before the pointers are set because each pointer remembers it.
// Later uploads reuse the same buffer name, so the recorded state remains valid.
void Canvas::setUpVertexArray(List list) {
    GLStateCache& cache = GLStateCache::instance();
    cache.bindVertexArray(list.vao);
    cache.bindArrayBuffer(list.buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(CanvasVertex)) * list.capacity, list.data, GL_STREAM_DRAW);
    cache.setEnabledVertexAttribs(kAllAttribs);
    pointAttribPointers();
}

Canvas::~Canvas() {
    std::free(triangles);
    std::free(points);
    std::free(lines);
    // GL names can be deleted only with a current context; without one just the CPU memory is
    // released.
    if (gl::hasCurrentContext()) {
        GLStateCache& cache = GLStateCache::instance();
        for (List list : {triangleList(), pointList(), lineList()}) cache.deleteBuffer(list.buffer);
        if (triangleVao != 0) {
            cache.bindVertexArray(0);
            unsigned arrays[3] = {triangleVao, pointVao, lineVao};
            gl::deleteVertexArrays(3, arrays);
        }
    }
    // shader deletes its program through the cache on its own.
}

// ---- lists --------------------------------------------------------------------------------------

bool Canvas::reserve(List list, int n) {
    // Makes room for n more vertices without changing the count. On failure the list and its old
    // block stay as they were.
    if (n <= 0) return false;
    // Written as a subtraction so that count + n cannot overflow; it also ensures that the clamp
    // to kMaxVertices below still leaves enough room.
    if (list.count > kMaxVertices - n) return false;
    if (list.capacity >= list.count + n) return true;
    // Doubling keeps repeated small appends cheap, while a request larger than the whole list adds
    // n instead. With capacity 100, count 90 and n 20 the result is 200; with capacity 10, count
    // 10 and n 50 it is 60. Computed in 64 bits so that doubling cannot overflow.
    int64_t capacity = list.capacity < n ? int64_t(list.capacity) + n : int64_t(list.capacity) * 2;
    if (capacity > kMaxVertices) capacity = kMaxVertices;
    // The result goes into a separate pointer because a failed realloc leaves the old block
    // allocated, and list.data must keep owning it.
    void* grown = std::realloc(list.data, size_t(capacity) * sizeof(CanvasVertex));
    if (!grown) return false;
    list.data = static_cast<CanvasVertex*>(grown);
    // The whole capacity is uploaded; keep the unused slots defined.
    std::memset(list.data + list.capacity, 0, size_t(capacity - list.capacity) * sizeof(CanvasVertex));
    list.capacity = int(capacity);
    return true;
}

// Takes a total, not an extra amount. Since the count never exceeds the capacity, the difference
// passed to reserve() is positive, and one successful call is enough to end the loop.
bool Canvas::reserveTriangles(int vertices) {
    while (triangleCapacity < vertices) {
        if (!reserve(triangleList(), vertices - triangleCount)) return false;
    }
    return true;
}

// Returns the first of n new slots, or null with the list unchanged when n is not positive or
// there is no room. The slots already count as drawn, so the caller must fill all n. The pointer
// is valid only until the next append to the same list, which may move the block.
CanvasVertex* Canvas::append(List list, int n) {
    if (!reserve(list, n)) return nullptr;
    CanvasVertex* first = list.data + list.count;
    list.count += n;
    list.dirty = true;
    return first;
}

// Keeps the memory and capacity for the next picture. Line width and texture are reset too, while
// scale, alpha, blend function and shader stay as set.
void Canvas::clear() {
    triangleCount = pointCount = lineCount = 0;
    trianglesDirty = pointsDirty = linesDirty = true;
    lineWidth = defaultLineWidth;
    texture = nullptr;
}

// ---- drawing ------------------------------------------------------------------------------------

void Canvas::draw(Mat4& matrix, uint32_t flags) {
    // The matrix is a reference, so the scale remains in the caller's matrix after the call.
    matrix = matrix * Mat4::scaling(scale, scale, scale);
    // Lists are drawn in this fixed order, so lines lie over points and points over triangles,
    // whatever order the shapes were added in.
    if (triangleCount != 0) onDraw(matrix, flags);
    if (pointCount != 0) onDrawGLPoint(matrix, flags);
    if (lineCount != 0) onDrawGLLine(matrix, flags);
}

void Canvas::onDraw(const Mat4& matrix, uint32_t) { drawList(triangleList(), GL_TRIANGLES, matrix); }

void Canvas::onDrawGLPoint(const Mat4& matrix, uint32_t) { drawList(pointList(), GL_POINTS, matrix); }

void Canvas::onDrawGLLine(const Mat4& matrix, uint32_t) {
    // Checked here as well as in drawList() because glLineWidth is called first.
    if (!gl::hasCurrentContext()) return;
    // The width is read at draw time and applies to every line in the list, not just to lines
    // added after it was set. GL rejects a width of 0 or less, so such a value leaves the current
    // width in place.
    if (lineWidth > 0) glLineWidth(lineWidth);
    drawList(lineList(), GL_LINES, matrix);
}

void Canvas::drawList(List list, unsigned mode, const Mat4& matrix) {
    // A program that did not build draws nothing; so does a canvas without GL.
    if (!shader || shader->program == 0 || list.buffer == 0 || !gl::hasCurrentContext()) return;
    GLStateCache& cache = GLStateCache::instance();
    // The program must be in use before its uniforms can be set.
    shader->use();
    shader->setUniformMatrix4(Program::kMVPMatrix, matrix);
    shader->setUniformFloat(Program::kAlpha, alpha);
    cache.setBlendFunc(blendFunc);
    if (list.dirty) {
        cache.bindArrayBuffer(list.buffer);
        // Uploads the whole capacity rather than count vertices, giving the buffer fresh storage
        // each time.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(CanvasVertex)) * list.capacity, list.data, GL_STREAM_DRAW);
        list.dirty = false;
    }
    // Texture 0 when there is no pattern: it samples as black, so the vertex colour shows as it is
    // (whatever the engine left bound on unit 0 must not leak into the picture).
    cache.bindTexture(0, texture ? texture->textureId : 0);
    if (list.vao != 0) {
        cache.bindVertexArray(list.vao);
    } else {
        // Unbound first, so the pointers set below do not end up in a vertex array bound by other
        // drawing.
        cache.bindVertexArray(0);
        cache.bindArrayBuffer(list.buffer);
        cache.setEnabledVertexAttribs(kAllAttribs);
        pointAttribPointers();
    }
    glDrawArrays(mode, 0, list.count);
    // Leaves buffer, vertex array or attributes, texture and program unbound, so the next drawing
    // starts from a known state.
    cache.bindArrayBuffer(0);
    if (list.vao != 0) {
        cache.bindVertexArray(0);
    } else {
        cache.setEnabledVertexAttribs(0);
    }
    cache.bindTexture(0, 0);
    cache.useProgram(0);
}

// ---- shapes -------------------------------------------------------------------------------------

void Canvas::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // The corners go round the rectangle in the order of kFillTexCoords, so origin gets (0, 1) and
    // destination gets (1, 0).
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    appendFill(corners, 4, color, 0, Color4F());
}

void Canvas::drawSolidPoly(const Vec2* points_, int count, const Color4F& color) {
    appendFill(points_, count, color, 0, Color4F());
}

void Canvas::drawPolygon(const Vec2* points_, int count, const Color4F& fillColor, float borderWidth,
                         const Color4F& borderColor) {
    appendFill(points_, count, fillColor, borderWidth, borderColor);
}

// Splits the polygon into a fan of triangles around corner 0, which fills convex shapes correctly;
// a pentagon gives (0,1,2), (0,2,3) and (0,3,4), or 9 vertices. Fewer than three corners add
// nothing.
void Canvas::appendFill(const Vec2* corners, int count, const Color4F& fillColor, float borderWidth,
                        const Color4F& borderColor) {
    // The upper limit also keeps 3 * (count - 2) from overflowing.
    if (!corners || count < 3 || count > kMaxVertices / 9) return;
    bool border = borderWidth > 0 && borderColor.a > 0;
    int fillVertices = 3 * (count - 2);
    CanvasVertex* out = append(triangleList(), fillVertices);
    if (!out) return;

    // Texture coordinates per corner: the fixed table up to four corners, else the bounding box.
    // Rectangles (the picture's tiles) take the table with no allocation.
    std::vector<Vec2> boxCoords;
    const Vec2* uv = kFillTexCoords;
    if (count > 4) {
        boxCoords.resize(static_cast<size_t>(count));
        float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
        for (int i = 1; i < count; ++i) {
            minX = std::fmin(minX, corners[i].x);
            maxX = std::fmax(maxX, corners[i].x);
            minY = std::fmin(minY, corners[i].y);
            maxY = std::fmax(maxY, corners[i].y);
        }
        float w = maxX - minX, h = maxY - minY;
        for (int i = 0; i < count; ++i) {
            // Maps the bounding box to 0..1 with v flipped, so the lowest y gets v = 1 as in the
            // table. With minX 10 and width 40, x = 30 gives u = 0.5. A box without width or
            // height would divide by zero, so that coordinate becomes 0.
            float u = w > 0 ? (corners[i].x - minX) / w : 0;
            float v = h > 0 ? 1 - (corners[i].y - minY) / h : 0;
            boxCoords[size_t(i)] = Vec2(u, v);
        }
        uv = boxCoords.data();
    }
    const CanvasVertex first = vertex(corners[0], fillColor, uv[0].x, uv[0].y);
    for (int i = 1; i + 1 < count; ++i) {
        *out++ = first;
        *out++ = vertex(corners[i], fillColor, uv[i].x, uv[i].y);
        *out++ = vertex(corners[i + 1], fillColor, uv[i + 1].x, uv[i + 1].y);
    }
    // The border is appended after the fill and so covers it. If the list has no room for it, the
    // fill remains without a border.
    if (!border) return;
    std::vector<Vec2> band;
    shapes::border(band, corners, size_t(count), borderWidth);
    appendTriangles(band, borderColor);
}

void Canvas::appendTriangles(const std::vector<Vec2>& corners, const Color4F& color) {
    // Checked before the cast to int. The corners are ready-made triples, and they are appended
    // all together or not at all.
    if (corners.empty() || corners.size() > size_t(kMaxVertices)) return;
    CanvasVertex* out = append(triangleList(), int(corners.size()));
    if (!out) return;
    for (const Vec2& p : corners) *out++ = vertex(p, color, 0, 0);
}

void Canvas::drawPolygon(const Vec2& origin, const Vec2& destination, const ImageQuad*) {
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    CanvasVertex* out = append(triangleList(), 6);
    if (!out) return;
    // From this colour the shader makes (1, 1, 1, red of the texel) before alpha is applied, so
    // the texture changes only the alpha channel here.
    const Color4F transparentWhite(1, 1, 1, 0);
    for (int i = 0; i < 2; ++i) {
        // Gives the triangles (0,1,2) and (0,2,3), which share the diagonal from origin to
        // destination.
        for (int corner : {0, i + 1, i + 2}) {
            *out++ = vertex(corners[corner], transparentWhite, kFillTexCoords[corner].x, kFillTexCoords[corner].y);
        }
    }
}

void Canvas::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    CanvasVertex* out = append(triangleList(), 3);
    if (!out) return;
    out[0] = vertex(p1, color, 0, 0);
    out[1] = vertex(p2, color, 0, 0);
    out[2] = vertex(p3, color, 0, 0);
}

void Canvas::drawDot(const Vec2& position, float radius, const Color4F& color) {
    std::vector<Vec2> disc;
    shapes::dot(disc, position, radius);
    appendTriangles(disc, color);
}

void Canvas::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    std::vector<Vec2> band;
    shapes::segment(band, from, to, radius);
    appendTriangles(band, color);
}

void Canvas::drawPoint(const Vec2& position, float pointSize, const Color4F& color) {
    CanvasVertex* out = append(pointList(), 1);
    // The size goes into u, where the vertex shader reads it.
    if (out) *out = vertex(position, color, pointSize, 0);
}

void Canvas::drawPoints(const Vec2* positions, int count, const Color4F& color) {
    drawPoints(positions, count, 1.0f, color);
}

void Canvas::drawPoints(const Vec2* positions, int count, float pointSize, const Color4F& color) {
    if (!positions) return;
    // A count of 0 or less is refused by reserve(), so it needs no check here.
    CanvasVertex* out = append(pointList(), count);
    if (!out) return;
    for (int i = 0; i < count; ++i) out[i] = vertex(positions[i], color, pointSize, 0);
}

void Canvas::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    CanvasVertex* out = append(lineList(), 2);
    if (!out) return;
    out[0] = vertex(from, color, 0, 0);
    out[1] = vertex(to, color, 0, 0);
}

void Canvas::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    drawRect(origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y), color);
}

void Canvas::drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color) {
    const Vec2 corners[4] = {p1, p2, p3, p4};
    drawPoly(corners, 4, true, color);
}

// Each segment stores both of its ends, as GL_LINES needs: four points give 8 vertices when closed
// and 6 when open.
void Canvas::drawPoly(const Vec2* points_, int count, bool closed, const Color4F& color) {
    if (!points_ || count < 2 || count > kMaxVertices / 2) return;
    int lineCountNew = closed ? count : count - 1;
    CanvasVertex* out = append(lineList(), 2 * lineCountNew);
    if (!out) return;
    for (int i = 0; i < lineCountNew; ++i) {
        *out++ = vertex(points_[i], color, 0, 0);
        *out++ = vertex(points_[(i + 1) % count], color, 0, 0);
    }
}

void Canvas::drawCircle(const Vec2& center, float radius, float angle, int segments, bool drawLineToCenter,
                        float scaleX, float scaleY, const Color4F& color) {
    if (segments <= 0 || segments > kMaxVertices / 2) return;
    std::vector<Vec2> ring;
    ring.reserve(size_t(segments) + 2);
    shapes::ellipsePoints(ring, center, radius, angle, segments, scaleX, scaleY);
    // Repeats the first point so that the outline is complete before the optional centre point.
    // Without the centre, the closing segment of drawPoly() has zero length; with it, the path
    // runs from the first point to the centre and back.
    ring.push_back(ring.front());
    if (drawLineToCenter) ring.push_back(center);
    drawPoly(ring.data(), int(ring.size()), true, color);
}

void Canvas::drawCircle(const Vec2& center, float radius, float angle, int segments, bool drawLineToCenter,
                        const Color4F& color) {
    drawCircle(center, radius, angle, segments, drawLineToCenter, 1, 1, color);
}

void Canvas::drawSolidCircle(const Vec2& center, float radius, float angle, int segments, float scaleX,
                             float scaleY, const Color4F& color) {
    // The same limits as in appendFill(), tested early so that no ring is built for a shape that
    // would be dropped.
    if (segments < 3 || segments > kMaxVertices / 9) return;
    std::vector<Vec2> ring;
    ring.reserve(size_t(segments));
    shapes::ellipsePoints(ring, center, radius, angle, segments, scaleX, scaleY);
    drawSolidPoly(ring.data(), segments, color);
}

void Canvas::drawSolidCircle(const Vec2& center, float radius, float angle, int segments,
                             const Color4F& color) {
    drawSolidCircle(center, radius, angle, segments, 1, 1, color);
}

void Canvas::drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, int segments,
                            const Color4F& color) {
    if (segments <= 0 || segments > kMaxVertices / 2) return;
    std::vector<Vec2> path;
    path.reserve(size_t(segments) + 1);
    for (int i = 0; i < segments; ++i) {
        float t = float(i) / float(segments), s = 1 - t;
        // At t = 0.5 the weights are 0.25, 0.5 and 0.25.
        path.push_back(origin * (s * s) + control * (2 * s * t) + destination * (t * t));
    }
    // Added as given instead of computed at t = 1, so the curve ends exactly on destination. One
    // segment gives a straight line.
    path.push_back(destination);
    drawPoly(path.data(), int(path.size()), false, color);
}

void Canvas::drawQuadraticBezier(const Vec2& origin, const Vec2& control, const Vec2& destination,
                                 int segments, const Color4F& color) {
    drawQuadBezier(origin, control, destination, segments, color);
}

void Canvas::drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2,
                             const Vec2& destination, int segments, const Color4F& color) {
    if (segments <= 0 || segments > kMaxVertices / 2) return;
    std::vector<Vec2> path;
    path.reserve(size_t(segments) + 1);
    for (int i = 0; i < segments; ++i) {
        float t = float(i) / float(segments), s = 1 - t;
        // At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125.
        path.push_back(origin * (s * s * s) + control1 * (3 * s * s * t) + control2 * (3 * s * t * t) +
                       destination * (t * t * t));
    }
    path.push_back(destination);
    drawPoly(path.data(), int(path.size()), false, color);
}

void Canvas::drawCardinalSpline(const std::vector<Vec2>& controlPoints, float tension, int segments,
                                const Color4F& color) {
    if (controlPoints.size() < 2 || segments <= 0 || segments > kMaxVertices / 2) return;
    const int last = int(controlPoints.size()) - 1;
    // Indices past either end repeat the end point, which supplies the missing neighbours for the
    // tangents of the first and last spans.
    auto at = [&](int i) { return controlPoints[size_t(i < 0 ? 0 : (i > last ? last : i))]; };
    const float spanT = 1.0f / float(last);
    std::vector<Vec2> path;
    path.reserve(size_t(segments) + 1);
    // Steps evenly over the whole curve, each span between control points taking an equal share of
    // t. With 3 points and 4 segments spanT is 0.5: i = 1 gives span 0 at 0.5, i = 2 gives span 1
    // at 0, and i = 3 gives span 1 at 0.5.
    for (int i = 0; i <= segments; ++i) {
        float t = float(i) / float(segments);
        int span;
        float local;
        if (i == segments) {
            // Both middle points clamp to the last control point here, so the curve ends on it
            // without rounding from the division.
            span = last;
            local = 1;
        } else {
            span = int(t / spanT);
            // Rounding in t / spanT could otherwise reach last, which is one past the final span.
            if (span > last - 1) span = last - 1;
            local = (t - spanT * float(span)) / spanT;
        }
        path.push_back(cardinalSplineAt(at(span - 1), at(span), at(span + 1), at(span + 2), tension, local));
    }
    drawPoly(path.data(), int(path.size()), false, color);
}

void Canvas::drawCatmullRom(const std::vector<Vec2>& controlPoints, int segments, const Color4F& color) {
    // Tension 0.5 makes s = 0.25 in cardinalSplineAt().
    drawCardinalSpline(controlPoints, 0.5f, segments, color);
}

}  // namespace direct
}  // namespace engine
