#pragma once
// The game's intermediate form class: every game form with a class of its own (the colouring HUD,
// the dot HUD, the leaderboard form) derives from it through cc::CreateSimpleT, so code that
// handles "a game form" has one type to name. It adds nothing to the framework's custom base.
#include <vector>

#include "qelCore/base/CreateT.h"
#include "qelCore/data/EditorDataManager.h"
#include "qelCore/ui/UICustomBase.h"

namespace qel {

class FormBase : public cc::CreateSimpleT<FormBase, cc::UICustomBase> {
public:
    using cc::CreateSimpleT<FormBase, cc::UICustomBase>::CreateSimpleT;

    // The animation action id that the editor data names in field `field` (table 0, element 0,
    // the field's second entry); 0 when the data has none.
    static int editorAction(int field) {
        const std::vector<int> cell = cc::EditorDataManager::getInstance()->getVector<int>(0, 0, field);
        return cell.size() > 1 ? cell[1] : 0;
    }

protected:
    ~FormBase() override = default;
};

}  // namespace qel
