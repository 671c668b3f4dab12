/*
 * Looks up a particle dictionary in a cache and, on a miss, reads, parses and stores it.
 */
#include "qelCore/data/ParticleDataManager.h"

#include "engine/base/PropertyList.h"
#include "qelCore/base/AssetReader.h"

namespace cc {

const engine::ValueMap& ParticleDataManager::getParticleValueMapBy(const std::string& name) {
    static const engine::ValueMap empty;
    auto it = maps_.find(name);
    if (it != maps_.end()) return it->second;
    auto text = readAssetFile(name);
    if (!text) text = readAssetFile(name + ".plist");
    if (!text) return empty;
    engine::ValueMap map = engine::parsePlistDictionary(*text);
    if (map.empty()) return empty;
    // Cached under the name as asked for, so "fire" and "fire.plist" become separate entries. The
    // reference holds until clear().
    return maps_.emplace(name, std::move(map)).first->second;
}

}  // namespace cc
