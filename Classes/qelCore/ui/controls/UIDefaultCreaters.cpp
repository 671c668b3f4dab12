// The 23 default control creators, registered for type ids 0 to 22.
#include "qelCore/scene/SceneBootstrap.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UIAniBox.h"
#include "qelCore/ui/controls/UIBGSprite.h"
#include "qelCore/ui/controls/UIButton.h"
#include "qelCore/ui/controls/UICheckBox.h"
#include "qelCore/ui/controls/UICheckBoxGroup.h"
#include "qelCore/ui/controls/UIClipBox.h"
#include "qelCore/ui/controls/UIEditBox.h"
#include "qelCore/ui/controls/UIFlowLayoutPanel.h"
#include "qelCore/ui/controls/UIJoyStick.h"
#include "qelCore/ui/controls/UIJoyStickWithFourButton.h"
#include "qelCore/ui/controls/UILabelFNT.h"
#include "qelCore/ui/controls/UILabelTTF.h"
#include "qelCore/ui/controls/UIListView.h"
#include "qelCore/ui/controls/UIMultiLayerCheckBoxGroup.h"
#include "qelCore/ui/controls/UIParticleBox.h"
#include "qelCore/ui/controls/UIProgressBar.h"
#include "qelCore/ui/controls/UIRelativeBox.h"
#include "qelCore/ui/controls/UIRichTextSimple.h"
#include "qelCore/ui/controls/UIScale9SpriteBox.h"
#include "qelCore/ui/controls/UIShrinkGroup.h"
#include "qelCore/ui/controls/UISkillButton.h"
#include "qelCore/ui/controls/UISlider.h"
#include "qelCore/ui/controls/UIVideoPlayBox.h"

namespace cc {
namespace {

// Create the control from (layout name, control name, data), run its initialisation, and hand it
// to deferred release; null when the initialisation fails.
template <class T>
UIBase* createDefault(const std::string& layoutName, const std::string& controlName, const UISourceControlDataPtr& data) {
    // T needs a constructor that takes these three arguments and must convert to UIBase*,
    // otherwise its entry in the table below does not compile.
    T* control = new T(layoutName, controlName, data);
    // init runs while the arguments are evaluated, so its result is known before autoreleaseIf
    // starts. A caller that wants to keep the control must retain it or add it to a parent before
    // the deferred release takes place.
    return engine::autoreleaseIf(control, control->init());
}

}  // namespace

void registerUIDefaultCreater() {
    UIManager* ui = UIManager::getInstance();
    // The position in this array is the type id; the numbers at the line ends are only notes. A
    // creator inserted in the middle would shift all later ones, and layouts that use those ids
    // would then get the wrong control. Each entry is a separate instance of the template, which
    // lets the manager create different classes through one function type.
    const UIManager::DefaultCreateFunc creators[] = {
        createDefault<UIAniBox>,              // 0
        createDefault<UIButton>,              // 1
        createDefault<UILabelTTF>,            // 2
        createDefault<UILabelFNT>,            // 3
        createDefault<UIProgressBar>,         // 4
        createDefault<UICheckBox>,            // 5
        createDefault<UICheckBoxGroup>,       // 6
        createDefault<UIMultiLayerCheckBoxGroup>,  // 7
        createDefault<UIListView>,            // 8
        createDefault<UISkillButton>,         // 9
        createDefault<UIJoyStick>,            // 10
        createDefault<UISlider>,              // 11
        createDefault<UIRichTextSimple>,      // 12
        createDefault<UIEditBox>,             // 13
        createDefault<UIJoyStickWithFourButton>,  // 14
        createDefault<UIFlowLayoutPanel>,     // 15
        createDefault<UIShrinkGroup>,         // 16
        createDefault<UIParticleBox>,         // 17
        createDefault<UIScale9SpriteBox>,     // 18
        createDefault<UIVideoPlayBox>,        // 19
        createDefault<UIClipBox>,             // 20
        createDefault<UIRelativeBox>,         // 21
        createDefault<UIBGSprite>,            // 22
    };
    // The bound is written out and not taken from the array. A creator appended above stays
    // unregistered until the bound grows with it, and a bound larger than the array would read
    // past its end.
    for (int id = 0; id < 23; ++id) ui->registerUIControlCreateFunc(id, creators[id]);
}

}  // namespace cc
