#pragma once
// The find mission's two pop-ups. Each is a plain form of its layout: FindForm fills their
// controls when it opens them.
//
//   "find_tapgo" (FindPageForm), the start after the shuffle:
//       or4 start button, or6 to or8 target thumbnails, tb3 mission text
//   "findfinish" (FindFinishForm), the result of a finished picture or of a time-out:
//       or18 result text; or3, or19, or20, or21 decorations hidden by outcome; or4 the finished
//       picture's thumbnail; or5 to or7 target thumbnails, or8 to or10 their found marks,
//       or15 to or17 their open marks; or13 confirm button with its bitmap-font label or14
#include "qelCore/base/CreateT.h"
#include "qelCore/ui/UICustomBase.h"

class FindPageForm : public cc::CreateSimpleT<FindPageForm, cc::UICustomBase> {
public:
    explicit FindPageForm(cc::CustomControlCreateFuncParameters&& params) { initWith(params); }

protected:
    ~FindPageForm() override;
};

class FindFinishForm : public cc::CreateSimpleT<FindFinishForm, cc::UICustomBase> {
public:
    explicit FindFinishForm(cc::CustomControlCreateFuncParameters&& params) { initWith(params); }

protected:
    ~FindFinishForm() override;
};
