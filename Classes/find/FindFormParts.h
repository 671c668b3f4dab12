#pragma once
// Helpers shared by the sources of FindForm (the view, the intro and shuffle, the outcomes): the
// names, images and fonts of the mission's layouts and the small steps every part repeats.
// Not for use outside Classes/find.
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "shell/ControlSteps.h"

namespace engine {
class Label;
class Node;
}  // namespace engine
namespace cc {
class UIBase;
}

namespace qel::findmission {

constexpr const char* kMainForm = "findscene";
constexpr const char* kStartPopUp = "find_tapgo";
constexpr const char* kResultPopUp = "findfinish";

constexpr const char* kTextFont = "fonts/Magettas DEMO.otf";
constexpr const char* kPercentFont = "fonts/MagettasRegular.otf";
constexpr const char* kCardBack = "LumenUIImage/findSBack.png";
constexpr const char* kThumbStencil = "LumenUIImage/finds_whiteCircle.png";
constexpr const char* kThumbRing = "LumenUIImage/find_circle.png";
constexpr const char* kResultStencil = "LumenUIImage/findfinish_circelradius.png";
constexpr const char* kResultRing = "LumenUIImage/findfinish_stroke.png";

// Tag of what the mission adds to a holder control (thumbnails, card faces), so that a second
// view build replaces it instead of stacking another on top.
constexpr int kAddedTag = 4104;

// Names of a card's face node in its clip box: the card back, or the finished picture.
constexpr const char* kCardBackName = "find.back";
constexpr const char* kCardFaceName = "find.face";

// "or" followed by the number: the editor names of the layouts.
std::string orName(int number);

// The control `name` under `parent`'s own layout name; null when either is missing.
cc::UIBase* childControl(const cc::UIBase* parent, const std::string& name);

// Shows or hides a control, shows a text on a label control (shell/ControlSteps.h).
using qel::setLabel;
using qel::setShown;

// A TTF text of the mission's font, centred horizontally and top aligned, laid out in
// `dimensions` (none: one unbounded line); null when the font does not load.
engine::Label* missionText(const std::string& text, float fontSize, const engine::Color4B& colour,
                           const engine::Size& dimensions = engine::Size());

// Puts `node` at the centre of `holder` (anchor 0.5) with the tag kAddedTag, replacing what the
// mission added there before. Nothing when either is missing.
void putAtCentre(cc::UIBase* holder, engine::Node* node);

// A pop-up's text holder gets a black text of size 30 laid out in its size.
void setPopUpText(cc::UIBase* holder, const std::string& text);

}  // namespace qel::findmission
