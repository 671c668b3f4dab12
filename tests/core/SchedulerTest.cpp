#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Scheduler.h"

using namespace engine;

TEST(Scheduler, UpdatesRunByPriorityThenScheduleOrder) {
    Scheduler s;
    std::vector<int> calls;
    int a, b, c, d;
    s.scheduleUpdate(&a, 5, false, [&](float) { calls.push_back(1); });
    s.scheduleUpdate(&b, -2, false, [&](float) { calls.push_back(2); });
    s.scheduleUpdate(&c, 5, false, [&](float) { calls.push_back(3); });
    s.scheduleUpdate(&d, 0, false, [&](float) { calls.push_back(4); });
    s.update(0.016f);
    EXPECT_EQ(calls, (std::vector<int>{2, 4, 1, 3}));
}

TEST(Scheduler, TimerIntervalRepeatAndDelayOnExactFrames) {
    struct Case {
        float dt, interval, delay;
        unsigned repeat;
        int frames;
        std::vector<int> expectedFrames;
    };
    const Case cases[] = {
        {1 / 60.0f, 0.09f, 0, 0, 10, {6}},                 // one shot after 0.09 s
        {0.016f, 0.09f, 0, 0, 10, {6}},                    // 0.096 s
        {0.016f, 0.016f, 0, 2, 10, {1, 2, 3}},             // every frame, three calls
        {0.016f, 0.032f, 0, Scheduler::kRepeatForever, 8, {2, 4, 6, 8}},
        {1 / 60.0f, 1.0f, 0.5f, 1, 200, {30, 90}},          // delay, then the interval
        {0.5f, 0.1f, 0, 3, 1, {1, 1, 1, 1}},                // a long frame fires every interval it spans
    };
    for (const Case& c : cases) {
        Scheduler s;
        int target;
        std::vector<int> fired;
        int frame = 0;
        s.schedule(&target, "t", c.interval, c.repeat, c.delay, false, [&](float) { fired.push_back(frame); });
        for (frame = 1; frame <= c.frames; ++frame) s.update(c.dt);
        EXPECT_EQ(fired, c.expectedFrames) << "dt " << c.dt << " interval " << c.interval;
        if (c.repeat != Scheduler::kRepeatForever) {
            EXPECT_FALSE(s.isScheduled(&target, "t"));
        }
    }
}

TEST(Scheduler, AHugeStepFiresATimerAFewTimesThenSkipsAhead) {
    // 1e9 s: subtracting an interval no longer changes a float sum; 1e6 s: thousands of calls.
    for (float huge : {1e6f, 1e9f, 1e30f}) {
        Scheduler s;
        int target;
        int calls = 0;
        s.schedule(&target, "t", 0.016f, Scheduler::kRepeatForever, 0, false, [&](float) { ++calls; });
        s.update(huge);
        EXPECT_EQ(calls, int(Scheduler::kMaxTimerCatchUp)) << huge;
        // Back in step: the skipped intervals are gone, the timer keeps its interval.
        calls = 0;
        for (int frame = 0; frame < 10; ++frame) s.update(0.016f);
        EXPECT_GE(calls, 9) << huge;
        EXPECT_LE(calls, 10) << huge;
    }
    // A timer after its delay, and one with a limited count: a skipped interval is not a call.
    Scheduler s;
    int target;
    std::vector<int> calls;
    s.schedule(&target, "a", 90, Scheduler::kRepeatForever, 90, false, [&](float) { calls.push_back(1); });
    s.schedule(&target, "b", 1, 20, 0, false, [&](float) { calls.push_back(2); });
    s.update(1e6f);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2, 2, 2}));
    s.update(1e6f);
    EXPECT_EQ(calls.size(), 5u + 2 * Scheduler::kMaxTimerCatchUp);
    EXPECT_TRUE(s.isScheduled(&target, "b"));  // 8 of its 21 calls made
}

TEST(Scheduler, UnscheduleFromInsideCallbacksIsSafe) {
    Scheduler s;
    int a, b;
    int aCalls = 0, bCalls = 0;
    s.scheduleUpdate(&a, 0, false, [&](float) {
        ++aCalls;
        s.unscheduleAllForTarget(&b);  // b is later in this very walk
        s.unscheduleUpdate(&a);        // and itself
    });
    s.scheduleUpdate(&b, 1, false, [&](float) { ++bCalls; });
    s.schedule(&b, "timer", 0, Scheduler::kRepeatForever, 0, false, [&](float) { ++bCalls; });
    s.update(0.016f);
    s.update(0.016f);
    EXPECT_EQ(aCalls, 1);
    EXPECT_EQ(bCalls, 0);

    // A timer that replaces itself by key runs the new one from the next frame.
    int replaced = 0, fresh = 0;
    s.schedule(&a, "k", 0, Scheduler::kRepeatForever, 0, false, [&](float) {
        ++replaced;
        s.schedule(&a, "k", 0, Scheduler::kRepeatForever, 0, false, [&](float) { ++fresh; });
    });
    s.update(0.016f);
    s.update(0.016f);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(fresh, 1);
}

TEST(Scheduler, PausedTargetsDoNotAdvance) {
    Scheduler s;
    int t;
    int calls = 0;
    s.schedule(&t, "k", 0.05f, 0, 0, false, [&](float) { ++calls; });
    s.pauseTarget(&t);
    for (int i = 0; i < 10; ++i) s.update(0.016f);
    EXPECT_EQ(calls, 0);
    s.resumeTarget(&t);
    for (int i = 0; i < 4; ++i) s.update(0.016f);
    EXPECT_EQ(calls, 1);
}

TEST(Scheduler, EngineThreadQueueKeepsEachThreadsOrderAndRunsAtNextTick) {
    drainEngineThreadQueue();
    constexpr int kThreads = 4, kPerThread = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &seen] {
            for (int i = 0; i < kPerThread; ++i) runOnEngineThread([t, i, &seen] { seen[t].push_back(i); });
        });
    for (auto& th : threads) th.join();
    for (auto& v : seen) EXPECT_TRUE(v.empty());  // nothing runs before the tick

    Scheduler s;
    bool nestedRan = false;
    runOnEngineThread([&] { runOnEngineThread([&] { nestedRan = true; }); });
    s.update(0.016f);
    for (auto& v : seen) {
        ASSERT_EQ(v.size(), static_cast<size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(v[i], i);
    }
    EXPECT_FALSE(nestedRan);  // queued during the tick: waits for the next one
    s.update(0.016f);
    EXPECT_TRUE(nestedRan);
}
