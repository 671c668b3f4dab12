#pragma once
// The scene base of the framework's scenes (derive through CreateT):
//
//   class GameScene : public cc::CreateT<GameScene, cc::BaseScene> { bool init() override; };
//
// init() clears the UI manager's registries of forms, current forms and refresh events, so the
// scene starts its UI from nothing.
#include "engine/core/Scene.h"

namespace cc {

class BaseScene : public engine::Scene {
public:
    BaseScene() = default;
    bool init() override;
    void onEnter() override;
    void onExit() override;

protected:
    ~BaseScene() override = default;
};

}  // namespace cc
