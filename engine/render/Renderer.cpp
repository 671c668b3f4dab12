/*
 * Draw commands are gathered on the CPU and turned into GL calls later, when endFrame or flush
 * runs drawPending. Quads and triangles are moved to world space as they are added and appended to
 * one vertex and one index list, and a command whose state matches the item just before it joins
 * that item, which saves a draw call. Each item sits in a queue and points by index into the lists
 * of its pass; a group is an item that owns a further queue, so drawing recurses. Two command sets
 * trade places before drawing, so callbacks can add commands while the other set is being read.
 * Callbacks may change GL state behind the cache, so the cache is invalidated before a pass and
 * after each of them.
 */
#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/GLSupport.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// 16-bit indices reach 65536 vertices: that many per draw call, 16384 quads.
constexpr uint32_t kShortIndexVertices = 65536;
// The last quad, number 16383, uses vertices 65532 to 65535, so its highest index is the largest
// 16-bit value.
constexpr uint32_t kShortIndexQuads = kShortIndexVertices / 4;

// Decides whether two commands can share one draw call. Different program state objects still
// match when drawsLike accepts them; a null one matches nothing but another null.
bool sameDrawState(const DrawState& a, const DrawState& b) {
    if (a.texture != b.texture || a.blend != b.blend) return false;
    if (a.programState == b.programState) return true;
    return a.programState && b.programState && a.programState->drawsLike(*b.programState);
}

// Node-space vertex to world space. Node transforms are affine; a projective one (a 3D flip) is
// divided through so the orthographic projection still lands the corners right.
inline Vec3 transformVertex(const Mat4& t, const Vec3& p, bool affine) {
    // Matrices are column-major: m[12], m[13] and m[14] hold the translation, and m[3], m[7],
    // m[11] and m[15] form the bottom row that gives w.
    const float* m = t.m;
    float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    if (!affine) {
        float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        // A point with w of 0 has no finite position; it keeps its undivided coordinates rather
        // than turning into infinities.
        if (w != 0) {
            x /= w;
            y /= w;
            z /= w;
        }
    }
    return Vec3(x, y, z);
}

// The comparison is exact on purpose of cost alone: a bottom row off by rounding just takes the
// dividing path, which gives the right position too.
bool isAffine(const Mat4& t) { return t.m[3] == 0 && t.m[7] == 0 && t.m[11] == 0 && t.m[15] == 1; }

GLenum glType(VertexLayout::Type type) {
    switch (type) {
        case VertexLayout::Type::Float: return GL_FLOAT;
        case VertexLayout::Type::UnsignedByte: return GL_UNSIGNED_BYTE;
        case VertexLayout::Type::UnsignedShort: return GL_UNSIGNED_SHORT;
    }
    // Reached just for a value outside the enum; the switch covers the declared ones.
    return GL_FLOAT;
}

// Points the attribute arrays at a buffer bound to GL_ARRAY_BUFFER, starting `byteOffset` in.
void setVertexPointers(const VertexLayout& layout, size_t byteOffset) {
    // One bit per attribute the layout has, so the textured layout gives 7 and one without colour
    // gives 5.
    uint32_t mask = 0;
    const VertexLayout::Attrib* attribs[3] = {&layout.position, &layout.color, &layout.texCoord};
    const int locations[3] = {kAttribPosition, kAttribColor, kAttribTexCoord};
    for (int i = 0; i < 3; ++i) {
        if (attribs[i]->size == 0) continue;
        mask |= 1u << locations[i];
    }
    GLStateCache::instance().setEnabledVertexAttribs(mask);
    for (int i = 0; i < 3; ++i) {
        const VertexLayout::Attrib& a = *attribs[i];
        if (a.size == 0) continue;
        // With a buffer bound, the last argument is a byte offset into it. GL records the bound
        // buffer along with the pointer, so the bind must come before this call. For the textured
        // layout starting at vertex 10, byteOffset is 240 and the colour is read from 252.
        glVertexAttribPointer(GLuint(locations[i]), a.size, glType(a.type), a.normalized ? GL_TRUE : GL_FALSE,
                              layout.stride, reinterpret_cast<const void*>(byteOffset + a.offset));
    }
}

}  // namespace

// Empties the set for the next pass but keeps the queues and the vectors, so their memory is
// reused. Only the first queueCount queues can hold items, and the size check covers a set that
// has no queues yet.
void Renderer::Pending::clear() {
    for (uint32_t i = 0; i < queueCount && i < queues.size(); ++i) {
        queues[i].items.clear();
        queues[i].hasGlobalZ = false;
    }
    if (queues.empty()) queues.resize(1);
    // Queue 0 is the root that drawing starts from; groups take the indices from 1 up.
    queueCount = 1;
    vertices.clear();
    indices.clear();
    buffers.clear();
    customs.clear();
    groups.clear();
    // Lets the next pass choose its index width afresh.
    indexModeKnown = false;
    wideIndices = false;
}

// Clearing also creates the root queue, which drawPending reads without checking that it exists.
Renderer::Renderer() {
    pending_.clear();
    drawing_.clear();
}

Renderer::~Renderer() {
    // GL calls need a current context; without one the names are simply dropped.
    if (!gl::hasCurrentContext()) return;
    GLStateCache& cache = GLStateCache::instance();
    cache.deleteBuffer(frameVertexBuffer_);
    cache.deleteBuffer(frameIndexBuffer_);
    cache.deleteBuffer(quadIndexBuffer_);
}

// ---- frame ------------------------------------------------------------------------------------

void Renderer::beginFrame(const Color4F& clearColour, const Mat4& projection) {
    // The frame flag and the base projection are set even without a context, so commands can still
    // be queued.
    inFrame_ = true;
    projections_.assign(1, projection);
    if (!gl::hasCurrentContext()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Until setViewport has given a positive size, GL keeps the viewport it has.
    if (viewport_[2] > 0 && viewport_[3] > 0) glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // glClear obeys the scissor box and the colour, depth and stencil write masks, so all of them
    // must be opened before it or parts of the old frame would stay.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(clearColour.r, clearColour.g, clearColour.b, clearColour.a);
    glClearDepthf(1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::endFrame() {
    // Open groups refer to queues that clear() hands out again after the pass, so the stack must
    // be back at the root before drawing.
    if (queueStack_.size() > 1) {
        log("Renderer: %zu group(s) still open at the end of the frame; closing them", queueStack_.size() - 1);
        while (queueStack_.size() > 1) popGroup();
    }
    drawPending();
    inFrame_ = false;
    // The published numbers cover every pass since the previous endFrame, including those drawn by
    // flush.
    lastStats_ = stats_;
    stats_ = RenderStats();
}

void Renderer::flush() {
    // A callback may call this during a pass; what it added then waits for the next one.
    if (isDrawing_) return;
    if (queueStack_.size() > 1) return;  // a group is still being filled
    drawPending();
}

// Stores the rectangle without touching GL; beginFrame applies it.
void Renderer::setViewport(int x, int y, int width, int height) {
    viewport_[0] = x;
    viewport_[1] = y;
    viewport_[2] = width;
    viewport_[3] = height;
}

// Zeroes the names without deleting the buffers, as suits a context that is gone. The next draw
// sees 0 and generates new ones; the zero capacity forces the quad indices to be rebuilt.
void Renderer::forgetGLObjects() {
    frameVertexBuffer_ = 0;
    frameIndexBuffer_ = 0;
    quadIndexBuffer_ = 0;
    quadIndexCapacity_ = 0;
}

void Renderer::popProjection() {
    // The frame's own projection stays at the bottom, so an unmatched pop does nothing.
    if (projections_.size() > 1) projections_.pop_back();
}

// ---- queueing ---------------------------------------------------------------------------------

bool Renderer::wideIndicesNow() const { return !forceShortIndices_ && gl::supportsUintIndices(); }

uint32_t Renderer::maxVerticesPerItem() {
    // The index width is fixed when the first command of a pass is added, so every item of the
    // pass is cut to the size its indices can reach.
    if (!pending_.indexModeKnown) {
        pending_.wideIndices = wideIndicesNow();
        pending_.indexModeKnown = true;
    }
    // Indices count from an item's first vertex, so the limit applies to one item and not to the
    // whole pass.
    return pending_.wideIndices ? 0xFFFFFFFFu : kShortIndexVertices;
}

// Returns the item that the next vertexCount vertices belong to: the queue's last one if they can
// join it, else a new one with zero counts. The caller must append exactly that many vertices and
// raise the counts itself. The reference holds until another item is added to the queue.
Renderer::Item& Renderer::geometryItem(const DrawState& state, uint32_t vertexCount, float globalZ) {
    Queue& queue = currentQueue();
    uint32_t limit = maxVerticesPerItem();
    uint32_t vertexEnd = uint32_t(pending_.vertices.size());
    if (!queue.items.empty()) {
        Item& last = queue.items.back();
        // Only the last item is tried, since joining an earlier one would change the drawing
        // order. The vertices must also follow on directly, because an item is drawn as one
        // contiguous run. The sum is taken in 64 bits so that it cannot wrap when the limit is
        // 0xFFFFFFFF.
        if (last.kind == Kind::Geometry && last.globalZ == globalZ && sameDrawState(last.state, state) &&
            last.firstVertex + last.vertexCount == vertexEnd && uint64_t(last.vertexCount) + vertexCount <= limit) {
            return last;
        }
    }
    Item item{};
    item.kind = Kind::Geometry;
    item.globalZ = globalZ;
    item.state = state;
    item.firstVertex = vertexEnd;
    item.firstIndex = uint32_t(pending_.indices.size());
    // Marks the queue for sorting; a queue with nothing but zeros is drawn in the order of adding.
    if (globalZ != 0) queue.hasGlobalZ = true;
    queue.items.push_back(item);
    return queue.items.back();
}

void Renderer::addQuads(const DrawState& state, const Quad* quads, size_t quadCount, const Mat4& transform,
                        float globalZ) {
    if (!state.programState || !quads || quadCount == 0) return;
    bool affine = isAffine(transform);
    // With 16-bit indices this is 16384, so 40000 quads are added as 16384, 16384 and 7232.
    uint32_t maxQuads = maxVerticesPerItem() / 4;
    size_t done = 0;
    while (done < quadCount) {
        uint32_t chunk = uint32_t(std::min<size_t>(quadCount - done, maxQuads));
        // The loop below grows the vertex and index lists but not the queue, so this reference
        // stays valid through the chunk.
        Item& item = geometryItem(state, chunk * 4, globalZ);
        std::vector<TexturedVertex>& vertices = pending_.vertices;
        std::vector<uint32_t>& indices = pending_.indices;
        for (uint32_t q = 0; q < chunk; ++q) {
            const Quad& source = quads[done + q];
            // Walks the corners in declaration order, tl, bl, tr, br, which the index pattern
            // below depends on.
            const TexturedVertex* corners = &source.tl;
            // Relative to the item: its second quad has base 4 and gets the indices 4 5 6, 7 6 5.
            uint32_t base = item.vertexCount;
            for (int c = 0; c < 4; ++c) {
                TexturedVertex v = corners[c];
                v.position = transformVertex(transform, v.position, affine);
                vertices.push_back(v);
            }
            // tl bl tr, br tr bl
            const uint32_t pattern[6] = {base, base + 1, base + 2, base + 3, base + 2, base + 1};
            indices.insert(indices.end(), pattern, pattern + 6);
            item.vertexCount += 4;
            item.indexCount += 6;
        }
        done += chunk;
    }
}

void Renderer::addTriangles(const DrawState& state, const TexturedVertex* vertices, size_t vertexCount,
                            const uint16_t* indices, size_t indexCount, const Mat4& transform, float globalZ) {
    if (!state.programState || !vertices || !indices || vertexCount == 0 || indexCount < 3) return;
    // Every index is checked before anything is appended, so a dropped command leaves no partial
    // geometry behind.
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            log("Renderer: triangle index %u is past the %zu vertices; command dropped", unsigned(indices[i]),
                vertexCount);
            return;
        }
    }
    if (vertexCount > kShortIndexVertices) return;  // 16-bit indices cannot reach beyond
    // A trailing incomplete triangle is cut off: 8 indices become 6.
    indexCount -= indexCount % 3;
    Item& item = geometryItem(state, uint32_t(vertexCount), globalZ);
    bool affine = isAffine(transform);
    uint32_t base = item.vertexCount;
    for (size_t i = 0; i < vertexCount; ++i) {
        TexturedVertex v = vertices[i];
        v.position = transformVertex(transform, v.position, affine);
        pending_.vertices.push_back(v);
    }
    for (size_t i = 0; i < indexCount; ++i) pending_.indices.push_back(base + indices[i]);
    item.vertexCount += uint32_t(vertexCount);
    item.indexCount += uint32_t(indexCount);
}

// The vertices stay in the caller's buffer and are read when the pass is drawn, so the buffer must
// exist until then. The transform is also applied at that point.
void Renderer::addBufferQuads(const BufferQuadsCommand& command) {
    if (!command.state.programState || command.vertexBuffer == 0 || command.quadCount == 0) return;
    Item item{};
    item.kind = Kind::Buffer;
    item.globalZ = command.globalZ;
    item.state = command.state;
    // Taken before the push, so it is the index of the new entry. An index stays right when the
    // list reallocates.
    item.payload = uint32_t(pending_.buffers.size());
    pending_.buffers.push_back(command);
    Queue& queue = currentQueue();
    if (command.globalZ != 0) queue.hasGlobalZ = true;
    queue.items.push_back(item);
}

// The function runs at its place in the queue during drawing, so whatever it captures by reference
// must last until then. It also parts the geometry on either side of it into separate draw calls.
void Renderer::addCustom(std::function<void()> draw, float globalZ) {
    if (!draw) return;
    Item item{};
    item.kind = Kind::Custom;
    item.globalZ = globalZ;
    item.payload = uint32_t(pending_.customs.size());
    pending_.customs.push_back(std::move(draw));
    Queue& queue = currentQueue();
    if (globalZ != 0) queue.hasGlobalZ = true;
    queue.items.push_back(item);
}

void Renderer::pushGroup(GroupCommand group) {
    uint32_t queueIndex = pending_.queueCount++;
    if (pending_.queues.size() < pending_.queueCount) pending_.queues.resize(pending_.queueCount);
    pending_.queues[queueIndex].items.clear();
    pending_.queues[queueIndex].hasGlobalZ = false;

    Item item{};
    item.kind = Kind::Group;
    item.globalZ = group.globalZ;
    item.payload = uint32_t(pending_.groups.size());
    // Must follow the resize above, which can move the queues and would leave an earlier reference
    // dangling.
    Queue& queue = currentQueue();
    if (group.globalZ != 0) queue.hasGlobalZ = true;
    queue.items.push_back(item);
    pending_.groups.push_back(Group{std::move(group), queueIndex});
    // Done last, so the group's own item lands in the parent queue and just later commands go into
    // the new one.
    queueStack_.push_back(queueIndex);
}

void Renderer::popGroup() {
    if (queueStack_.size() > 1) {
        queueStack_.pop_back();
    } else {
        log("Renderer: popGroup without a group");
    }
}

// ---- drawing ----------------------------------------------------------------------------------

void Renderer::drawPending() {
    // A nested call would swap away the set that the outer drawQueue is still reading.
    if (isDrawing_) return;
    // Commands added from here on (by custom functions, say) go to the fresh pending set.
    std::swap(pending_, drawing_);
    pending_.clear();
    Pending& pass = drawing_;
    // Looking at the root is enough: every group has an item in its parent queue, so nothing can
    // be queued below an empty root.
    bool empty = pass.queues[0].items.empty();
    if (!empty && gl::hasCurrentContext()) {
        isDrawing_ = true;
        // Other code may have used GL since the last pass, so nothing remembered about its state
        // can be relied on.
        GLStateCache::instance().invalidate();
        // Returns to the base projection, or makes a default one if no frame has set any.
        projections_.resize(1);
        uploadFrameGeometry(pass);
        drawQueue(pass, 0);
        isDrawing_ = false;
    }
    // Without a context the commands are discarded here, not kept for later. Clearing also
    // releases the custom functions and group callbacks.
    pass.clear();
}

void Renderer::uploadFrameGeometry(const Pending& pass) {
    GLStateCache& cache = GLStateCache::instance();
    // The element buffer binding is part of the bound vertex array object, so the default object
    // must be bound before the index buffer.
    cache.bindVertexArray(0);
    if (pass.vertices.empty()) return;
    if (frameVertexBuffer_ == 0) glGenBuffers(1, &frameVertexBuffer_);
    if (frameIndexBuffer_ == 0) glGenBuffers(1, &frameIndexBuffer_);
    cache.bindArrayBuffer(frameVertexBuffer_);
    // Replaces the whole store, so a later pass in the same frame can reuse the buffer name while
    // draws already issued keep their data.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(pass.vertices.size() * sizeof(TexturedVertex)), pass.vertices.data(),
                 GL_STREAM_DRAW);
    cache.bindElementBuffer(frameIndexBuffer_);
    if (pass.wideIndices) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(pass.indices.size() * sizeof(uint32_t)), pass.indices.data(),
                     GL_STREAM_DRAW);
    } else {
        // Every item holds at most 65536 vertices, so its relative indices fit 16 bits.
        shortIndices_.resize(pass.indices.size());
        for (size_t i = 0; i < pass.indices.size(); ++i) shortIndices_[i] = uint16_t(pass.indices[i]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(shortIndices_.size() * sizeof(uint16_t)),
                     shortIndices_.data(), GL_STREAM_DRAW);
    }
}

void Renderer::drawQueue(Pending& pass, uint32_t queueIndex) {
    Queue& queue = pass.queues[queueIndex];
    if (queue.hasGlobalZ) {
        // Sorting is per queue, so a group moves as a whole by its own globalZ. Stability keeps
        // the order of adding among equals: depths 0, -1, 0, 2 draw as second, first, third,
        // fourth.
        std::stable_sort(queue.items.begin(), queue.items.end(),
                         [](const Item& a, const Item& b) { return a.globalZ < b.globalZ; });
    }
    for (const Item& item : queue.items) {
        switch (item.kind) {
            case Kind::Geometry:
                drawGeometry(item);
                break;
            case Kind::Buffer:
                drawBuffer(item, pass.buffers[item.payload]);
                break;
            case Kind::Custom:
                pass.customs[item.payload]();
                restoreAfterForeignGL();
                break;
            case Kind::Group: {
                Group& group = pass.groups[item.payload];
                if (group.command.onBegin) group.command.onBegin();
                restoreAfterForeignGL();
                // projection() is read at draw time, so this affects everything in the group's
                // queue, nested groups included, until the matching pop.
                if (group.command.hasProjection) pushProjection(group.command.projection);
                // Commands that callbacks add go to the other set, so the queues of this pass do
                // not move during the recursion.
                drawQueue(pass, group.queue);
                if (group.command.hasProjection) popProjection();
                if (group.command.onEnd) group.command.onEnd();
                restoreAfterForeignGL();
                break;
            }
        }
    }
}

void Renderer::restoreAfterForeignGL() {
    GLStateCache& cache = GLStateCache::instance();
    // Comes first, so the bind below cannot be judged by a binding remembered from before the
    // foreign code ran.
    cache.invalidate();
    // Foreign code may leave its vertex array object bound; ours point into the default one.
    cache.bindVertexArray(0);
}

void Renderer::drawGeometry(const Item& item) {
    if (item.indexCount == 0) return;
    // The vertices are in world space with their final colours, so the program gets the bare
    // projection and a white tint. If the state cannot be applied, the item is skipped.
    if (!item.state.programState->apply(projection(), Color4F(1, 1, 1, 1))) return;
    GLStateCache& cache = GLStateCache::instance();
    cache.bindTexture(0, item.state.texture ? item.state.texture->name() : 0);
    cache.setBlendFunc(item.state.blend);
    cache.bindVertexArray(0);
    cache.bindArrayBuffer(frameVertexBuffer_);
    cache.bindElementBuffer(frameIndexBuffer_);
    // Moving the pointers to the item's first vertex is what lets its indices start at 0. An item
    // starting at vertex 65536 begins at byte 1572864, and its indices still fit 16 bits.
    setVertexPointers(VertexLayout::textured(), size_t(item.firstVertex) * sizeof(TexturedVertex));
    // Geometry items are only drawn from the pass being drawn.
    bool wide = drawing_.wideIndices;
    // Must match the width used in uploadFrameGeometry. An item whose firstIndex is 6 starts at
    // byte 12 with short indices and at 24 with wide ones.
    size_t indexSize = wide ? sizeof(uint32_t) : sizeof(uint16_t);
    glDrawElements(GL_TRIANGLES, GLsizei(item.indexCount), wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(size_t(item.firstIndex) * indexSize));
    stats_.drawCalls += 1;
    stats_.vertices += item.vertexCount;
}

// Leaves bound an index buffer that covers at least this many quads, capped at 16384 for short
// indices. The caller must have the right vertex array object bound, since the binding is stored
// there.
void Renderer::ensureQuadIndices(uint32_t quads, bool wide) {
    if (!wide) quads = std::min(quads, kShortIndexQuads);
    GLStateCache& cache = GLStateCache::instance();
    // A change of width forces a rebuild even when the capacity would do.
    if (quadIndexBuffer_ != 0 && quadIndexCapacity_ >= quads && quadIndicesUint_ == wide) {
        cache.bindElementBuffer(quadIndexBuffer_);
        return;
    }
    // Grow in steps so a batch that gains sprites does not rebuild the indices every frame.
    uint32_t capacity = std::max<uint32_t>(quads, 1024);
    // Wide buffers grow by at least half: with room for 1024, a request for 1100 gives 1536. Short
    // ones are built at their full 16384 quads at once and need no growth.
    capacity = wide ? std::max<uint32_t>(capacity, quadIndexCapacity_ + quadIndexCapacity_ / 2) : kShortIndexQuads;
    if (quadIndexBuffer_ == 0) glGenBuffers(1, &quadIndexBuffer_);
    cache.bindElementBuffer(quadIndexBuffer_);
    if (wide) {
        std::vector<uint32_t> indices(size_t(capacity) * 6);
        for (uint32_t q = 0; q < capacity; ++q) writeQuadIndices(&indices[size_t(q) * 6], q * 4);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
    } else {
        std::vector<uint16_t> indices(size_t(capacity) * 6);
        // The cast loses nothing, as the largest value is 16383 * 4 = 65532.
        for (uint32_t q = 0; q < capacity; ++q) writeQuadIndices(&indices[size_t(q) * 6], uint16_t(q * 4));
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                     GL_STATIC_DRAW);
    }
    quadIndexCapacity_ = capacity;
    quadIndicesUint_ = wide;
}

void Renderer::drawBuffer(const Item& item, const BufferQuadsCommand& command) {
    // The quads are still in their own space, so the transform acts first and the projection
    // second.
    const Mat4 clipFromQuads = projection() * command.transform;
    const std::vector<QuadRun>* runs = nullptr;
    if (command.selector) {
        // Asked before the program is applied, so a command with nothing selected changes no GL
        // state. The runs are read through this pointer until the loop below ends, so the selector
        // must leave them alone until then.
        runs = &command.selector->selectQuads(clipFromQuads);
        if (runs->empty()) return;
    }
    if (!item.state.programState->apply(clipFromQuads, command.tint)) return;
    GLStateCache& cache = GLStateCache::instance();
    cache.bindTexture(0, item.state.texture ? item.state.texture->name() : 0);
    cache.setBlendFunc(item.state.blend);
    cache.bindVertexArray(0);
    cache.bindArrayBuffer(command.vertexBuffer);
    if (!runs) {
        drawQuadRange(command.layout, command.firstQuad, command.quadCount);
        return;
    }
    const size_t quadBytes = size_t(command.layout.stride) * 4;
    for (const QuadRun& run : *runs) {
        // Without its own index buffer a run is a plain range of consecutive quads, counted from
        // the command's first one.
        if (run.indexBuffer == 0) {
            drawQuadRange(command.layout, command.firstQuad + run.firstQuad, run.quadCount);
            continue;
        }
        if (run.indexCount == 0) continue;
        cache.bindElementBuffer(run.indexBuffer);
        // Set again for each run, since a run's indices count from its own first quad. Being
        // 16-bit, they reach at most 65536 vertices from there.
        setVertexPointers(command.layout, (size_t(command.firstQuad) + run.firstQuad) * quadBytes);
        glDrawElements(GL_TRIANGLES, GLsizei(run.indexCount), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(size_t(run.indexByteOffset)));
        stats_.drawCalls += 1;
        // Counts four vertices for every six indices: 600 indices add 400.
        stats_.vertices += uint64_t(run.indexCount / 6) * 4;
    }
}

void Renderer::drawQuadRange(const VertexLayout& layout, uint32_t firstQuad, uint32_t quadCount) {
    if (quadCount == 0) return;
    // Chosen here and not taken from the pass, because these draws use the shared quad indices and
    // not the frame's index buffer.
    bool wide = wideIndicesNow();
    // With short indices, 20000 quads take two draws, of 16384 and 3616.
    uint32_t perDraw = wide ? quadCount : kShortIndexQuads;
    ensureQuadIndices(std::min(quadCount, perDraw), wide);
    size_t quadBytes = size_t(layout.stride) * 4;
    for (uint32_t done = 0; done < quadCount;) {
        uint32_t count = std::min(quadCount - done, perDraw);
        // Each draw reads the quad indices from the start, so the vertex pointers move on instead.
        setVertexPointers(layout, (size_t(firstQuad) + done) * quadBytes);
        glDrawElements(GL_TRIANGLES, GLsizei(count) * 6, wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
        stats_.drawCalls += 1;
        stats_.vertices += uint64_t(count) * 4;
        done += count;
    }
}

}  // namespace engine
