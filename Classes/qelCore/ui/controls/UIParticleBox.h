#pragma once
// Control type 17: a particle effect at the box's centre. The name in the layout data is first
// asked of the effect data manager as an effect group (cc::ExtendParticleDataManager, an effect
// file loaded before); when it holds no group of that name, the name is a standard property-list
// particle file, emitted by the engine's particle system. The property list's dictionary comes
// from the framework's particle data (ParticleDataManager), so the effect and the resource
// preloader share one read; texture files named in it are taken beside the particle file.
//
// Props: "file" (the group or property list; else the control's image), "autoStart" (default
// true).
//
// A group that finishes hides itself and leaves the box (ParticleGroup.h); start() builds the
// group afresh.
#include <string>

#include "engine/base/Ref.h"
#include "qelCore/component/editorData/ParticleGroup.h"
#include "qelCore/ui/UIBase.h"

namespace engine {
class ParticleSystemQuad;
}

namespace cc {

class UIParticleBox : public UIBase {
public:
    using UIBase::UIBase;
    bool init() override;

    // Replaces the effect with the group or the property-list file of that name; false (and no
    // effect) when neither exists.
    bool setParticleFile(const std::string& file);
    const std::string& getParticleFile() const { return file_; }
    // The property-list effect, or null.
    engine::ParticleSystemQuad* getParticleSystem() const { return system_; }
    // The effect group, or null (also once it finished and left the box).
    ParticleGroup* getParticleGroup() const;
    // Emission from the start again, or stopped (live particles fade out).
    void start();
    void stop();
    bool isRunning() const;

private:
    std::string file_;
    engine::ParticleSystemQuad* system_ = nullptr;  // child of the box
    engine::RefPtr<ParticleGroup> group_;           // child of the box until it finishes
};

}  // namespace cc
