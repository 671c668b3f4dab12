#pragma once
// The scheduler: per-frame updates with a priority, interval timers, and closures handed in from
// other threads.
//
// Targets are identified by address (usually a Node). A target may unschedule itself, or be
// destroyed, from inside its own callback: entries are only marked while the scheduler walks them
// and removed after the walk, and a marked entry is never called again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// Queues fn to run once on the engine thread at the start of the next frame step, in posting
// order. Safe to call from any thread.
void runOnEngineThread(std::function<void()> fn);
// Runs what runOnEngineThread queued so far (Scheduler::update does this first); returns the count.
size_t drainEngineThreadQueue();
size_t pendingEngineThreadFunctions();

class Scheduler {
public:
    using UpdateFn = std::function<void(float dt)>;
    using TimerFn = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    static constexpr unsigned kMaxTimerCatchUp = 4;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One call of fn per frame step. Lower priority runs first; equal priorities run in the order
    // they were scheduled. A target has at most one update; scheduling again replaces it.
    void scheduleUpdate(void* target, int priority, bool paused, UpdateFn fn);
    void unscheduleUpdate(void* target);

    // Calls fn every `interval` seconds (every frame when 0) after `delay`, 1 + repeat times
    // (kRepeatForever: until unscheduled). A timer with the same (target, key) is replaced.
    // When a frame's delta spans several intervals the timer fires once per elapsed interval, at
    // most kMaxTimerCatchUp times in one frame step; the intervals beyond those are skipped (they
    // do not count as calls), so a stalled frame cannot turn into thousands of calls.
    void schedule(void* target, const std::string& key, float interval, unsigned repeat, float delay,
                  bool paused, TimerFn fn);
    void unschedule(void* target, const std::string& key);
    bool isScheduled(void* target, const std::string& key) const;
    // Removes the target's timers and its update.
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // One frame step: first the closures queued from other threads, then updates by priority,
    // then timers.
    void update(float dt);

private:
    struct UpdateEntry;
    struct TimerEntry;
    void removeMarked();

    std::vector<std::unique_ptr<UpdateEntry>> updates_;  // by priority, then order
    std::unordered_map<void*, UpdateEntry*> updateOf_;   // each target's live (unmarked) update
    size_t removedUpdates_ = 0;                           // marked entries still in updates_
    std::vector<std::unique_ptr<TimerEntry>> timers_;
    std::unordered_set<void*> pausedTargets_;
    uint64_t nextOrder_ = 0;
    int walking_ = 0;
    bool needsCleanup_ = false;
    bool needsSort_ = false;  // updates were appended out of priority order
};

}  // namespace engine
