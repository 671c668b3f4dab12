#pragma once
// Start-up configuration of the screen: the design resolution and its policy.
// Reached as cc::SingletonT<StartupConfig>::getInstance(); engine thread.
#include "engine/base/Math.h"
#include "engine/core/GLView.h"

class StartupConfig {
public:
    // Sets the GL view's design resolution to `designSize` with the policy that suits the frame
    // (see policyForFrame). Does nothing without a GL view.
    void init(const engine::Size& designSize);

    // Fixed height when the frame's width / height is above 0.6 (wide screens keep the full
    // design height and show more width), otherwise fixed width; exactly 0.6 is fixed width.
    static engine::ResolutionPolicy policyForFrame(const engine::Size& frame);
};
