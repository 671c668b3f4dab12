#pragma once
// What a host without the phone's screens reads of the dot HUD (the desktop host's report and its
// headless visit, the JVM tests), and where the HUD's controls are on the screen, so that it can
// tap them as a finger would.
//
//   qel::DotHudReport hud = qel::reportDotHud();
//   engine::Vec2 at;
//   if (qel::dotSwatchFramePosition(7, at)) ... tap at ...
//
// Positions are frame pixels with the origin at the top left, as the host reports touches; the
// swatch and texture lookups scroll their list so that the item is in view first.
//
// Engine thread only.
#include <string>

#include "engine/base/Math.h"

namespace qel {

struct DotHudReport {
    bool present = false;       // the dot HUD is the current form
    bool shown = false;         // ... and visible (hidden while the share screen is up)
    int swatches = 0;           // colours in the palette list
    int paletteRows = 0;
    int ringColour = -1;        // the colour of the swatch that holds the ring, or -1
    bool eraserMark = false;    // the eraser's mark is shown
    std::string texture;        // the current paper texture (qel::TexManager)
    std::string dotTexture;     // what the dots draw with
    int textures = 0;           // rows of the texture list
    int lockedTextures = 0;
    int markedTexture = -1;     // the item whose row shows the selection mark, or -1
    float panelY = 0;           // the bottom panel's y (96 higher while the host shows a banner)
    bool pictureInHud = false;  // the picture is in the HUD's "or13" (not moved to the share screen)
    bool leaving = false;       // a back or share capture is pending
};

DotHudReport reportDotHud();

// "key=value" lines of the report, in the field order above (present, shown, swatches, ...).
std::string formatDotHudReport(const DotHudReport& report);

// The middle of a control of the HUD (form "dot") or of an open pop-up (any other form name);
// false when it is missing, hidden or off the frame.
bool dotControlFramePosition(const std::string& form, const std::string& name, engine::Vec2& at);
// The swatch of a colour and the texture row of a catalogue index, scrolled into view.
bool dotSwatchFramePosition(int colour, engine::Vec2& at);
bool dotTextureRowFramePosition(int index, engine::Vec2& at);

}  // namespace qel
