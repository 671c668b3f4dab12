#pragma once
// A float tween: calls a closure with a value going from one number to another over a duration.
// The node that runs it only provides the clock; the closure decides what the value drives.
#include <functional>

#include "engine/actions/Action.h"

namespace engine {

class ActionFloat : public ActionInterval {
public:
    using Callback = std::function<void(float value)>;

    static ActionFloat* create(float duration, float from, float to, Callback callback);
    bool init(float duration, float from, float to, Callback callback);
    // The value at progress t: from at 0, exactly to at 1.
    void update(float t) override;
    ActionFloat* clone() const override;
    ActionFloat* reverse() const override;  // from and to swapped

private:
    float from_ = 0, to_ = 0;
    Callback callback_;
};

}  // namespace engine
