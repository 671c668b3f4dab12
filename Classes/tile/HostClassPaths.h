#pragma once
// Class paths of the host's Java classes that the tile picture calls into (static methods looked
// up by name and descriptor at each call, engine/platform/JavaBridge.h). The shell's header is the
// one place they are defined; until it is part of the build they are defined here, with the same
// names and values, so callers include this header either way.
#if __has_include("shell/HostClasses.h")
#include "shell/HostClasses.h"
#else
namespace qel {

// The activity that shows a picture: onPictureComplete, getData, onBack, onDownload, onShare,
// onRestartGame.
inline constexpr const char* kHostActivityClass = "org/qel/host/HostActivity";
// Advertising, sign-in, analytics and the screen notch: toast, hasRewardAd, showRewardAd, ...
inline constexpr const char* kSdkBridgeClass = "org/qel/host/SdkBridge";

}  // namespace qel
#endif
