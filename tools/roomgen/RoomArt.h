#pragma once
// The images of the sample rooms' variants, drawn from code.
//
// Each variant has a "tex" image (the object, with transparent areas around and inside it); its
// "selector" image (a highlight of the same size: the object's silhouette, grown by a few pixels,
// light and translucent inside with a bright rim) and its preview (the object fitted on a
// square card) are made from the "tex" image. Some variants add a "shadow" image, a plain layer
// drawn below the object.
#include "engine/render/Image.h"

namespace roomart {

// The selector of an object image: where the object is, and kGrow pixels around it.
constexpr int kGrow = 6;
engine::Image selectorOf(const engine::Image& tex);
// A size x size card with the image fitted inside it.
engine::Image previewOf(const engine::Image& tex, int size = 128);
// The soft shadow of an object image: its silhouette in translucent black.
engine::Image shadowOf(const engine::Image& tex);

// The selector of a whole-screen image (the wall): a frame along its edges.
engine::Image frameSelector(int width, int height);

// The pop-up "room": its panel and the frame of a variant's row.
engine::Image popUpPanel();
engine::Image rowFrame();

engine::Image wallCream();
engine::Image wallMint();
engine::Image rugRound();
engine::Image rugStripe();
engine::Image sofaRed();
engine::Image sofaBlue();
engine::Image lampFloor();
engine::Image lampArc();
engine::Image lampTable();
engine::Image plantFern();
engine::Image plantCactus();
engine::Image frameSun();
engine::Image frameSea();

}  // namespace roomart
