#pragma once
// The node class of editor-made particle effects: the base of effect groups, layers and extended
// particle systems. It adds two things to the engine's node:
//
//   origin     the base position that a motion path's start is added to (z kept, never applied:
//              the engine's nodes are flat)
//   rootNode   the group node at the top of the node's effect tree (a group's own is itself), not
//              owned; events place what they spawn in the space of its parent
//   spawnGeneration
//              0 for a tree built for a caller; a group spawned by an event or a dying particle
//              of a tree of generation g, and every node of it, has g + 1 (the manager stops
//              spawning past cc::ParticleGroup::kMaxSpawnGeneration, so effects that spawn
//              themselves cannot grow without end)
//
//   cc::ParticleNode* node = cc::ParticleNode::create();
//   node->origin = {100, 50, 0};
//   node->rootNode = group;
//   manager->runPathToNode("wave", node);   // starts at origin + the path's start offset
//
// Created by the engine's two-phase factory (cc::CreateT); reference counted like every node.
#include "engine/base/Math.h"
#include "engine/core/Node.h"
#include "qelCore/base/CreateT.h"

namespace cc {

class ParticleNode : public CreateT<ParticleNode, engine::Node> {
public:
    engine::Vec3 origin;
    ParticleNode* rootNode = nullptr;
    int spawnGeneration = 0;

protected:
    ~ParticleNode() override;
};

}  // namespace cc
