/*
 * Creates autoreleased touches whose current, previous and start points begin equal.
 */
#include "engine/input/Touch.h"

namespace engine {

Touch* Touch::create(int id, Vec2 location) {
    Touch* t = new Touch();
    t->id_ = id;
    t->location_ = t->previous_ = t->start_ = location;
    t->autorelease();
    return t;
}

}  // namespace engine
