#pragma once
// Scene data ("Scene/scene.config"): the frame animations that animation boxes play, by number
// and by name.
#include <map>
#include <string>

#include "qelCore/animation/AnimationData.h"
#include "qelCore/base/SingletonT.h"

namespace cc {

class SceneCommonDataManager : public SingletonT<SceneCommonDataManager> {
public:
    // Replaces all data with the file's; a missing or malformed file leaves the manager empty.
    bool initWithFile(const std::string& file);
    void clear();

    // Null when unknown.
    AnimationDataPtr getAnimationByName(const std::string& name) const;
    AnimationDataPtr getAnimationById(int id) const;
    size_t animationCount() const { return byId_.size(); }

private:
    friend class SingletonT<SceneCommonDataManager>;
    SceneCommonDataManager() = default;

    std::map<int, AnimationDataPtr> byId_;
    std::map<std::string, AnimationDataPtr> byName_;
};

}  // namespace cc
