#include "qelCore/ui/controls/UIParticleBox.h"

namespace cc {

bool UIParticleBox::init() {
    if (!UIBase::init()) return false;
    if (data_) {
        file_ = data_->props.getString("file", data_->image);
        if (data_->props.getBool("autoStart", true)) start();
    }
    return true;
}

}  // namespace cc
