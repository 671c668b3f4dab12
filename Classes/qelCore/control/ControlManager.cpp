/*
 * Stores joystick and button states by index and state number. A setter posts a task that stores
 * the value, and for a press that task posts a second one that undoes it, so a getter called right
 * after a setter still sees the earlier state.
 */
#include "qelCore/control/ControlManager.h"

#include "engine/core/Scheduler.h"

namespace cc {

void ControlManager::setJoyState(int index, int state, bool pressed, float x, float y) {
    engine::runOnEngineThread([this, index, state, pressed, x, y] {
        joysticks_[index][state] = JoyState{pressed, x, y};
        if (pressed) {
            engine::runOnEngineThread([this, index, state] { joysticks_[index][state] = JoyState{}; });
        }
    });
}

void ControlManager::setButtonState(int index, int state, bool pressed) {
    engine::runOnEngineThread([this, index, state, pressed] {
        auto& button = buttons_[index];
        button[state] = pressed;
        if (!pressed) return;
        button[4] = false;
        engine::runOnEngineThread([this, index, state] {
            // Looked up again instead of keeping the reference from the first task, because
            // clear() may have emptied the map between the two ticks.
            auto& b = buttons_[index];
            if (state == 2) {
                b[3] = false;
                b[4] = true;
            }
            b[state] = false;
        });
    });
}

JoyState ControlManager::getJoyState(int index, int state) const {
    // Reading uses find, so asking for an unknown joystick adds no entry.
    auto j = joysticks_.find(index);
    if (j == joysticks_.end()) return {};
    auto s = j->second.find(state);
    return s == j->second.end() ? JoyState{} : s->second;
}

bool ControlManager::getButtonState(int index, int state) const {
    auto b = buttons_.find(index);
    if (b == buttons_.end()) return false;
    auto s = b->second.find(state);
    return s != b->second.end() && s->second;
}

void ControlManager::clear() {
    joysticks_.clear();
    buttons_.clear();
}

}  // namespace cc
