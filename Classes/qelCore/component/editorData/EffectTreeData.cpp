#include "qelCore/component/editorData/EffectTreeData.h"

namespace cc {

namespace {

// The child named by the first of `parts`, with that name taken off the list; null (the list
// unchanged) when the list is empty or the name is not there.
template <class Map>
auto* takeChild(Map& children, std::vector<std::string>& parts) {
    auto* child = decltype(&children.begin()->second){};
    if (parts.empty()) return child;
    auto it = children.find(parts.front());
    if (it == children.end()) return child;
    parts.erase(parts.begin());
    return &it->second;
}

// One name left: erase that child. More: the named child, to walk on into (null: stop).
template <class Map>
auto* eraseOrDescend(Map& children, std::vector<std::string>& parts) {
    auto* child = decltype(&children.begin()->second){};
    if (parts.size() == 1) {
        children.erase(parts.front());
        parts.clear();
        return child;
    }
    return takeChild(children, parts);
}

}  // namespace

const ParticleEmitterEditorData* ParticleEmitterEditorData::getParticleEmitterEditorData(
    std::vector<std::string>& parts) const {
    const ParticleEmitterEditorData* emitter = this;
    while (emitter && !parts.empty()) emitter = takeChild(emitter->children, parts);
    return emitter;
}

void ParticleEmitterEditorData::DeleteParticleEditorDataByPath(std::vector<std::string>& parts) {
    ParticleEmitterEditorData* emitter = this;
    while (emitter && !parts.empty()) emitter = eraseOrDescend(emitter->children, parts);
}

const ParticleEmitterEditorData* ParticleLayerEditorData::getParticleEmitterEditorData(
    std::vector<std::string>& parts) const {
    const ParticleEmitterEditorData* emitter = takeChild(emitters, parts);
    return emitter ? emitter->getParticleEmitterEditorData(parts) : nullptr;
}

void ParticleLayerEditorData::DeleteParticleEditorDataByPath(std::vector<std::string>& parts) {
    if (parts.empty()) return;
    if (ParticleEmitterEditorData* emitter = eraseOrDescend(emitters, parts)) emitter->DeleteParticleEditorDataByPath(parts);
}

const ParticleEmitterEditorData* ParticleGroupEditorData::getParticleEmitterEditorData(
    std::vector<std::string>& parts) const {
    const ParticleLayerEditorData* layer = takeChild(layers, parts);
    return layer ? layer->getParticleEmitterEditorData(parts) : nullptr;
}

void ParticleGroupEditorData::DeleteParticleEditorDataByPath(std::vector<std::string>& parts) {
    if (parts.empty()) return;
    if (ParticleLayerEditorData* layer = eraseOrDescend(layers, parts)) layer->DeleteParticleEditorDataByPath(parts);
}

}  // namespace cc
