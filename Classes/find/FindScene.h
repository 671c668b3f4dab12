#pragma once
// The find mission's scene: a timed game over nine pictures, three of them targets. It is
// created only by the mission's entry (FindExternInterface::enterLumenViewInit, through the
// opener that the game's install call sets to FindScene::openMission); every entry builds a new
// scene with a new form, and the mission's state lives in the settings store.
//
//   FindScene* scene = FindScene::createScene();
//   engine::Director::getInstance()->replaceScene(scene);
//   scene->startCreateView(folder, pictures, targets, finished, pictureKey, texts, hours, skipIntro);
//
// Forms: "findscene" (FindForm, the main form), "find_tapgo" (FindPageForm) and "findfinish"
// (FindFinishForm), from formRegistry().
//
// Engine thread only.
#include <string>
#include <vector>

#include "engine/core/Scene.h"

struct FindSceneEntry;
namespace qel {
class FormRegistry;
}

class FindScene : public engine::Scene {
public:
    // A new scene, initialised and handed to deferred release; null when it cannot initialise.
    static FindScene* createScene();
    bool init() override;

    // Stores the mission length, starts the UI and builds the form's view for the entry.
    void startCreateView(const std::string& folder, const std::vector<std::string>& pictures,
                         const std::vector<std::string>& targets, bool finished, const std::string& pictureKey,
                         const std::vector<std::string>& missionTexts, const std::string& hours, bool skipIntro);
    // The scene bootstrap without the language texts, the mission's forms, and "findscene" made
    // the current main form.
    void firstInitUI();

    // The forms the find scene opens by name.
    static qel::FormRegistry& formRegistry();

    // The mission's entry: a new find scene in place of the running one, its view built for the
    // entry. False when the scene cannot be created.
    static bool openMission(const FindSceneEntry& entry);

    FindScene() = default;

protected:
    ~FindScene() override;
};
