#pragma once
// The standard particle property lists by name, read once and kept (the particle box and the
// resource preloader share them).
#include <map>
#include <string>

#include "engine/base/Value.h"
#include "qelCore/base/SingletonT.h"

namespace cc {

class ParticleDataManager : public SingletonT<ParticleDataManager> {
public:
    // The dictionary of the particle file `name` (the name itself, else name + ".plist"), read
    // through the asset reader on first use; an empty map when there is no such file or it is no
    // property-list dictionary (asked again next time).
    const engine::ValueMap& getParticleValueMapBy(const std::string& name);
    bool isLoaded(const std::string& name) const { return maps_.count(name) != 0; }
    void clear() { maps_.clear(); }

private:
    friend class SingletonT<ParticleDataManager>;
    ParticleDataManager() = default;

    std::map<std::string, engine::ValueMap> maps_;
};

}  // namespace cc
