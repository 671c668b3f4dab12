#pragma once
// The extended particle system: one emitter of an editor-made particle effect, bound to its
// parameter set (cc::ExtendParticleData) by name path.
//
// So far the class holds the process-wide switches that the effect data reads and writes:
//
//   ParticleDebugShowOpacity   opacity of the debug squares that effect groups and layers show
//                              (0: none); 50 until an effect file is read, 0 from then on
//
// Engine thread only.
#include "qelCore/component/editorData/ParticleNode.h"

class ParticleSystemExtend : public cc::ParticleNode {
public:
    static int ParticleDebugShowOpacity;
};
