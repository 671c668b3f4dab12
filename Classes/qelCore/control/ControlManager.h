#pragma once
// The state of on-screen joysticks and buttons, as the joystick controls report it.
//
// Both setters defer their work to the next engine tick. A pressed state is a pulse: a joystick
// state set pressed falls back to {false, 0, 0} one tick after it was stored, and a pressed
// button state lasts exactly one tick (see setButtonState).
#include <map>

#include "qelCore/base/SingletonT.h"

namespace cc {

struct JoyState {
    bool pressed = false;
    float x = 0;
    float y = 0;
};

class ControlManager : public SingletonT<ControlManager> {
public:
    // At the next tick: joystick `index`'s state `state` = {pressed, x, y} (the entry is created
    // when missing); when pressed, it goes back to {false, 0, 0} at the tick after.
    void setJoyState(int index, int state, bool pressed, float x, float y);
    // At the next tick: button `index`'s state `state` = pressed. When pressed, state 4 is cleared
    // too, and at the following tick: for state 2, state 3 becomes false and state 4 true; then
    // the state itself is cleared.
    void setButtonState(int index, int state, bool pressed);

    JoyState getJoyState(int index, int state) const;
    bool getButtonState(int index, int state) const;
    void clear();

private:
    friend class SingletonT<ControlManager>;
    ControlManager() = default;

    std::map<int, std::map<int, JoyState>> joysticks_;
    std::map<int, std::map<int, bool>> buttons_;
};

}  // namespace cc
