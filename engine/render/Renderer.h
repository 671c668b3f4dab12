#pragma once
// The renderer: nodes queue commands while the scene is visited, then the renderer draws the queue
// in one pass, batching what it can. It owns the GL state (see GLStateCache).
//
// The director drives one frame like this:
//   renderer->setViewport(x, y, w, h);              // the GL view's viewport
//   renderer->beginFrame(clearColour, projection);   // clears, sets the 2D projection
//   scene->visit(renderer, Mat4(), 0);              // nodes add their commands
//   renderer->endFrame();                           // draws and empties the queue
//
// Commands:
//   addQuads / addTriangles  vertices in node space with the node's transform. The renderer
//                            transforms them on the CPU into one frame buffer, so consecutive
//                            commands with the same texture, program state (see
//                            GLProgramState::drawsLike), blend function and global z become one
//                            draw call, whatever their transforms.
//   addBufferQuads           quads that live in a GL buffer of their own (sprite batches): one
//                            draw call over a range of that buffer with the node's transform.
//   addCustom                a function run at its place in the queue, for direct GL drawing.
//                            The state cache is invalidated after it, so it may change any state;
//                            stencil, scissor, frame buffer and viewport it changes stay changed
//                            for what follows (clipping relies on that).
//   pushGroup / popGroup     a nested queue drawn at its place between begin and end callbacks,
//                            optionally with its own projection (render-to-texture).
//
// Within a queue, commands are drawn by global z (lower first), in queue order for equal z.
// Geometry commands copy their vertices when they are added; textures and program states must
// stay alive until the queue is drawn (nodes are retained by the scene for the whole frame).
//
// Commands added outside a frame wait for the next endFrame, or for flush(), which draws them at
// once (render textures filled while a scene is being built). When no GL context is current,
// drawing does nothing and the queue is dropped.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Texture2D;
class GLProgramState;

// What geometry is drawn with. A null program state draws nothing; a null texture binds none.
struct DrawState {
    Texture2D* texture = nullptr;
    GLProgramState* programState = nullptr;
    BlendFunc blend = BlendFunc::premultiplied();
};

// A stretch of a buffer command's quads to draw: either every quad of it through the renderer's
// shared quad indices (indexBuffer 0), or the owner's own 16-bit indices, counted from the run's
// first vertex (firstQuad x 4), which pick some of its quads.
struct QuadRun {
    uint32_t firstQuad = 0;        // from the command's firstQuad
    uint32_t quadCount = 0;        // quads the run spans
    unsigned indexBuffer = 0;      // the owner's element buffer, 0 for the shared indices
    uint32_t indexByteOffset = 0;  // where the run's own indices start in it
    uint32_t indexCount = 0;       // own indices, 6 a quad
};

// The six indices of a quad's two triangles, over its four vertices from firstVertex in the order
// tl, bl, tr, br: the renderer's shared indices and a selector's own are written alike.
template <class Index>
inline void writeQuadIndices(Index* out, Index firstVertex) {
    const Index v = firstVertex;
    out[0] = v;
    out[1] = Index(v + 1);
    out[2] = Index(v + 2);
    out[3] = Index(v + 3);
    out[4] = Index(v + 2);
    out[5] = Index(v + 1);
}

// The owner of a buffer command choosing, right before the draw, which of its quads can show
// (the rest are hidden or out of view). clipFromQuads is the projection times the command's
// transform. The runs stay valid until the next call; none draws nothing. The owner may upload
// its index buffer here (through the GLStateCache).
class QuadSelector {
public:
    virtual const std::vector<QuadRun>& selectQuads(const Mat4& clipFromQuads) = 0;

protected:
    ~QuadSelector() = default;
};

// Quads kept in a GL vertex buffer owned by the caller: four vertices per quad in the order
// tl, bl, tr, br, laid out as `layout` says. The renderer supplies the indices, or the selector
// chooses the quads to draw.
struct BufferQuadsCommand {
    DrawState state;
    unsigned vertexBuffer = 0;
    VertexLayout layout = VertexLayout::textured();
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
    Mat4 transform;
    // Multiplies every vertex colour ("u_tint"); premultiplied, like vertex colours.
    Color4F tint = Color4F(1, 1, 1, 1);
    float globalZ = 0;
    // Null: every quad from firstQuad on. Must stay alive until the queue is drawn.
    QuadSelector* selector = nullptr;
};

struct GroupCommand {
    std::function<void()> onBegin;  // before the group's commands: bind a frame buffer, viewport, clear
    std::function<void()> onEnd;    // after them: restore what onBegin changed
    bool hasProjection = false;
    Mat4 projection;                // the group's commands are drawn with it when hasProjection
    float globalZ = 0;
};

struct RenderStats {
    uint32_t drawCalls = 0;
    uint64_t vertices = 0;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Starts a frame: binds the default frame buffer, sets the viewport (when one was given),
    // resets depth, culling and scissor, and clears colour, depth and stencil.
    void beginFrame(const Color4F& clearColour, const Mat4& projection);
    // Draws the queue and empties it; the stats of the frame become lastFrameStats().
    void endFrame();
    bool isInFrame() const { return inFrame_; }
    // Draws what is queued now and empties the queue (does nothing while the queue is drawing).
    void flush();

    void addQuads(const DrawState& state, const Quad* quads, size_t quadCount, const Mat4& transform,
                  float globalZ = 0);
    // Triangles by index into `vertices` (indices past the vertex count are dropped with the command).
    void addTriangles(const DrawState& state, const TexturedVertex* vertices, size_t vertexCount,
                      const uint16_t* indices, size_t indexCount, const Mat4& transform, float globalZ = 0);
    void addBufferQuads(const BufferQuadsCommand& command);
    void addCustom(std::function<void()> draw, float globalZ = 0);
    // Commands added until the matching popGroup go into the group.
    void pushGroup(GroupCommand group);
    void popGroup();

    // Projection of what is being drawn now; custom commands read it. Groups with a projection
    // push theirs while their commands are drawn.
    const Mat4& projection() const { return projections_.back(); }
    void pushProjection(const Mat4& projection) { projections_.push_back(projection); }
    void popProjection();

    // The frame's viewport in surface pixels, set by beginFrame; width 0 (the default) leaves the
    // GL viewport as it is.
    void setViewport(int x, int y, int width, int height);
    // Its width in pixels (0 when none was given).
    int viewportWidth() const { return viewport_[2]; }

    // Draw calls and vertices of the last frame (everything drawn since the frame before it).
    const RenderStats& lastFrameStats() const { return lastStats_; }

    // The context that held the renderer's buffers is gone: forget them; they are made again.
    void forgetGLObjects();

    // Test hook: draw with 16-bit indices as on GL without 32-bit index support.
    void setForceShortIndices(bool force) { forceShortIndices_ = force; }

private:
    enum class Kind : uint8_t { Geometry, Buffer, Custom, Group };
    struct Item {
        Kind kind;
        float globalZ;
        DrawState state;
        uint32_t firstVertex, vertexCount;  // Geometry
        uint32_t firstIndex, indexCount;    // Geometry; indices count from firstVertex
        uint32_t payload;                   // index into buffers / customs / groups
    };
    struct Group {
        GroupCommand command;
        uint32_t queue;
    };
    struct Queue {
        std::vector<Item> items;
        bool hasGlobalZ = false;
    };
    // Everything queued for one pass. Two of them alternate so that commands added while one is
    // drawing wait safely for the next pass.
    struct Pending {
        std::vector<Queue> queues;  // 0 is the top level; groups add more
        uint32_t queueCount = 1;
        std::vector<TexturedVertex> vertices;
        std::vector<uint32_t> indices;
        std::vector<BufferQuadsCommand> buffers;
        std::vector<std::function<void()>> customs;
        std::vector<Group> groups;
        bool indexModeKnown = false;
        bool wideIndices = false;  // 32-bit indices for the pass's geometry
        void clear();
    };

    Queue& currentQueue() { return pending_.queues[queueStack_.back()]; }
    bool wideIndicesNow() const;
    uint32_t maxVerticesPerItem();
    // An item for `vertexCount` new vertices with the state: the last item when they can join it.
    Item& geometryItem(const DrawState& state, uint32_t vertexCount, float globalZ);
    void drawPending();
    void drawQueue(Pending& pass, uint32_t queueIndex);
    void drawGeometry(const Item& item);
    void drawBuffer(const Item& item, const BufferQuadsCommand& command);
    // Every quad of [firstQuad, firstQuad + quadCount) of the bound buffer, shared indices.
    void drawQuadRange(const VertexLayout& layout, uint32_t firstQuad, uint32_t quadCount);
    void restoreAfterForeignGL();
    // Binds the shared quad index buffer, grown or rebuilt when it cannot serve `quads` quads of that width.
    void ensureQuadIndices(uint32_t quads, bool wide);
    void uploadFrameGeometry(const Pending& pass);

    Pending pending_;
    Pending drawing_;
    std::vector<uint32_t> queueStack_{0};
    std::vector<Mat4> projections_{Mat4()};
    bool inFrame_ = false;
    bool isDrawing_ = false;
    bool forceShortIndices_ = false;
    int viewport_[4] = {0, 0, 0, 0};

    // GL objects, made on first use with a context.
    unsigned frameVertexBuffer_ = 0;
    unsigned frameIndexBuffer_ = 0;
    unsigned quadIndexBuffer_ = 0;
    uint32_t quadIndexCapacity_ = 0;  // quads the shared index buffer covers
    bool quadIndicesUint_ = false;
    std::vector<uint16_t> shortIndices_;

    RenderStats stats_;
    RenderStats lastStats_;
};

}  // namespace engine
