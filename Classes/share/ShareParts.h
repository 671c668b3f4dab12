#pragma once
// Names and small steps shared by the sources of the share screens and their pop-ups: the form
// names, the refresh events through which the pop-ups answer the screens, the texts' font, and
// the steps on the screens' controls. Not for use outside Classes/share.
#include <string>

#include "engine/base/Math.h"
#include "shell/ControlSteps.h"
#include "shell/FindTools.h"

namespace engine {
class Label;
}
namespace cc {
class UIBase;
}

namespace qel::share {

// Form and layout names (each form has the layout of its own name).
constexpr const char* kShareForm = "share";
constexpr const char* kVideoPopUp = "videopop";
constexpr const char* kSavePopUp = "videosave";
constexpr const char* kWatchPopUp = "watchvideo";

// Refresh events, fired by the pop-ups and registered by the share screens.
constexpr const char* kDoubleGoldEvent = "shareVideoCallBack";          // the double-gold video was watched
constexpr const char* kSaveVideoEvent = "tapSaveVideoSaveBtnBlock";     // "save the video" chosen
constexpr const char* kSavePictureEvent = "tapSaveImgSaveBtnBlock";     // "save the picture" chosen
constexpr const char* kWatermarkEvent = "showWatchVideoBlock";          // the watermark video was watched

constexpr const char* kTextFont = "fonts/Magettas DEMO.otf";

// The localized text of an id, with empty replacement texts.
std::string text(fsTxtEnum id);

// A black TTF text of the share font, laid out in `dimensions` and centred horizontally, added
// at the middle of `holder` under the tag kAddedTextTag in place of one added there before.
// Nothing when the holder is missing or the font does not load.
constexpr int kAddedTextTag = 3105;
void putText(cc::UIBase* holder, const std::string& content, float fontSize, bool alignTop);

// The control `name` of the layout `layout` below `parent`; null when either is missing.
cc::UIBase* control(const cc::UIBase* parent, const char* layout, const char* name);

// Shows or hides a control, shows a text on a label control (shell/ControlSteps.h).
using qel::setLabel;
using qel::setShown;

// The form is on the pop-up stack now (not closed yet).
bool isOpenPopUp(const cc::UIBase* form);

// Twice the gold, kept within the int range (stored values are outside input).
int doubled(int gold);

}  // namespace qel::share
