#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace engine {
namespace {

// Times are compared with a small tolerance so that N frames of dt reach N * dt exactly even
// though the sum is accumulated in floating point.
constexpr double kTimeEpsilon = 1e-6;

struct EngineThreadQueue {
    std::mutex mutex;
    std::vector<std::function<void()>> functions;
};

EngineThreadQueue& engineQueue() {
    static EngineThreadQueue* queue = new EngineThreadQueue();  // never destroyed: threads may post late
    return *queue;
}

}  // namespace

void runOnEngineThread(std::function<void()> fn) {
    if (!fn) return;
    EngineThreadQueue& q = engineQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.functions.push_back(std::move(fn));
}

size_t drainEngineThreadQueue() {
    EngineThreadQueue& q = engineQueue();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        batch.swap(q.functions);
    }
    // Closures queued by these closures wait for the next tick.
    for (auto& fn : batch) fn();
    return batch.size();
}

size_t pendingEngineThreadFunctions() {
    EngineThreadQueue& q = engineQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.functions.size();
}

struct Scheduler::UpdateEntry {
    void* target;
    int priority;
    uint64_t order;
    bool paused;
    bool removed = false;
    UpdateFn fn;
};

struct Scheduler::TimerEntry {
    void* target;
    std::string key;
    float interval;
    unsigned repeat;  // extra calls after the first
    float delay;
    bool paused;
    bool removed = false;
    bool delayPending;
    double elapsed = 0;
    unsigned executed = 0;
    TimerFn fn;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, UpdateFn fn) {
    unscheduleUpdate(target);
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->order = nextOrder_++;
    entry->paused = paused || isTargetPaused(target);
    entry->fn = std::move(fn);
    updateOf_[target] = entry.get();
    // Inserting while walking would move entries under the walker: append and sort after the walk.
    if (walking_ > 0) {
        updates_.push_back(std::move(entry));
        needsCleanup_ = needsSort_ = true;
        return;
    }
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), entry,
                                [](const std::unique_ptr<UpdateEntry>& a, const std::unique_ptr<UpdateEntry>& b) {
                                    return a->priority < b->priority;
                                });
    updates_.insert(pos, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    auto it = updateOf_.find(target);
    if (it == updateOf_.end()) return;
    it->second->removed = true;
    updateOf_.erase(it);
    ++removedUpdates_;
    needsCleanup_ = true;
    // Marked entries are skipped until the vector is compacted: at the end of a frame's walk, or
    // here once they are half of it, so that many nodes (un)scheduling in one frame cost little.
    if (walking_ == 0 && removedUpdates_ * 2 > updates_.size()) removeMarked();
}

void Scheduler::schedule(void* target, const std::string& key, float interval, unsigned repeat, float delay,
                         bool paused, TimerFn fn) {
    unschedule(target, key);
    auto entry = std::make_unique<TimerEntry>();
    entry->target = target;
    entry->key = key;
    entry->interval = interval < 0 ? 0 : interval;
    entry->repeat = repeat;
    entry->delay = delay < 0 ? 0 : delay;
    entry->delayPending = delay > 0;
    entry->paused = paused || isTargetPaused(target);
    entry->fn = std::move(fn);
    timers_.push_back(std::move(entry));
}

void Scheduler::unschedule(void* target, const std::string& key) {
    for (auto& e : timers_)
        if (e->target == target && e->key == key && !e->removed) {
            e->removed = true;
            needsCleanup_ = true;
        }
    if (walking_ == 0) removeMarked();
}

bool Scheduler::isScheduled(void* target, const std::string& key) const {
    for (auto& e : timers_)
        if (e->target == target && e->key == key && !e->removed) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto& e : timers_)
        if (e->target == target) e->removed = true;
    unscheduleUpdate(target);
    pausedTargets_.erase(target);
    needsCleanup_ = true;
    if (walking_ == 0) removeMarked();
}

void Scheduler::unscheduleAll() {
    for (auto& e : timers_) e->removed = true;
    for (auto& e : updates_) e->removed = true;
    updateOf_.clear();
    pausedTargets_.clear();
    needsCleanup_ = true;
    if (walking_ == 0) removeMarked();
}

void Scheduler::pauseTarget(void* target) {
    pausedTargets_.insert(target);
    for (auto& e : timers_)
        if (e->target == target) e->paused = true;
    auto update = updateOf_.find(target);
    if (update != updateOf_.end()) update->second->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    pausedTargets_.erase(target);
    for (auto& e : timers_)
        if (e->target == target) e->paused = false;
    auto update = updateOf_.find(target);
    if (update != updateOf_.end()) update->second->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const { return pausedTargets_.count(target) != 0; }

void Scheduler::removeMarked() {
    if (!needsCleanup_) return;
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](auto& e) { return e->removed; }),
                   updates_.end());
    removedUpdates_ = 0;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](auto& e) { return e->removed; }),
                  timers_.end());
    // Removing keeps the order; only entries appended during a walk need their place found.
    if (needsSort_) {
        std::stable_sort(updates_.begin(), updates_.end(), [](const auto& a, const auto& b) {
            return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
        });
    }
    needsCleanup_ = needsSort_ = false;
}

void Scheduler::update(float dt) {
    if (!std::isfinite(dt) || dt < 0) dt = 0;  // a broken clock must not poison every timer
    drainEngineThreadQueue();

    ++walking_;
    // Entries added during the walk sit past `count` and start next frame.
    for (size_t i = 0, count = updates_.size(); i < count; ++i) {
        UpdateEntry* e = updates_[i].get();
        if (e->removed || e->paused) continue;
        // Called in place: an entry replaced or removed from inside its call is only marked, and
        // stays alive until the walk is over.
        e->fn(dt);
    }
    for (size_t i = 0, count = timers_.size(); i < count; ++i) {
        TimerEntry* e = timers_[i].get();
        if (e->removed || e->paused) continue;
        e->elapsed += dt;
        auto fire = [&](float passed) {
            bool last = e->repeat != kRepeatForever && e->executed >= e->repeat;
            ++e->executed;
            if (last) {
                e->removed = true;
                needsCleanup_ = true;
            }
            e->fn(passed);
        };
        if (e->delayPending) {
            if (e->elapsed + kTimeEpsilon < e->delay) continue;
            e->elapsed -= e->delay;
            e->delayPending = false;
            fire(e->delay);
            continue;
        }
        if (e->interval <= 0) {
            e->elapsed = 0;
            fire(dt);
            continue;
        }
        for (unsigned n = 0; !e->removed && !e->paused && e->elapsed + kTimeEpsilon >= e->interval; ++n) {
            if (n == kMaxTimerCatchUp) {
                // Too far behind (a long stall): skip the missed intervals, keep the phase.
                e->elapsed = std::isfinite(e->elapsed) ? std::fmod(e->elapsed, static_cast<double>(e->interval)) : 0.0;
                break;
            }
            e->elapsed -= e->interval;
            fire(e->interval);
        }
    }
    --walking_;
    if (walking_ == 0) removeMarked();
}

}  // namespace engine
