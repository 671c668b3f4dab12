#include "qelCore/ui/HostBridge.h"

#include "qelCore/base/GlobleConfig.h"

namespace cc {

bool hostHasNotch() {
    const std::string& bridge = GlobleConfig::getInstance()->sdkBridgeClass;
    if (bridge.empty()) return false;
    // The engine's Java bridge is not part of this build yet: no host answers.
    return false;
}

}  // namespace cc
