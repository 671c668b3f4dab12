#pragma once
// The stand-alone share scene: the tile share screen "share" (ShareMainForm) as the scene's main
// form, for a caller outside the game that shows a finished picture's score and drawing time.
// Nothing in the game creates it; its caller makes it the running scene.
//
//   ShareScene* scene = ShareScene::createScene();
//   engine::Director::getInstance()->replaceScene(scene);
//   scene->startCreateViewInShareScene(120, 125.9f, picture, saveName, "");
//
// Forms: "share" and the three pop-ups the screen opens ("videopop", "videosave",
// "watchvideo"), from formRegistry(), so that each pop-up is found as its class.
//
// Engine thread only.
#include <string>

#include "engine/core/Scene.h"
#include "qelCore/base/CreateT.h"

namespace qel {
class FormRegistry;
}

class ShareScene : public cc::CreateT<ShareScene, engine::Scene> {
public:
    // A new scene, initialised and handed to deferred release; null when it cannot be made.
    static ShareScene* createScene() { return create(); }
    bool init() override;

    // The framework's start-up without the language texts, this scene's forms, and "share" made
    // the current main form.
    void firstInitUIInShareScene();
    // Starts the UI and fills the share screen for the picture saved as `saveName` (`picture`
    // and `text` are not used).
    void startCreateViewInShareScene(int score, float drawTime, const std::string& picture,
                                     const std::string& saveName, const std::string& text);

    // The forms the share scene opens by name.
    static qel::FormRegistry& formRegistry();

    ShareScene() = default;

protected:
    ~ShareScene() override;
};
