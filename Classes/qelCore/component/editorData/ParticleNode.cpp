/*
 * Holds the out-of-line destructor of the effect nodes' common base class.
 */
#include "qelCore/component/editorData/ParticleNode.h"

namespace cc {

ParticleNode::~ParticleNode() = default;

}  // namespace cc
