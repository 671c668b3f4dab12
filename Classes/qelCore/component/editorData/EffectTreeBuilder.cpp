// The node builders of the effect records (EffectTreeData.h): a group record becomes a
// cc::ParticleGroup over its layers and their systems (ParticleGroup.h), wired so that every
// system's stop and finish reach its layer and every layer's reach the group.
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "qelCore/base/Tools.h"
#include "qelCore/component/editorData/EffectTreeData.h"
#include "qelCore/component/editorData/ExtendParticleDataManager.h"
#include "qelCore/component/editorData/ParticleGroup.h"
#include "qelCore/component/editorData/ParticleSystemQuadExtend.h"

namespace cc {

namespace {

ExtendParticleDataManager* manager() { return ExtendParticleDataManager::getInstance(); }

void place(ParticleNode* node, const engine::Vec2& position, ParticleNode* root) {
    node->setPosition(position);
    node->origin = engine::Vec3(position.x, position.y, 0);
    node->rootNode = root;
}

// The system reports its stop and finish to the layer. Each report first checks that the system
// is still the layer's child, which also proves the layer alive.
void connectSystem(ParticleLayer* layer, ParticleSystemExtend* system) {
    system->setFinishCallback([layer, system] {
        if (system->getParent() != layer) return;
        const engine::RefPtr<ParticleLayer> keep(layer);  // user callbacks may let the tree go
        --layer->aliveEmitterCount;
        auto entry = layer->emitters.find(system->getName());
        if (entry != layer->emitters.end() && entry->second == system) layer->emitters.erase(entry);
        if (layer->aliveEmitterCount == 0 && layer->finishCallback) {
            const ParticleLayer::Callback call = layer->finishCallback;
            call();
        }
    });
    system->setStopCallback([layer, system] {
        if (system->getParent() != layer) return;
        const engine::RefPtr<ParticleLayer> keep(layer);
        const bool last = layer->runningEmitterCount == 1;
        --layer->runningEmitterCount;
        if (last && layer->stopCallback) {
            const ParticleLayer::Callback call = layer->stopCallback;
            call();
        }
    });
}

// The layer reports to the group in the same way; the stop report only for counted layers.
void connectLayer(ParticleGroup* group, ParticleLayer* layer, bool counted) {
    layer->finishCallback = [group, layer] {
        if (layer->getParent() == group) group->onLayerFinished();
    };
    if (!counted) return;
    layer->stopCallback = [group, layer] {
        if (layer->getParent() == group) group->onLayerStopped();
    };
}

ParticleGroup* buildGroup(const ParticleGroupEditorData& record, const engine::Vec2* at) {
    ParticleGroup* group = ParticleGroup::create(record.name);
    if (!group) return nullptr;
    place(group, record.position, group);
    if (at) group->setPosition(*at);
    group->setLocalZOrder(record.zOrder);
    manager()->runPathToNode(record.pathName, group);
    const bool counted = at == nullptr;
    for (const auto& entry : record.layers) {
        ParticleLayer* layer = entry.second.createParticleLayer(record.name, group);
        if (!layer) continue;
        group->addChild(layer, layer->getLocalZOrder());
        if (counted) group->layers[layer->getName()] = layer;
        connectLayer(group, layer, counted);
        ++group->aliveLayerCount;
        if (counted) group->layerCount = group->runningLayerCount = group->aliveLayerCount;
    }
    return group;
}

}  // namespace

ParticleGroup* ParticleGroupEditorData::createParticleGroup() const { return buildGroup(*this, nullptr); }

ParticleGroup* ParticleGroupEditorData::createParticleGroup(const engine::Vec2& position) const {
    return buildGroup(*this, &position);
}

ParticleLayer* ParticleLayerEditorData::createParticleLayer(const std::string& groupName, ParticleGroup* group) const {
    ParticleLayer* layer = ParticleLayer::create(name, groupName);
    if (!layer) return nullptr;
    place(layer, position, group);
    layer->setLocalZOrder(zOrder);
    manager()->runPathToNode(pathName, layer);
    for (const auto& entry : emitters) {
        const ParticleEmitterEditorData& record = entry.second;
        std::map<std::string, int> nested;
        ParticleSystemExtend* system = record.createParticleEmitter(nested, group, true);
        if (!system) continue;
        // Each nested record as the names below this system: "g\l\e\a\b" gives [a, b].
        const std::string prefix = system->getEmitterNamePath() + "\\";
        for (const auto& path : nested) {
            if (path.first.compare(0, prefix.size(), prefix) != 0) continue;
            system->addParticleSystem(Tools::split(path.first.substr(prefix.size()), '\\'), 0);
        }
        layer->addChild(system, record.zOrder);
        layer->emitters[system->getName()] = system;
        connectSystem(layer, system);
        ++layer->aliveEmitterCount;
        layer->emitterCount = layer->runningEmitterCount = layer->aliveEmitterCount;
    }
    return layer;
}

ParticleSystemExtend* ParticleEmitterEditorData::createParticleEmitter(std::map<std::string, int>& nested,
                                                                       ParticleGroup* group, bool top) const {
    // The records below, depth first in name order, walked without recursion.
    auto collect = [&nested](const ParticleEmitterEditorData& from) {
        std::vector<const ParticleEmitterEditorData*> pending;
        for (auto it = from.children.rbegin(); it != from.children.rend(); ++it) pending.push_back(&it->second);
        while (!pending.empty()) {
            const ParticleEmitterEditorData* record = pending.back();
            pending.pop_back();
            nested.try_emplace(record->namePath, record->zOrder);
            for (auto it = record->children.rbegin(); it != record->children.rend(); ++it) {
                pending.push_back(&it->second);
            }
        }
    };
    if (!top) {
        nested.try_emplace(namePath, zOrder);
        collect(*this);
        return nullptr;
    }
    ParticleSystemQuadExtend* system = ParticleSystemQuadExtend::create();
    if (!system) return nullptr;
    place(system, position, group);
    manager()->runPathToNode(pathName, system);
    system->setName(name);
    system->setEmitterNamePath(namePath);
    system->setLocalZOrder(zOrder);
    // Binding resets the system: the set's own path replaces the record's (the start stays).
    system->initWithExtendParticalDataNamePath(namePath);
    collect(*this);
    return system;
}

}  // namespace cc
