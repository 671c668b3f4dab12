#pragma once
// What the framework asks the host application (through the engine's bridge to Java).

namespace cc {

// The SDK bridge's hasNotch "()Z"; false when the bridge class is not configured or the method
// cannot be reached.
bool hostHasNotch();

}  // namespace cc
