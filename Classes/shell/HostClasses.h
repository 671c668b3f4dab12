#pragma once
// Class paths of the host's Java classes that the game calls into (static methods, looked up by
// name and descriptor at each call through engine/platform/JavaBridge.h).
namespace qel {

// The activity that shows a picture: onPictureComplete, getData, onBack, onDownload, onShare,
// onRestartGame.
inline constexpr const char* kHostActivityClass = "org/qel/host/HostActivity";
// The activity that shows the leaderboard: onBack.
inline constexpr const char* kRankingActivityClass = "org/qel/host/RankingActivity";
// Advertising, sign-in, analytics and the screen notch: isLogin, login, me, friends, share, toast,
// hasRewardAd, showRewardAd, trackEvent (two forms), hasNotch.
inline constexpr const char* kSdkBridgeClass = "org/qel/host/SdkBridge";

// Registers the three classes with the Java bridge, so that they resolve on any thread. Runs at
// static initialisation, before the JNI layer starts; calling it again changes nothing.
void registerHostClasses();

}  // namespace qel
