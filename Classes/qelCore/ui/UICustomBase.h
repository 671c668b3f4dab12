#pragma once
// The base of the game's forms and custom controls.
//
// A game form class derives from UICustomBase through CreateSimpleT, and its constructor calls
// initWith with the creator parameters before it wires its controls:
//
//   class MyForm : public cc::CreateSimpleT<MyForm, cc::UICustomBase> {
//   public:
//       explicit MyForm(cc::CustomControlCreateFuncParameters&& p) { initWith(p); ... }
//   };
//
// initWith builds the layout's controls under the form. A form's root fills the visible screen,
// and its top-level controls are aligned to the screen's edges.
#include <string>

#include "qelCore/ui/UIBase.h"

namespace cc {

struct CustomControlCreateFuncParameters {
    std::string layoutName;
    std::string controlName;
    UISourceControlDataPtr data;
    bool withChildren = true;
    // Set when the control is a form's root.
    bool isForm = false;
    std::string formName;
    bool modal = false;
    int inAction = -1;
    int outAction = -1;
};

class UICustomBase : public UIBase {
public:
    UICustomBase() = default;

    // Takes the names and data, applies the common layout data and builds the children. Returns
    // false when there is no data.
    bool initWith(const CustomControlCreateFuncParameters& params);
    bool init() override;

    bool isForm() const { return isForm_; }
    const std::string& getFormName() const { return formName_; }

    // A plain form or custom control of this class, for layouts without a class of their own.
    static UICustomBase* create(const CustomControlCreateFuncParameters& params);

protected:
    ~UICustomBase() override = default;

private:
    bool isForm_ = false;
    std::string formName_;
};

}  // namespace cc
