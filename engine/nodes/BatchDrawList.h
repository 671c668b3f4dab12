#pragma once
// Which quads of a sprite batch reach GL: only those of sprites that can show (visible, not
// removed) and that lie in the view.
//
// A tile picture's layers hold a quarter of a million sprites or more, most of them hidden (the
// coloured tiles still to colour, the grey tiles already coloured) or off screen once zoomed in.
// Sent as degenerate or clipped quads they would still cost the GL their vertices and triangles in
// every frame; here they cost nothing.
//
//   BatchDrawList list;                 // the batch keeps one
//   list.resize(slots);                 // before quads of new slots are noted
//   list.noteQuad(slot, drawn, bounds); // each time the batch writes a slot's quad
//   command.selector = &list;           // the renderer asks for the runs right before the draw
//
// Slots are grouped by their index. Every kGroupSlots consecutive slots keep the number of their
// drawn quads and the bounds of those quads in node space; a group without a drawn quad, or whose
// bounds miss the view, is left out. Every kPageSlots consecutive slots share an index segment of
// 16-bit indices counted from the page's first vertex (so it works without 32-bit index support).
// A page whose every slot is drawn and in view needs no indices of its own: runs of such pages are
// drawn through the renderer's shared quad indices, so an unchanged whole layer is one draw call.
// Every other page with something to show draws its own segment.
//
// Cost. A frame in which no quad changed its drawn state and the view stayed the same rebuilds
// nothing: the last runs are drawn again. A slot that starts or stops drawing rewrites its page's
// segment alone (at most kPageSlots quads of indices, 12 KB), or, for a batch whose quads may be
// drawn in any order (setAnyOrder), one or two quads' indices; a new view re-tests the groups and
// rewrites the pages whose groups came into or went out of view.
//
// Sprites of a batch are worth adding in an order that keeps neighbours in neighbouring slots (a
// grid row by row): a group's bounds are then small and culling is close to exact. Bounds only
// grow while a group has drawn quads (they are exact again after the batch's next whole
// rewrite), so a sprite that moves is drawn wherever it goes. A group that gains its first drawn
// quad or whose bounds grow is tested again alone: colouring a tile costs the same in any picture.
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class BatchDrawList final : public QuadSelector {
public:
    static constexpr uint32_t kGroupSlots = 64;   // one 64-bit word of drawn flags
    static constexpr uint32_t kPageSlots = 1024;  // 4096 vertices: 16-bit indices reach them all

    BatchDrawList() = default;
    ~BatchDrawList();
    BatchDrawList(const BatchDrawList&) = delete;
    BatchDrawList& operator=(const BatchDrawList&) = delete;

    // The quads never overlap (a grid of tiles), so the order they are drawn in does not matter:
    // a slot that starts or stops drawing then changes one or two entries of its page's indices
    // (12 bytes each) instead of the page. Off by default: quads are drawn in slot order.
    void setAnyOrder(bool anyOrder);
    bool isAnyOrder() const { return anyOrder_; }

    // Every slot of `slots` not drawn: the batch is about to write every quad again.
    void reset(uint32_t slots);
    // Room for `slots` slots; slots added are not drawn.
    void resize(uint32_t slots);
    // The batch wrote the quad of `slot`: whether it can show, and its corners' bounds in node
    // space (read only when drawn).
    void noteQuad(uint32_t slot, bool drawn, float minX, float minY, float maxX, float maxY);

    const std::vector<QuadRun>& selectQuads(const Mat4& clipFromQuads) override;

    // The context that held the index buffer is gone: forget it; it is made again when needed.
    void forgetGLObjects();

    uint32_t slotCount() const { return slots_; }
    // Quads that can show, wherever they are.
    uint32_t drawnQuads() const { return drawnTotal_; }
    // Quads the last selection drew, and the bytes of indices it uploaded.
    uint32_t lastSelectedQuads() const { return selectedQuads_; }
    size_t lastUploadedIndexBytes() const { return uploadedIndexBytes_; }

private:
    struct Group {
        float minX = 0, minY = 0, maxX = 0, maxY = 0;  // bounds of the drawn quads
        uint16_t drawn = 0;
        bool inView = false;  // as of the last selection
        bool queued = false;  // in retestGroups_
    };
    struct Page {
        uint32_t shownQuads = 0;          // drawn quads of its groups in view: its list's length
        uint32_t uploadFirst = kPageSlots, uploadEnd = 0;  // list entries whose indices GL lacks
        bool full = false;                // every slot drawn and in view: shared indices
        bool dirty = true;                // to rebuild at the next selection
    };
    struct ViewRect {
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        bool everything = true;  // no culling (a projective or degenerate matrix)
        bool operator==(const ViewRect& o) const;
    };

    static ViewRect viewOf(const Mat4& clipFromQuads);
    bool inView(const Group& group) const;
    // The group gained its first drawn quad or its bounds grew: it is tested against the view at
    // the next selection (past a few such groups, every group is).
    void queueRetest(uint32_t g);
    void retestGroup(uint32_t g);
    uint32_t groupEnd(uint32_t group) const;
    // A drawn slot of a group in view started or stopped drawing: its page's list follows at once
    // in any order, else the page is rebuilt.
    void showInPage(Page& page, uint32_t slot);
    void hideInPage(Page& page, uint32_t slot);
    // A page's list from its groups: empty, full (shared indices) or the drawn slots in order.
    void rebuildPage(uint32_t page);
    void uploadPage(uint32_t page);
    bool ensureIndexBuffer();

    uint32_t slots_ = 0;
    uint32_t drawnTotal_ = 0;
    bool anyOrder_ = false;
    std::vector<uint64_t> drawnBits_;  // one word per group
    std::vector<Group> groups_;
    std::vector<Page> pages_;
    std::vector<uint16_t> lists_;      // kPageSlots a page: the slots it draws, from its first
    std::vector<uint16_t> positions_;  // in any order: each slot's place in its page's list
    ViewRect view_;
    bool viewKnown_ = false;
    bool retest_ = true;  // every group is tested against the view at the next selection
    std::vector<uint32_t> retestGroups_;  // else these alone
    bool runsValid_ = false;
    std::vector<QuadRun> runs_;
    std::vector<uint16_t> scratch_;
    unsigned indexBuffer_ = 0;
    uint32_t indexBufferPages_ = 0;
    uint32_t selectedQuads_ = 0;
    size_t uploadedIndexBytes_ = 0;
};

}  // namespace engine
