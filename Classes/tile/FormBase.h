#pragma once
// The game's intermediate form class: every game form with a class of its own (the colouring HUD,
// the dot HUD, the leaderboard form) derives from it through cc::CreateSimpleT, so code that
// handles "a game form" has one type to name. It adds nothing to the framework's custom base.
#include "qelCore/base/CreateT.h"
#include "qelCore/ui/UICustomBase.h"

namespace qel {

class FormBase : public cc::CreateSimpleT<FormBase, cc::UICustomBase> {
public:
    using cc::CreateSimpleT<FormBase, cc::UICustomBase>::CreateSimpleT;

protected:
    ~FormBase() override = default;
};

}  // namespace qel
