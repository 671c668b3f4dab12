#pragma once
// The framework's global configuration, filled by the application at launch.
#include <cstdint>
#include <string>

#include "engine/base/Math.h"
#include "qelCore/base/SingletonT.h"

namespace cc {

class GlobleConfig : public SingletonT<GlobleConfig> {
public:
    float animationFrameRate = 60.0f;
    float logicFrameRate = 60.0f;
    engine::Size designSize{854, 480};
    engine::Vec2 designCenter{427, 240};
    engine::Size referenceScreenSize{1125, 2436};
    std::string vfsPathFormat = "vfs/%s";
    std::string actorPathFormat = "ANIMATION/%s.actor";
    std::string spinePathFormat = "ANIMATION/%s.sp";
    std::string scenePathFormat = "Scene/%s.sc";
    std::string effectJsonPathFormat = "EFFECT/%s.json";
    std::string effectAtlasPathFormat = "EFFECT/%s.atlas";
    std::string effectAtlasTestPathFormat = "EFFECT/%s.atlasTest";
    float uiScale = 1.0f;
    bool debugDraw = false;
    int debugLevel = 0;
    bool editorMode = false;
    intptr_t userValue = 0;
    int reserved = 0;

    // The host's SDK bridge class path, asked for the screen notch. Empty: the framework assumes
    // no notch unless the application installs its own query (UIScreen::setNotchQuery).
    std::string sdkBridgeClass;

    // A path template filled with a name ("vfs/%s" + "a.png" -> "vfs/a.png").
    static std::string format(const std::string& pathFormat, const std::string& name);

private:
    friend class SingletonT<GlobleConfig>;
    GlobleConfig() = default;
};

}  // namespace cc
