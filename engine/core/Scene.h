#pragma once
// The root of a scene graph. The director runs one scene at a time; its content size is the
// design size.
#include "engine/core/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    Scene() = default;
};

}  // namespace engine
