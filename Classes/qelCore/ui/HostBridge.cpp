#include "qelCore/ui/HostBridge.h"

#include "engine/platform/JavaBridge.h"
#include "qelCore/base/GlobleConfig.h"

namespace cc {

bool hostHasNotch() {
    const std::string& bridge = GlobleConfig::getInstance()->sdkBridgeClass;
    if (bridge.empty()) return false;
    // A failed lookup answers false.
    return engine::javaCallStaticBool(bridge, "hasNotch", "()Z");
}

}  // namespace cc
