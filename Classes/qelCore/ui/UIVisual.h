#pragma once
// How controls show images: one place, so controls do not depend on how the engine draws them.
#include <string>

#include "engine/base/Math.h"

namespace engine {
class Node;
}

namespace cc::visual {

// A node showing an image file, sized to the image (or to `size` when the image has no size of
// its own to offer). An empty name gives an empty node of that size.
engine::Node* createImageNode(const std::string& image, engine::Size size);
// Shows another image in a node made by createImageNode; false when it cannot.
bool setImage(engine::Node* node, const std::string& image);

}  // namespace cc::visual
