#include "shell/HostClasses.h"

#include "engine/platform/JavaBridge.h"

namespace qel {

void registerHostClasses() {
    engine::registerJavaClass(kHostActivityClass);
    engine::registerJavaClass(kRankingActivityClass);
    engine::registerJavaClass(kSdkBridgeClass);
}

namespace {
// Static initialisation of the library, on the thread that loads it.
const bool kHostClassesRegistered = (registerHostClasses(), true);
}  // namespace

}  // namespace qel
