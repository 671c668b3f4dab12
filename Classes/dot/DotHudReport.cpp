/*
 * Reads the state of the dot HUD into a plain struct, prints that struct as text, and finds where
 * its controls lie on the frame so that a host can tap them. Each function looks the form up
 * afresh and keeps no pointer to it between calls. Reporting changes nothing, whereas the swatch
 * and texture row lookups scroll their list before they measure. The position functions share one
 * test: the control and its ancestors must be visible and its centre must lie on the frame.
 */
#include "dot/DotHudReport.h"

#include <cstdio>

#include "dot/DotForm.h"
#include "dot/GameDotScene.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UIListView.h"
#include "shell/ControlSteps.h"
#include "tile/TexManager.h"

namespace qel {
namespace {

DotForm* hud() { return cc::UIManager::getInstance()->getFormByName<DotForm*>(DotForm::kLayout, 0); }

// A node is on screen only if its whole chain of parents is visible, so a control of the hidden
// HUD counts as hidden though its own flag is still set.
bool shownNow(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// The position is written before the frame test, so a caller may use it only when the result is
// true. The far edges are excluded: on a frame 1080 wide, x = 1079 passes and x = 1080 does not.
bool framePositionOf(const cc::UIBase* control, engine::Vec2& at) {
    if (!shownNow(control) || !controlFrameCentre(control, &at)) return false;
    const engine::Size frame = engine::Director::getInstance()->getOpenGLView()->getFrameSize();
    return at.x >= 0 && at.y >= 0 && at.x < frame.width && at.y < frame.height;
}

const engine::Vec2 kMiddle(0.5f, 0.5f);

}  // namespace

DotHudReport reportDotHud() {
    DotHudReport report;
    DotForm* form = hud();
    TexManager* textures = TexManager::getInstance();
    // Taken from the texture manager before the form is looked at, so both names are filled in
    // even when there is no HUD and the other fields keep their defaults.
    report.texture = textures->current;
    report.dotTexture = textures->getDotTexture();
    if (!form) return report;
    report.present = true;
    report.shown = form->isVisible();
    report.swatches = int(form->colours().size());
    if (cc::UIListView* list = form->paletteList()) report.paletteRows = list->getItemCount();
    report.ringColour = form->selectedColourButton ? form->selectedColourButton->getTag() : -1;
    report.eraserMark = form->isEraserShown();
    report.textures = int(DotForm::dotTextureItems.size());
    for (const TexItem& item : DotForm::dotTextureItems) report.lockedTextures += item.adLocked ? 1 : 0;
    report.markedTexture = form->selectedTextureRow ? form->selectedTextureRow->getTag() : -1;
    if (const cc::UIBase* panel = form->control_("or7")) report.panelY = panel->getPositionY();
    // Looked up below the form only. While the share screen holds the picture's container, the
    // search finds nothing and this is false.
    report.pictureInHud = form->control_(GameDotScene::kHolderControl) != nullptr;
    report.leaving = form->isLeaving();
    return report;
}

std::string formatDotHudReport(const DotHudReport& r) {
    char panel[32];
    // One decimal, whatever the value: 96 is printed as "96.0".
    std::snprintf(panel, sizeof panel, "%.1f", double(r.panelY));
    std::string out;
    auto line = [&out](const char* key, const std::string& value) { out += std::string(key) + "=" + value + "\n"; };
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    line("present", flag(r.present));
    line("shown", flag(r.shown));
    line("swatches", std::to_string(r.swatches));
    line("paletteRows", std::to_string(r.paletteRows));
    line("ringColour", std::to_string(r.ringColour));
    line("eraserMark", flag(r.eraserMark));
    line("texture", r.texture);
    line("dotTexture", r.dotTexture);
    line("textures", std::to_string(r.textures));
    line("lockedTextures", std::to_string(r.lockedTextures));
    line("markedTexture", std::to_string(r.markedTexture));
    line("panelY", panel);
    line("pictureInHud", flag(r.pictureInHud));
    line("leaving", flag(r.leaving));
    return out;
}

bool dotControlFramePosition(const std::string& form, const std::string& name, engine::Vec2& at) {
    // The HUD is a current form and the others are pop-ups, which the manager finds by different
    // calls; the form's name then also serves as the layout name in the search.
    const cc::UIBase* root = form == DotForm::kLayout ? hud() : cc::UIManager::getInstance()->getPopUpForm(form);
    return root && framePositionOf(root->findChildByName(form, name), at);
}

bool dotSwatchFramePosition(int colour, engine::Vec2& at) {
    DotForm* form = hud();
    cc::UIListView* list = form ? form->paletteList() : nullptr;
    if (!list || colour < 0 || colour >= int(form->colours().size())) return false;
    // Rows hold two colours, as createColorBlocks lays them out: colour 7 is in row 7 / 2 = 3, and
    // being odd it is the right swatch.
    list->scrollToItem(colour / 2, 0, kMiddle, kMiddle);
    cc::UIBase* row = list->getItem(colour / 2);
    return row && framePositionOf(row->findChildByName(DotForm::kLayout, colour % 2 == 0 ? "or9" : "or12"), at);
}

bool dotTextureRowFramePosition(int index, engine::Vec2& at) {
    DotForm* form = hud();
    cc::UIListView* list = form ? form->textureList() : nullptr;
    if (!list) return false;
    // The rows are pooled, so an item has a row only while the list shows it. The scroll must come
    // before the lookup by index.
    list->scrollToItem(index, 0, kMiddle, kMiddle);
    return framePositionOf(list->getItemByIndexInPoolMode(index), at);
}

}  // namespace qel
