/*
 * Loads effect records into maps keyed by name, answers lookups from them, builds group node trees
 * and dispatches the events that running effects fire. Loading also installs the built-in event
 * handlers, and the one that spawns groups leads from fireEvent through spawnEventGroup to
 * createSpawnedGroup, which applies the spawning limits before the tree is built. Lookups hand out
 * pointers into the maps, not copies. For that reason parameter sets leave through
 * eraseParticleData, which tells the listeners while the set still exists; the records of the
 * other maps are erased without notice.
 */
#include "qelCore/component/editorData/ExtendParticleDataManager.h"

#include <utility>

#include "engine/base/Math.h"
#include "engine/core/Node.h"
#include "engine/storage/FileUtils.h"
#include "qelCore/base/AssetReader.h"
#include "qelCore/base/InputStream.h"
#include "qelCore/base/Tools.h"
#include "qelCore/component/editorData/EffectFileReader.h"
#include "qelCore/component/editorData/ParticleGroup.h"
#include "qelCore/component/editorData/ParticleSystemExtend.h"
#include "qelCore/sound/SoundManager.h"

namespace cc {

namespace {

// Gives the address of the record inside the map, or null, and never inserts as operator[] would.
// The pointer is const when the map is, so the const lookups cannot hand out writable records.
template <class Map>
auto* findRecord(const Map& map, const std::string& name) {
    auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

// --- loading -----------------------------------------------------------------------------------

void ExtendParticleDataManager::initWithFile(const std::string& path) {
    const std::vector<uint8_t> bytes = engine::FileUtils::getInstance()->getDataFromFile(path);
    // The result is dropped here; a caller that must know whether the file was read to its end has
    // to pass the bytes to initWithData itself.
    initWithData(bytes.data(), bytes.size());
}

bool ExtendParticleDataManager::initWithData(const void* data, size_t size) {
    // Returning before anything is touched leaves editor mode and the handlers as they were when
    // there is no data.
    if (!data || size == 0) return false;
    editorMode = false;
    ParticleSystemExtend::ParticleDebugShowOpacity = 0;
    InputStream in(data, size);
    const bool whole = EffectFileReader(in, *this).read();
    // Runs whatever read() returned, because the records kept from a file that ended early can
    // still fire events.
    registerBuiltInHandlers();
    return whole;
}

void ExtendParticleDataManager::registerBuiltInHandlers() {
    // try_emplace leaves an existing entry alone, so a handler installed before loading wins and
    // loading further files does not replace it.
    eventHandlers.try_emplace(kSoundEvent, [](int, const std::string&, int, float, const std::string& text,
                                              engine::Node*, engine::Node*, float, float) {
        // The name comes from the event's text, so it is checked first; a name that fails the
        // check plays nothing.
        if (isSafeAssetName(text)) SoundManager::getInstance()->playSound(text, false, 1.0f);
    });
    // The handler captures this manager, so a copy of it must not be called after the manager is
    // gone.
    eventHandlers.try_emplace(kSpawnGroupEvent, [this](int, const std::string& name, int param, float,
                                                       const std::string&, engine::Node* source, engine::Node* root,
                                                       float x, float y) {
        spawnEventGroup(name, param, source, root, x, y);
    });
}

void ExtendParticleDataManager::spawnEventGroup(const std::string& name, int param, engine::Node* source,
                                                engine::Node* root, float x, float y) {
    if (!root || !root->getParent() || groups.count(name) == 0) return;
    // The generation is the firing node's (a system, or a node running a path), else the root's.
    const auto* spawner = dynamic_cast<ParticleNode*>(source);
    // dynamic_cast gives null for a null node or one of another class. The root then supplies the
    // generation, and if it is no ParticleNode either, createSpawnedGroup counts from 0.
    ParticleGroup* group = createSpawnedGroup(name, spawner ? spawner : dynamic_cast<ParticleNode*>(root));
    if (!group) return;
    group->setPosition(x, y);
    // The sum is made in long long so that it cannot overflow before it is saturated: z-order 5
    // with param -2 gives 3, while 2147483647 with param 1 stays at 2147483647.
    root->getParent()->addChild(group, engine::saturatedInt(static_cast<long long>(root->getLocalZOrder()) + param));
}

// --- lookups -----------------------------------------------------------------------------------

const ExtendParticleData* ExtendParticleDataManager::getParticleDataByNamePath(const std::string& namePath) const {
    return findRecord(particleData, namePath);
}

const PathData* ExtendParticleDataManager::getPathData(const std::string& name) const { return findRecord(paths, name); }

bool ExtendParticleDataManager::isPackedDataExist(const std::string& name) const { return packedInfos.count(name) != 0; }

const PackedInfo* ExtendParticleDataManager::getPackedData(const std::string& name) const {
    return findRecord(packedInfos, name);
}

const ParticleDynamicTextrueData* ExtendParticleDataManager::getParticleDynamicTextrueData(const std::string& name) const {
    return findRecord(dynamicTextures, name);
}

const ParticleEmitterEditorData* ExtendParticleDataManager::getParticleEmitterEditorData(
    std::vector<std::string>& parts) const {
    if (parts.empty()) return nullptr;
    const ParticleGroupEditorData* group = findRecord(groups, parts.front());
    if (!group) return nullptr;
    // The group's name is removed only once the group is found, so an unknown group leaves the
    // list unchanged. With {"g1"} alone the list becomes empty here and the result is null, since
    // a group is not an emitter.
    parts.erase(parts.begin());
    return group->getParticleEmitterEditorData(parts);
}

ParticleGroup* ExtendParticleDataManager::createParticleGroupByName(const std::string& name) {
    const ParticleGroupEditorData* record = findRecord(groups, name);
    return record ? record->createParticleGroup() : nullptr;
}

ParticleGroup* ExtendParticleDataManager::createParticleGroupByName(const std::string& name,
                                                                    const engine::Vec2& position) {
    const ParticleGroupEditorData* record = findRecord(groups, name);
    return record ? record->createParticleGroup(position) : nullptr;
}

ParticleGroup* ExtendParticleDataManager::createSpawnedGroup(const std::string& name, const ParticleNode* source) {
    const int generation = source ? source->spawnGeneration : 0;
    // Both limits are tested before the tree is built, so a refused spawn creates no nodes. A null
    // source counts as generation 0 and its group becomes generation 1; each further spawn adds
    // one until the source reaches the maximum.
    if (generation >= ParticleGroup::kMaxSpawnGeneration) return nullptr;
    if (ParticleGroup::liveSpawnedGroups() >= ParticleGroup::kMaxLiveSpawnedGroups) return nullptr;
    ParticleGroup* group = createParticleGroupByName(name);
    if (group) group->markSpawned(generation + 1);
    return group;
}

bool ExtendParticleDataManager::addPathData(PathData path) {
    // The key is a separate copy because the record keeps its own name; moving path.name into the
    // key would leave the stored record without a dependable one.
    std::string key = path.name;
    return paths.try_emplace(std::move(key), std::move(path)).second;
}

// --- erasing -----------------------------------------------------------------------------------

void ExtendParticleDataManager::DeleteParticleGroupEditorDataByName(const std::string& name) { groups.erase(name); }

void ExtendParticleDataManager::DeleteExtendParticleDataByPath(const std::string& namePath) {
    auto it = particleData.find(namePath);
    // Goes through eraseParticleData instead of erasing from the map directly, so that holders of
    // pointers to the set are told first.
    if (it != particleData.end()) eraseParticleData(it);
}

// Works on the tree records only; the parameter sets stored under the same name paths stay in
// particleData. For "g1\l1\e1" the group g1 is looked up here and {"l1", "e1"} is handed to it,
// while "g1" alone erases the whole group.
void ExtendParticleDataManager::DeleteParticleEditorDataByPath(const std::string& path) {
    std::vector<std::string> parts = Tools::split(path, '\\');
    if (parts.size() == 1) {
        groups.erase(parts.front());
        return;
    }
    auto group = groups.find(parts.front());
    if (group == groups.end()) return;
    parts.erase(parts.begin());
    group->second.DeleteParticleEditorDataByPath(parts);
}

void ExtendParticleDataManager::clear() {
    while (!particleData.empty()) eraseParticleData(particleData.begin());
    // No listener is told about the records of these maps, so they are dropped directly, after the
    // parameter sets.
    groups.clear();
    createZones.clear();
    clipTextures.clear();
    dynamicTextures.clear();
    paths.clear();
    packedInfos.clear();
}

void ExtendParticleDataManager::eraseParticleData(std::map<std::string, ExtendParticleData>::iterator it) {
    // Tell every listener first, from a copy of the ids: one may remove itself (or another) while
    // it is told, and one removed before its turn is not told. A listener that erases the same
    // set again changes nothing (the set goes once everyone was told); one that erases another
    // set is served at once, so the set is looked up again before each call.
    const std::string key = it->first;
    // A failed insert means an outer call is already telling the listeners about this set.
    // Returning here ends the recursion when a listener erases the same set, and the outer call
    // completes the erase.
    if (!erasing_.insert(key).second) return;
    std::vector<int> ids;
    ids.reserve(eraseListeners_.size());
    for (const auto& entry : eraseListeners_) ids.push_back(entry.first);
    for (int id : ids) {
        auto set = particleData.find(key);
        if (set == particleData.end()) break;
        auto listener = eraseListeners_.find(id);
        if (listener == eraseListeners_.end()) continue;
        const ParticleDataEraseListener call = listener->second;  // survives its own removal
        call(set->second);
    }
    // Erases by key, not by the iterator, since a listener may have changed the map meanwhile; a
    // key that is already gone does no harm.
    particleData.erase(key);
    // The mark must go as well, or a set stored later under the same name path could never be
    // erased.
    erasing_.erase(key);
}

int ExtendParticleDataManager::addParticleDataEraseListener(ParticleDataEraseListener listener) {
    // Ids only rise, so the map's key order is the order of adding, and a removed listener's id is
    // not given to a later one.
    const int id = nextListenerId_++;
    eraseListeners_.emplace(id, std::move(listener));
    return id;
}

void ExtendParticleDataManager::removeParticleDataEraseListener(int id) { eraseListeners_.erase(id); }

// --- events ------------------------------------------------------------------------------------

void ExtendParticleDataManager::fireEvent(const EventData& event, engine::Node* source, engine::Node* root, float x,
                                          float y) {
    const int key = event.handlerKey();
    auto it = eventHandlers.find(key);
    // An entry can hold an empty function, and calling one would throw std::bad_function_call; it
    // is treated like a type without a handler. The key is truncated, so type 1.9 finds handler 1
    // and -0.5 finds handler 0.
    if (it == eventHandlers.end() || !it->second) return;
    const EventHandler handler = it->second;  // a handler may replace or remove itself
    handler(key, event.name, event.param, event.value, event.text, source, root, x, y);
}

}  // namespace cc
