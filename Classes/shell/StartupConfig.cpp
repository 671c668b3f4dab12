#include "shell/StartupConfig.h"

#include "engine/core/Director.h"

void StartupConfig::init(const engine::Size& designSize) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return;
    view->setDesignResolutionSize(designSize.width, designSize.height, policyForFrame(view->getFrameSize()));
}

engine::ResolutionPolicy StartupConfig::policyForFrame(const engine::Size& frame) {
    // w / h > 0.6 compared as 5w > 3h: exact for pixel sizes, so a frame of exactly 0.6 (720 x
    // 1200) is not pushed over by the rounding of 0.6, and a zero height divides nothing.
    return frame.width * 5.0f > frame.height * 3.0f ? engine::ResolutionPolicy::FixedHeight
                                                    : engine::ResolutionPolicy::FixedWidth;
}
