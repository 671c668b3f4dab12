#pragma once
// The framework's global configuration: frame rates, the design size and centre the layouts are
// made for, the reference screen, and the file-name templates of the framework's data files.
//
// One instance, built on first use (cc::GlobleConfig::getInstance()); the application fills in
// the design size and centre when it launches. Engine thread only.
#include <cstdint>
#include <string>

#include "SingletonT.h"
#include "engine/base/Math.h"

namespace cc {

class GlobleConfig : public SingletonT<GlobleConfig> {
public:
    // Frames per second of the frame loop and of the framework's animations.
    float frameRate = 60.0f;
    float animationFrameRate = 60.0f;
    // The size the layouts are made for, and its centre; the application replaces both at launch.
    engine::Size designSize{854.0f, 480.0f};
    engine::Size designCenter{427.0f, 240.0f};
    // The tallest screen the layouts were checked on (pixels).
    engine::Size referenceScreenSize{1125.0f, 2436.0f};
    // File-name templates, each with one "%s" for the name.
    std::string vfsPathFormat = "vfs/%s";
    std::string actorPathFormat = "ANIMATION/%s.actor";
    std::string spritePathFormat = "ANIMATION/%s.sp";
    std::string scenePathFormat = "Scene/%s.sc";
    std::string effectJsonPathFormat = "EFFECT/%s.json";
    std::string effectAtlasPathFormat = "EFFECT/%s.atlas";
    std::string effectAtlasTestPathFormat = "EFFECT/%s.atlasTest";
    float uiScale = 1.0f;
    // Reserved for the framework's own use; zero until something sets them.
    bool reservedFlag = false;
    int reservedInt = 0;
    bool reservedFlag2 = false;
    std::uintptr_t reservedHandle = 0;
    int reservedInt2 = 0;

private:
    friend class SingletonT<GlobleConfig>;
    GlobleConfig() = default;
};

}  // namespace cc
