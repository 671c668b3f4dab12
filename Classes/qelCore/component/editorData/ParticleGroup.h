#pragma once
// The node tree of a playing effect: a group (cc::ParticleGroup) over its layers
// (cc::ParticleLayer), each layer over one extended particle system per emitter record of its
// first level (the deeper emitter records become the systems' nested emitters). The effect data
// manager builds the tree from a group record (createParticleGroupByName; the builders are the
// records' createParticleGroup / createParticleLayer / createParticleEmitter, EffectTreeData.h).
//
//   cc::ParticleGroup* group = effects->createParticleGroupByName("burst");
//   group->stopCallback = [](cc::ParticleGroup* g) { /* every layer stopped */ };
//   group->finishCallback = [](cc::ParticleGroup* g) { /* every layer finished */ };
//   scene->addChild(group);          // plays; hidden when done, out of the scene a tick later
//
// Counting. A layer counts its systems, a group its layers, each three ways: built
// (emitterCount, layerCount), not yet stopped (running...) and not yet finished (alive...). A
// system calls its layer's stop callback when it finishes and, when its parameter set has
// autoRemoveOnFinish, its finish callback right after; the layer reports to the group when its
// last system did, the group calls its own callback when its last layer did - each exactly once.
// reset() restores the running counts, never the alive ones.
//
// A group without layers alive (doCheckAliveParticleLayerLogic): outside the manager's editor
// mode it calls finishCallback, hides itself at once and leaves its parent at the next tick; in
// editor mode it is only hidden, and removed only when it is a spawned group (tag 678).
// Spawned groups (events, dying particles) also leave once all their layers stopped, so groups
// whose systems never finish (no autoRemoveOnFinish) do not pile up. The removal is a closure on
// the engine-thread queue holding a weak reference to the group's lifetime token: a group that
// is gone by then is left alone.
//
// A group built at an explicit position counts only its alive layers: it never stops, its reset
// resets no layer and isEffectRunning() answers false.
//
// Running: engine::Node::isRunning() keeps the engine's meaning, "in the running scene", and is
// not overridden; whether the effect still runs (a layer built and one not yet stopped) is
// isEffectRunning().
//
// The maps hold plain pointers to children; every walk over them checks that the node is still a
// child before using it. Engine thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "qelCore/component/editorData/ParticleNode.h"

class ParticleSystemExtend;

namespace cc {

class ParticleLayer;

class ParticleGroup : public CreateT<ParticleGroup, ParticleNode> {
public:
    using Callback = std::function<void(ParticleGroup* group)>;

    // Node tag of every spawned group (events, dying particles).
    static constexpr int kSpawnedGroupTag = 678;
    // Spawned groups of a deeper generation are not built.
    static constexpr int kMaxSpawnGeneration = 8;
    // Spawned groups alive at once in the process; no more are built while this many exist.
    static constexpr int kMaxLiveSpawnedGroups = 256;

    explicit ParticleGroup(const std::string& name);

    int aliveLayerCount = 0;    // layers whose finish callback has not run
    int layerCount = 0;         // layers built
    int runningLayerCount = 0;  // layers whose stop callback has not run
    std::string pathName;       // motion path rerun by reset()
    Callback finishCallback;
    Callback stopCallback;
    std::unordered_map<std::string, ParticleLayer*> layers;  // children, not owned

    bool init() override;
    // Hides or shows the group; a hidden group that is shown again restarts (reset()).
    void setVisible(bool visible) override;
    // A layer was built and one has not stopped yet.
    bool isEffectRunning() const { return layerCount >= 1 && runningLayerCount > 0; }
    // The systems of the group's layers (the children of its children), in child order; their
    // nested emitters are not listed.
    std::vector<ParticleSystemExtend*> getLayerSystems() const;
    // The motion path again (pathName), every layer in `layers` restarted, the running count full.
    void reset();
    // What a group does once no layer is alive (see the header).
    void doCheckAliveParticleLayerLogic();
    // A layer's reports, installed by the builder: the finish counts aliveLayerCount down and
    // checks the group; the stop counts runningLayerCount down and calls stopCallback when the
    // last layer stopped (a spawned group then also leaves).
    void onLayerFinished();
    void onLayerStopped();

    // Marks a freshly built group as spawned in generation `generation`: tag 678, the generation
    // on every effect node of the tree, counted among the live spawned groups until destroyed.
    void markSpawned(int generation);
    static int liveSpawnedGroups() { return liveSpawned_; }
    // Spawned groups made in the process so far (the live ones and those already gone).
    static long long spawnedGroupsMade() { return spawnedMade_; }
    // The group's lifetime token, for closures that may outlive it.
    std::weak_ptr<void> lifetime() const { return lifetime_; }

protected:
    ~ParticleGroup() override;

private:
    void postRemoval();

    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    bool spawned_ = false;
    static int liveSpawned_;
    static long long spawnedMade_;
};

class ParticleLayer : public CreateSimpleT<ParticleLayer, ParticleNode> {
public:
    using Callback = std::function<void()>;

    ParticleLayer(const std::string& name, const std::string& groupName);

    Callback finishCallback;  // every system called its finish callback
    Callback stopCallback;    // every system called its stop callback
    std::string namePath;     // group name + "\" + layer name
    std::string pathName;     // motion path rerun by reset()
    std::map<std::string, ParticleSystemExtend*> emitters;  // children by name, not owned
    int aliveEmitterCount = 0;
    int emitterCount = 0;
    int runningEmitterCount = 0;

    bool init() override;
    // The motion path again (pathName), every system in `emitters` restarted, the running count
    // full.
    void reset();

protected:
    ~ParticleLayer() override;
};

}  // namespace cc
