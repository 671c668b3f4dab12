/*
 * Keeps track of which quads of a batch are drawn and turns them into draw runs for the current
 * view. Each noted quad updates one bit, its group's count and its group's bounds. A selection
 * then tests groups against the view, rebuilds dirty pages, uploads changed index entries and
 * assembles the runs, in that order because each step reads what the one before it left. Dirty
 * flags, upload ranges and runsValid_ carry pending work from a note to the next selection, so
 * noting a quad makes no GL call.
 */
#include "engine/nodes/BatchDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GLStateCache.h"
#include "engine/render/GLSupport.h"

namespace engine {
namespace {

// 1024 / 64 = 16 groups a page, so group 35 belongs to page 2.
constexpr uint32_t kGroupsPerPage = BatchDrawList::kPageSlots / BatchDrawList::kGroupSlots;
constexpr size_t kQuadIndexBytes = 6 * sizeof(uint16_t);
// Each page owns a fixed 1024 * 12 = 12288 bytes of the index buffer, used or not. Page p's
// indices therefore start at p * 12288, and a change in one page never moves another's.
constexpr size_t kSegmentBytes = size_t(BatchDrawList::kPageSlots) * kQuadIndexBytes;

// Rounds up: 65 slots need (65 + 63) / 64 = 2 groups, and 0 slots need none.
uint32_t ceilDiv(uint32_t a, uint32_t b) { return (a + b - 1) / b; }

}  // namespace

bool BatchDrawList::ViewRect::operator==(const ViewRect& o) const {
    // Two unculled views are equal whatever bounds they hold, so a projective camera that moves
    // does not count as a new view.
    if (everything || o.everything) return everything == o.everything;
    return minX == o.minX && minY == o.minY && maxX == o.maxX && maxY == o.maxY;
}

BatchDrawList::~BatchDrawList() {
    if (indexBuffer_ != 0 && gl::hasCurrentContext()) GLStateCache::instance().deleteBuffer(indexBuffer_);
}

void BatchDrawList::forgetGLObjects() {
    indexBuffer_ = 0;
    indexBufferPages_ = 0;
    // Dirty pages get their whole list queued for upload again, and the kept runs must go too
    // because they still carry the old buffer's name.
    for (Page& page : pages_) page.dirty = true;
    runsValid_ = false;
}

void BatchDrawList::setAnyOrder(bool anyOrder) {
    if (anyOrder == anyOrder_) return;
    anyOrder_ = anyOrder;
    // Positions are kept only in any order. The zeros are placeholders: the rebuild forced below
    // fills in the real places before showInPage or hideInPage may edit a list.
    positions_.assign(anyOrder ? size_t(pages_.size()) * kPageSlots : 0, 0);
    for (Page& page : pages_) page.dirty = true;
}

void BatchDrawList::reset(uint32_t slots) {
    slots_ = 0;
    drawnTotal_ = 0;
    drawnBits_.clear();
    groups_.clear();
    pages_.clear();
    lists_.clear();
    positions_.clear();
    retestGroups_.clear();
    // With every group due for a test, queueRetest returns at once, so rewriting the whole batch
    // does not fill the queue.
    retest_ = true;
    resize(slots);
}

void BatchDrawList::resize(uint32_t slots) {
    // Slots are only ever added here; reset() is the way to fewer.
    if (slots <= slots_) return;
    slots_ = slots;
    const uint32_t groups = ceilDiv(slots, kGroupSlots);
    drawnBits_.resize(groups, 0);
    groups_.resize(groups);
    const uint32_t pages = ceilDiv(slots, kPageSlots);
    // A full page that gains slots is full no more until its new slots are known to draw.
    if (!pages_.empty() && pages_.back().full) pages_.back().dirty = true;
    pages_.resize(pages);
    lists_.resize(size_t(pages) * kPageSlots, 0);
    if (anyOrder_) positions_.resize(size_t(pages) * kPageSlots, 0);
    runsValid_ = false;
}

void BatchDrawList::noteQuad(uint32_t slot, bool drawn, float minX, float minY, float maxX, float maxY) {
    if (slot >= slots_) resize(slot + 1);
    // Slot 1100, for example, is bit 12 of group 17 and lies in page 1.
    const uint32_t g = slot / kGroupSlots;
    uint64_t& word = drawnBits_[g];
    const uint64_t bit = uint64_t(1) << (slot % kGroupSlots);
    Group& group = groups_[g];
    Page& page = pages_[slot / kPageSlots];
    const bool was = (word & bit) != 0;
    if (drawn) {
        if (!was) {
            word |= bit;
            ++drawnTotal_;
            if (group.drawn++ == 0) {
                // Bounds start again; the group is tested against the view at the next selection.
                group.minX = minX;
                group.minY = minY;
                group.maxX = maxX;
                group.maxY = maxY;
                queueRetest(g);
            }
            // inView dates from the last selection. For a group that was out of view nothing is
            // done here: if the queued test brings it in, its page is rebuilt from the bits.
            if (group.inView) showInPage(page, slot);
        }
        // A quad that moved outside its group's bounds widens them.
        if (minX < group.minX || minY < group.minY || maxX > group.maxX || maxY > group.maxY) {
            // Bounds are widened but not narrowed when a quad moves inward or stops drawing, so a
            // group may be kept in view needlessly but is not dropped while a drawn quad is
            // visible.
            group.minX = std::min(group.minX, minX);
            group.minY = std::min(group.minY, minY);
            group.maxX = std::max(group.maxX, maxX);
            group.maxY = std::max(group.maxY, maxY);
            queueRetest(g);
        }
    } else if (was) {
        word &= ~bit;
        --drawnTotal_;
        --group.drawn;
        // A slot that was not drawn and still is not reaches neither branch, so repeated notes of
        // hidden quads leave the page alone.
        if (group.inView) hideInPage(page, slot);
    }
}

void BatchDrawList::queueRetest(uint32_t g) {
    Group& group = groups_[g];
    if (retest_ || group.queued) return;
    // Past a sixteenth of the groups one pass over them all is as cheap.
    if (retestGroups_.size() >= std::max<size_t>(64, groups_.size() / 16)) {
        // With 4000 groups the queue stops at 250 entries; below 1024 groups the floor of 64
        // applies. Entries already queued need no undoing, as the full pass clears their flags.
        retest_ = true;
        return;
    }
    group.queued = true;
    retestGroups_.push_back(g);
}

void BatchDrawList::retestGroup(uint32_t g) {
    Group& group = groups_[g];
    group.queued = false;
    const bool now = inView(group);
    // Only a group entering or leaving the view dirties its page; changes inside a group that
    // stays in view were already passed on by noteQuad.
    if (now != group.inView) {
        group.inView = now;
        pages_[g / kGroupsPerPage].dirty = true;
    }
}

void BatchDrawList::showInPage(Page& page, uint32_t slot) {
    // A dirty page will be rebuilt from the bits anyway, and a full page has no list to edit
    // because rebuildPage skips filling it.
    if (!anyOrder_ || page.dirty || page.full) {
        page.dirty = true;
        return;
    }
    // Any order: the slot joins the end of its page's list.
    const uint32_t first = (slot / kPageSlots) * kPageSlots;
    // If page 1 shows 5 quads and slot 1030 appears, entry 5 becomes 6 (1030 - 1024),
    // positions_[1030] becomes 5 and the upload range grows to take in entry 5.
    const uint32_t at = page.shownQuads++;
    lists_[first + at] = uint16_t(slot - first);
    positions_[slot] = uint16_t(at);
    page.uploadFirst = std::min(page.uploadFirst, at);
    page.uploadEnd = std::max(page.uploadEnd, at + 1);
    runsValid_ = false;
}

void BatchDrawList::hideInPage(Page& page, uint32_t slot) {
    if (!anyOrder_ || page.dirty || page.full) {
        page.dirty = true;
        return;
    }
    // Any order: the page's last entry takes the slot's place.
    const uint32_t first = (slot / kPageSlots) * kPageSlots;
    const uint32_t at = positions_[slot], last = --page.shownQuads;
    // Hiding 7 in the list 7, 2, 9 moves 9 to entry 0 and leaves 9, 2. Hiding the last entry needs
    // no upload, since the run's index count simply shrinks.
    if (at != last) {
        const uint16_t moved = lists_[first + last];
        lists_[first + at] = moved;
        positions_[first + moved] = uint16_t(at);
        page.uploadFirst = std::min(page.uploadFirst, at);
        page.uploadEnd = std::max(page.uploadEnd, at + 1);
    }
    runsValid_ = false;
}

// Maps the four corners of the clip square back through the inverse matrix and takes their
// bounding box, so a rotated view yields a box larger than what is seen and culling errs towards
// drawing.
BatchDrawList::ViewRect BatchDrawList::viewOf(const Mat4& clipFromQuads) {
    ViewRect view;
    const float* m = clipFromQuads.m;
    // Orthographic and planar: clip = A (x, y) + t. Anything else is not culled.
    if (m[3] != 0 || m[7] != 0 || m[15] != 1) return view;
    // Determinant of the 2x2 part, used to invert it by hand. With a scale of 0.5 and no offset it
    // is 0.25, and the corner x = 1 maps to 0.5 * 1 / 0.25 = 2.
    const float det = m[0] * m[5] - m[4] * m[1];
    if (!std::isfinite(det) || std::fabs(det) < 1e-30f) return view;
    bool first = true;
    for (int corner = 0; corner < 4; ++corner) {
        const float cx = (corner & 1) ? 1.0f : -1.0f, cy = (corner & 2) ? 1.0f : -1.0f;
        const float dx = cx - m[12], dy = cy - m[13];
        const float x = (m[5] * dx - m[4] * dy) / det;
        const float y = (m[0] * dy - m[1] * dx) / det;
        if (first) {
            view.minX = view.maxX = x;
            view.minY = view.maxY = y;
            first = false;
        } else {
            view.minX = std::min(view.minX, x);
            view.maxX = std::max(view.maxX, x);
            view.minY = std::min(view.minY, y);
            view.maxY = std::max(view.maxY, y);
        }
    }
    // Comparisons with NaN are false, so a NaN bound would make inView reject every group; a view
    // that is not finite falls back to no culling.
    if (!std::isfinite(view.minX) || !std::isfinite(view.maxX) || !std::isfinite(view.minY) ||
        !std::isfinite(view.maxY)) {
        return ViewRect();
    }
    view.everything = false;
    return view;
}

bool BatchDrawList::inView(const Group& group) const {
    // Comes before the unculled case because an empty group's bounds are stale or zero and it has
    // nothing to draw. Bounds that just touch the view's edge count as inside.
    if (group.drawn == 0) return false;
    if (view_.everything) return true;
    return group.maxX >= view_.minX && group.minX <= view_.maxX && group.maxY >= view_.minY &&
           group.minY <= view_.maxY;
}

// The last group may be short: with 100 slots, group 1 ends at 100 and holds 36.
uint32_t BatchDrawList::groupEnd(uint32_t group) const { return std::min(slots_, (group + 1) * kGroupSlots); }

bool BatchDrawList::ensureIndexBuffer() {
    const uint32_t pages = uint32_t(pages_.size());
    if (indexBuffer_ != 0 && indexBufferPages_ >= pages) return true;
    if (indexBuffer_ == 0) indexBuffer_ = gl::genBuffer();
    // On failure the pages keep their upload ranges, so the next selection tries again.
    if (indexBuffer_ == 0) return false;
    // Grown by half again, so a batch that gains sprites does not reallocate at every page.
    const uint32_t capacity = std::max(pages, indexBufferPages_ + indexBufferPages_ / 2);
    GLStateCache::instance().bindElementBuffer(indexBuffer_);
    // Allocates without data. With room for 10 pages and 11 needed, the new capacity is max(11,
    // 15) = 15.
    gl::elementBufferData(size_t(capacity) * kSegmentBytes, nullptr);
    indexBufferPages_ = capacity;
    // The old contents are gone: every page with indices of its own writes them again.
    for (Page& page : pages_) {
        if (page.full || page.shownQuads == 0) continue;
        page.uploadFirst = 0;
        page.uploadEnd = page.shownQuads;
    }
    return true;
}

// Counts first and writes the list second, since a page that turns out full or empty needs no
// list.
void BatchDrawList::rebuildPage(uint32_t p) {
    Page& page = pages_[p];
    page.dirty = false;
    const uint32_t first = p * kPageSlots, end = std::min(slots_, first + kPageSlots);
    uint32_t shown = 0;
    bool full = true;
    const uint32_t firstGroup = first / kGroupSlots, endGroup = ceilDiv(end, kGroupSlots);
    for (uint32_t g = firstGroup; g < endGroup; ++g) {
        const Group& group = groups_[g];
        // The count is compared with the slots the group really has, so a short last page can be
        // full too.
        if (!group.inView || group.drawn != groupEnd(g) - g * kGroupSlots) full = false;
        if (group.inView) shown += group.drawn;
    }
    page.shownQuads = shown;
    page.full = full;
    page.uploadFirst = page.uploadEnd = 0;
    runsValid_ = false;
    if (full || shown == 0) return;
    // The drawn slots of the groups in view, in slot order.
    uint16_t* list = &lists_[first];
    uint32_t at = 0;
    for (uint32_t g = firstGroup; g < endGroup; ++g) {
        if (!groups_[g].inView) continue;
        uint64_t word = drawnBits_[g];
        const uint32_t groupFirst = g * kGroupSlots - first;
        while (word != 0 && at < shown) {
            const uint32_t bit = uint32_t(__builtin_ctzll(word));
            // Clears the lowest set bit, so the slots come out in rising order: bits 3 and 5 give
            // slot 3, then slot 5.
            word &= word - 1;
            const uint32_t slot = groupFirst + bit;
            if (anyOrder_) positions_[first + slot] = uint16_t(at);
            list[at++] = uint16_t(slot);
        }
    }
    page.uploadEnd = shown;
}

void BatchDrawList::uploadPage(uint32_t p) {
    Page& page = pages_[p];
    // Hides may have shortened the list after the range was noted; entries past its end are not
    // drawn and need no upload.
    const uint32_t from = page.uploadFirst, to = std::min(page.uploadEnd, page.shownQuads);
    // An empty range is first = kPageSlots, end = 0, so the next min and max start from the
    // changed entry alone.
    page.uploadFirst = kPageSlots;
    page.uploadEnd = 0;
    if (from >= to) return;
    const uint16_t* list = &lists_[size_t(p) * kPageSlots];
    scratch_.resize(size_t(to - from) * 6);
    uint16_t* out = scratch_.data();
    // Indices count from the page's first vertex. The highest slot, 1023, starts at vertex 4092,
    // well within 16 bits.
    for (uint32_t i = from; i < to; ++i, out += 6) writeQuadIndices(out, uint16_t(list[i] * 4));
    GLStateCache::instance().bindElementBuffer(indexBuffer_);
    const size_t bytes = scratch_.size() * sizeof(uint16_t);
    gl::elementBufferSubData(size_t(p) * kSegmentBytes + size_t(from) * kQuadIndexBytes, bytes, scratch_.data());
    uploadedIndexBytes_ += bytes;
}

// The returned vector is a member that a later selection may rewrite, so it holds only until then.
const std::vector<QuadRun>& BatchDrawList::selectQuads(const Mat4& clipFromQuads) {
    uploadedIndexBytes_ = 0;
    const ViewRect view = viewOf(clipFromQuads);
    const bool viewChanged = !viewKnown_ || !(view == view_);
    if (viewChanged || retest_) {
        view_ = view;
        viewKnown_ = true;
        retest_ = false;
        // The loop below visits every group and clears its queued flag, so the queue can be
        // emptied unread.
        retestGroups_.clear();
        for (uint32_t g = 0; g < groups_.size(); ++g) retestGroup(g);
    } else {
        for (uint32_t g : retestGroups_) retestGroup(g);
        retestGroups_.clear();
    }
    bool needIndices = false;
    // All pages are rebuilt before the buffer is ensured, because a reallocation reads each page's
    // final list length to decide what to upload again.
    for (uint32_t p = 0; p < pages_.size(); ++p) {
        Page& page = pages_[p];
        if (page.dirty) rebuildPage(p);
        needIndices = needIndices || page.uploadFirst < page.uploadEnd;
    }
    // Pages without a place for their own indices (no buffer) draw nothing until they have one.
    const bool indices = !needIndices || ensureIndexBuffer();
    if (needIndices && indices) {
        for (uint32_t p = 0; p < pages_.size(); ++p)
            if (pages_[p].uploadFirst < pages_[p].uploadEnd) uploadPage(p);
    }
    // Uploads alone do not invalidate the runs: page offsets are fixed, so they still point at the
    // right bytes.
    if (runsValid_) return runs_;

    runs_.clear();
    selectedQuads_ = 0;
    for (uint32_t p = 0; p < pages_.size(); ++p) {
        const Page& page = pages_[p];
        const uint32_t first = p * kPageSlots, count = std::min(slots_, first + kPageSlots) - first;
        if (page.full) {
            QuadRun* last = runs_.empty() ? nullptr : &runs_.back();
            // Adjacent full pages merge. With pages 0, 1 and 3 full and page 2 partial there are
            // three runs: quads 0 to 2047, page 2 by its own indices, then page 3.
            if (last && last->indexBuffer == 0 && last->firstQuad + last->quadCount == first) {
                last->quadCount += count;
            } else {
                QuadRun run;
                run.firstQuad = first;
                run.quadCount = count;
                runs_.push_back(run);
            }
            selectedQuads_ += page.shownQuads;
        } else if (page.shownQuads != 0 && indexBuffer_ != 0) {
            QuadRun run;
            run.firstQuad = first;
            // Covers all the page's slots, because its indices may reach any of their vertices;
            // indexCount says how much is drawn.
            run.quadCount = count;
            run.indexBuffer = indexBuffer_;
            run.indexByteOffset = uint32_t(size_t(p) * kSegmentBytes);
            run.indexCount = page.shownQuads * 6;
            runs_.push_back(run);
            selectedQuads_ += page.shownQuads;
        }
    }
    // Without a buffer some pages were left out, so the runs are assembled afresh next time.
    runsValid_ = indices;
    return runs_;
}

}  // namespace engine
