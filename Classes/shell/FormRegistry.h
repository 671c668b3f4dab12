#pragma once
// The forms a scene can open by name. Each scene keeps one registry: its own forms go in when the
// registry is first asked for, and the forms of other parts of the game (share screens,
// leaderboard forms, ...) are added by the game's install call (shell/GameInstall.h), so a scene's
// folder never includes the folders of the screens shown over it.
//
//     qel::FormRegistry& forms = GameMainScene::formRegistry();
//     forms.add("share", &qel::createFormOf<ShareMainForm>);   // from the install call
//     forms.registerWith(cc::UIManager::getInstance());         // when the scene starts its UI
//
// Rules: adding a name that is already there replaces its creator (installing twice is harmless);
// entries keep the order of their first addition. Engine thread only.
#include <string>
#include <utility>
#include <vector>

#include "qelCore/ui/UICustomBase.h"

namespace cc {
class UIBase;
class UIManager;
}  // namespace cc

namespace qel {

// Builds a form from the framework's creator parameters; null when its initialisation fails.
using FormCreator = cc::UIBase* (*)(cc::CustomControlCreateFuncParameters&& params);

// The creator of a form class with a static create(params).
template <class Form>
cc::UIBase* createFormOf(cc::CustomControlCreateFuncParameters&& params) {
    return Form::create(std::move(params));
}

class FormRegistry {
public:
    struct Entry {
        std::string name;
        FormCreator create = nullptr;
    };

    // Adds a form under its name, or replaces the creator of the one already there.
    void add(const std::string& name, FormCreator create);
    // The creator registered under the name, or null.
    FormCreator find(const std::string& name) const;
    const std::vector<Entry>& entries() const { return entries_; }
    // Registers every form with the UI manager, each under its own form name.
    void registerWith(cc::UIManager* ui) const;

private:
    std::vector<Entry> entries_;
};

}  // namespace qel
