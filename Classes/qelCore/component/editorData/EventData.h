#pragma once
// One event of an editor-made particle effect: a call into the effect data manager's event
// handlers, fired at a set point of an emitter's loop, of a particle's life, or when a segment
// of a motion path starts.
//
//   cc::EventData e;                 // type 1: spawn the group "burst" one z above the effect
//   e.type = 1; e.name = "burst"; e.param = 1;
//   manager->fireEvent(e, sourceNode, rootNode, x, y);
//
// The handler is the one stored under the type truncated toward zero (handlerKey()). The
// built-in handlers read `text` (type 0: the sound file) and `name` and `param` (type 1: the
// group and its z-order offset); `value` is handed on and ignored by both.
#include <string>

namespace cc {

struct EventData {
    float type = 0;     // an integral event type stored as a float
    float time = 0;     // percent of the emitter's duration or of the particle's life; 0 on paths
    std::string name;   // type 1: the group to spawn
    int param = 0;      // type 1: the spawned group's z-order offset from the effect's root
    float value = 0;
    std::string text;   // type 0: the sound file

    // The handler key: the type truncated toward zero, saturated to int's range (a type far
    // outside it names no real handler but must not overflow the conversion).
    int handlerKey() const;
};

}  // namespace cc
