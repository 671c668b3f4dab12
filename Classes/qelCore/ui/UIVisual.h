#pragma once
// How controls show images and texts: one place that turns layout data into engine nodes.
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/nodes/Sprite.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace cc::visual {

// The texture of an image asset, read through the framework's asset reader (so protected files
// open too) and kept in the engine's texture cache under the file's usual key. Null when the
// image is missing or does not decode.
engine::Texture2D* loadTexture(const std::string& image);

// A sprite of the image, centred on its anchor. With a size above 0 x 0 the image is stretched to
// it; otherwise the sprite has the image's own size. An empty or missing image gives a sprite
// without a texture (drawing nothing) of the given size.
engine::Sprite* createImageNode(const std::string& image, engine::Size size);
// Shows another image in such a sprite, keeping the sprite's size (or taking the image's own
// size when keepSize is false). False when the image does not load; the sprite keeps its old one.
bool setImage(engine::Node* node, const std::string& image, bool keepSize = true);

enum class TextKind { TrueType, BitmapFont };

struct TextStyle {
    TextKind kind = TextKind::TrueType;
    std::string font;
    float fontSize = 24;     // TrueType points
    float bmFontSize = 0;    // bitmap fonts: 0 keeps the font's own size
    engine::Size dimensions; // TrueType: the box the text is laid out in (0: free)
    int hAlign = 1;          // 0 left, 1 center, 2 right
    int vAlign = 1;          // 0 top, 1 center, 2 bottom
    engine::Color4B color{255, 255, 255, 255};
};

// A label of the text in that font; null when the font does not load.
engine::Label* createLabel(const std::string& text, const TextStyle& style);

}  // namespace cc::visual
