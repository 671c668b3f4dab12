#pragma once
// The paper-texture panel of the colouring HUD (qel::MainForm, defined in TexturePanel.cpp).
//
// The texture button "or34" toggles the panel: stamped on first use from layout "game", control
// "or29", its list "or30" pools 6 rows over the nine textures of qel::TexManager. Opening puts the
// panel over the palette panel "or4" and slides it up by its height in 0.2 s, with the open mark
// "or36" on the texture button; closing slides it down and hides it (so that a closed panel
// takes no touch meant for the palette), with "or36" far off screen. While the tutorial waits
// for the texture button, the slide's end moves it on.
//
// A row (control "or31", tag = item index) shows the texture's preview at 82 x 82, its selection
// mark "or32" when it is the current texture, and its badge "or33" for a locked (video) or a
// gold-priced texture. A tap on a free texture makes it current at once ("_tex_"); a locked one
// opens the pop-up "ask_gift" (label "or7" "AD", animation box "or6" playing "AD", unlock button
// "or3", close button "or2"). The unlock asks for a rewarded video ("No reward ads" when none is
// ready); the reward unlocks the texture for good and makes it current. The reward finds its item
// by its index in the texture list at the time it arrives, and does nothing once the HUD is gone.
//
// Engine thread only.

#include "tile/TextureRows.h"

namespace qel {

// Rows the panel's list keeps (the rows themselves: tile/TextureRows.h).
inline constexpr int kTexturePanelRows = 6;
inline constexpr float kTexturePanelSlideSeconds = 0.2f;
// Where the open mark waits while the panel is closed.
inline constexpr float kTextureMarkAway = 100000.0f;

}  // namespace qel
