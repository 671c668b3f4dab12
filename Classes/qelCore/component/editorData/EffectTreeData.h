#pragma once
// The tree of an editor-made particle effect: a group holds layers, a layer holds emitters, an
// emitter may hold nested emitters to any depth. The records say which nodes to build; how each
// emitter emits is its parameter set (cc::ExtendParticleData), found by the emitter's name path.
//
// Name paths join the names of group, layer, emitter and nested emitters with single
// backslashes: layer l1 of group g1 is "g1\l1", its emitter e1 "g1\l1\e1", e1's child e2
// "g1\l1\e1\e2". The reader composes them; they are not in the file.
//
//   std::vector<std::string> parts = {"g1", "l1", "e1", "e2"};
//   const cc::ParticleEmitterEditorData* e2 = manager->getParticleEmitterEditorData(parts);
//   // parts is now empty: each matched name is removed on the way down
//
// Path steps. Each record has the two steps of a walk down the tree, taking the names that remain
// below it (the manager takes the group's name off first):
// - getParticleEmitterEditorData(parts): a group and a layer pass the walk on to the named child
//   (null when the rest is empty or names nothing); an emitter answers itself when the rest is
//   empty, else passes it to the named child. Only emitter records are ever returned; each name
//   matched on the way is removed from the front of `parts`.
// - DeleteParticleEditorDataByPath(parts): one name left erases that child; more descend into the
//   named child; a missing name ends the walk without change.
//
// Records are plain values owned by the map that holds them (maps by name, byte-wise order);
// nodes built from them keep no pointer into them.
//
// Node builders (EffectTreeBuilder.cpp; ParticleGroup.h has the tree they make). Each returns a
// new autoreleased node, not yet in a scene, built through the process-wide effect data manager
// (motion paths, parameter sets):
// - ParticleGroupEditorData::createParticleGroup(): the group at the record's position and z, its
//   path running, one layer per layer record in name order with the group's counters and
//   callbacks. createParticleGroup(position): at that position, counting only alive layers.
// - ParticleLayerEditorData::createParticleLayer(groupName, group): the layer and one system per
//   emitter record in name order, each with its nested emitters and the layer's callbacks.
// - ParticleEmitterEditorData::createParticleEmitter(nested, group, top): with top, the bound
//   quad-rendered system of the record; with or without, the name paths (and z) of the records
//   nested below go into `nested`. Without top the result is null.
#include <map>
#include <string>
#include <vector>

#include "engine/base/Math.h"

class ParticleSystemExtend;

namespace cc {

class ParticleGroup;
class ParticleLayer;

struct ParticleEmitterEditorData {
    std::string name;
    std::string namePath;   // parent's name path + "\" + name
    std::string pathName;   // motion path of the emitter node
    int zOrder = 0;
    engine::Vec2 position;
    std::map<std::string, ParticleEmitterEditorData> children;  // nested emitters

    ParticleSystemExtend* createParticleEmitter(std::map<std::string, int>& nested, ParticleGroup* group,
                                                bool top) const;
    const ParticleEmitterEditorData* getParticleEmitterEditorData(std::vector<std::string>& parts) const;
    void DeleteParticleEditorDataByPath(std::vector<std::string>& parts);
};

struct ParticleLayerEditorData {
    std::string name;
    std::string namePath;   // group name + "\" + layer name
    std::string pathName;
    engine::Vec2 position;
    int zOrder = 0;
    std::map<std::string, ParticleEmitterEditorData> emitters;

    ParticleLayer* createParticleLayer(const std::string& groupName, ParticleGroup* group) const;
    const ParticleEmitterEditorData* getParticleEmitterEditorData(std::vector<std::string>& parts) const;
    void DeleteParticleEditorDataByPath(std::vector<std::string>& parts);
};

struct ParticleGroupEditorData {
    std::string name;
    std::string pathName;   // motion path of the group node
    engine::Vec2 position;
    int zOrder = 0;
    std::map<std::string, ParticleLayerEditorData> layers;

    ParticleGroup* createParticleGroup() const;
    ParticleGroup* createParticleGroup(const engine::Vec2& position) const;
    const ParticleEmitterEditorData* getParticleEmitterEditorData(std::vector<std::string>& parts) const;
    void DeleteParticleEditorDataByPath(std::vector<std::string>& parts);
};

}  // namespace cc
