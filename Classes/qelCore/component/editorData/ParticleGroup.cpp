/*
 * Restarts an effect's group and layers and takes the group down once its layers are done. A
 * restart runs downwards, from group to layers to systems, rerunning motion paths and refilling
 * the running counts. Reports come back up through onLayerStopped() and onLayerFinished(), which
 * count down and run the user's callbacks. The group's removal is queued for the engine thread
 * instead of being done inside those calls.
 */
#include "qelCore/component/editorData/ParticleGroup.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/DrawNode.h"
#include "qelCore/component/editorData/ExtendParticleDataManager.h"
#include "qelCore/component/editorData/ParticleSystemExtend.h"

namespace cc {

namespace {

ExtendParticleDataManager* manager() { return ExtendParticleDataManager::getInstance(); }

// Compares addresses and never dereferences node, so it can be asked about a map pointer whose
// node is already gone.
bool isChildOf(const engine::Node* parent, const engine::Node* node) {
    const auto& children = parent->getChildren();
    return std::find(children.begin(), children.end(), node) != children.end();
}

// The effects' debug square: a side x side square of the debug opacity centred on the node.
void addDebugSquare(engine::Node* node, float side, const engine::Color4F& colour) {
    // The opacity replaces the colour's own alpha: 50 gives 50 / 255, about 0.2, and values over
    // 255 count as 255.
    const int opacity = ParticleSystemExtend::ParticleDebugShowOpacity;
    if (opacity < 1) return;
    engine::DrawNode* square = engine::DrawNode::create();
    if (!square) return;
    engine::Color4F c = colour;
    c.a = static_cast<float>(std::min(opacity, 255)) / 255.0f;
    square->drawSolidRect(engine::Vec2(-side / 2, -side / 2), engine::Vec2(side / 2, side / 2), c);
    node->addChild(square);
}

// The node's motion path again, then `restartChild` on every node of the map that is still a
// child (the map holds plain pointers; it is walked as a copy, since a restart may change it).
template <class Map, class Restart>
void restart(ParticleNode* node, const std::string& pathName, const Map& named, Restart restartChild) {
    // The stop works by tag, so it has to come before the new path starts or it could end that one
    // too.
    node->stopAllActionsByTag(ExtendParticleDataManager::kPathActionTag);
    if (!pathName.empty()) manager()->runPathToNode(pathName, node);
    const Map copy = named;
    for (const auto& entry : copy) {
        if (isChildOf(node, entry.second)) restartChild(entry.second);
    }
}

// Goes through the whole subtree; plain engine nodes carry no generation but their children are
// still visited.
void setGeneration(engine::Node* node, int generation) {
    if (auto* effectNode = dynamic_cast<ParticleNode*>(node)) effectNode->spawnGeneration = generation;
    for (engine::Node* child : node->getChildren()) setGeneration(child, generation);
}

}  // namespace

// --- group -------------------------------------------------------------------------------------

int ParticleGroup::liveSpawned_ = 0;
long long ParticleGroup::spawnedMade_ = 0;

ParticleGroup::ParticleGroup(const std::string& name) {
    setName(name);
    layers.max_load_factor(1.0f);
}

ParticleGroup::~ParticleGroup() {
    // Pairs with the increment in markSpawned(); groups that were never marked leave the counter
    // alone.
    if (spawned_) --liveSpawned_;
}

bool ParticleGroup::init() {
    if (!ParticleNode::init()) return false;
    addDebugSquare(this, 100, engine::Color4F(1, 1, 1, 1));
    return true;
}

void ParticleGroup::setVisible(bool visible) {
    // Read before the base call changes isVisible(). Showing a group that is already visible
    // restarts nothing.
    const bool shown = visible && !isVisible();
    ParticleNode::setVisible(visible);
    if (shown) reset();
}

void ParticleGroup::reset() {
    restart(this, pathName, layers, [](ParticleLayer* layer) { layer->reset(); });
    // Set after the layers restarted, so the count ends full even if a restart reported a stop.
    runningLayerCount = layerCount;
}

std::vector<ParticleSystemExtend*> ParticleGroup::getLayerSystems() const {
    std::vector<ParticleSystemExtend*> systems;
    for (engine::Node* layer : getChildren()) {
        for (engine::Node* child : layer->getChildren()) {
            if (auto* system = dynamic_cast<ParticleSystemExtend*>(child)) systems.push_back(system);
        }
    }
    return systems;
}

void ParticleGroup::onLayerFinished() {
    const engine::RefPtr<ParticleGroup> keep(this);  // user callbacks may let the group go
    // With two layers the first report takes the count from 2 to 1 and nothing follows; the second
    // reaches 0 and ends the group. A count below 0 does nothing, since the check asks for exactly
    // 0.
    --aliveLayerCount;
    doCheckAliveParticleLayerLogic();
}

void ParticleGroup::onLayerStopped() {
    const engine::RefPtr<ParticleGroup> keep(this);
    const bool last = runningLayerCount == 1;
    --runningLayerCount;
    if (!last) return;
    if (stopCallback) {
        // Called through a copy, so a callback that assigns stopCallback does not destroy the
        // function being run.
        const Callback call = stopCallback;
        call(this);
    }
    // A spawned group whose systems never finish (no autoRemoveOnFinish) would stay for good.
    if (getTag() == kSpawnedGroupTag) {
        setVisible(false);
        postRemoval();
    }
}

void ParticleGroup::doCheckAliveParticleLayerLogic() {
    if (aliveLayerCount != 0) return;
    const engine::RefPtr<ParticleGroup> keep(this);
    // Editor mode returns before finishCallback. A group that is not spawned stays a child, so
    // showing it again can replay it.
    if (manager()->editorMode) {
        setVisible(false);
        if (getTag() == kSpawnedGroupTag) postRemoval();
        return;
    }
    if (finishCallback) {
        const Callback call = finishCallback;  // may replace itself
        call(this);
    }
    setVisible(false);
    postRemoval();
}

void ParticleGroup::markSpawned(int generation) {
    setTag(kSpawnedGroupTag);
    setGeneration(this, generation);
    // Marking a group twice updates its tag and generation but counts it once.
    if (!spawned_) {
        spawned_ = true;
        ++liveSpawned_;
        ++spawnedMade_;
    }
}

void ParticleGroup::postRemoval() {
    ParticleGroup* group = this;
    // A weak reference, so the queued closure does not keep the group alive; the plain pointer is
    // used only while the token exists.
    std::weak_ptr<void> alive = lifetime_;
    engine::runOnEngineThread([group, alive] {
        if (!alive.expired()) group->removeFromParentAndCleanup(true);
    });
}

// --- layer -------------------------------------------------------------------------------------

ParticleLayer::ParticleLayer(const std::string& name, const std::string& groupName)
    : namePath(groupName + "\\" + name) {
    setName(name);
}

ParticleLayer::~ParticleLayer() = default;

bool ParticleLayer::init() {
    if (!ParticleNode::init()) return false;
    addDebugSquare(this, 60, engine::Color4F(0, 1, 0, 1));
    return true;
}

void ParticleLayer::reset() {
    restart(this, pathName, emitters, [](ParticleSystemExtend* system) { system->resetSystem(); });
    runningEmitterCount = emitterCount;
}

}  // namespace cc
