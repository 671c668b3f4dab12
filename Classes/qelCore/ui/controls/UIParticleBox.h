#pragma once
// Control type 17: a particle effect from a standard property-list particle file, emitted at the
// box's centre by the engine's particle system. The file's dictionary comes from the framework's
// particle data (ParticleDataManager), so the effect and the resource preloader share one read;
// texture files named in it are taken beside the particle file.
//
// Props: "file" (the particle property list; else the control's image), "autoStart" (default
// true).
#include <string>

#include "qelCore/ui/UIBase.h"

namespace engine {
class ParticleSystemQuad;
}

namespace cc {

class UIParticleBox : public UIBase {
public:
    using UIBase::UIBase;
    bool init() override;

    // Replaces the effect with the one of that file; false (and no effect) when it does not load.
    bool setParticleFile(const std::string& file);
    const std::string& getParticleFile() const { return file_; }
    engine::ParticleSystemQuad* getParticleSystem() const { return system_; }
    // Emission from the start again, or stopped (live particles fade out).
    void start();
    void stop();
    bool isRunning() const;

private:
    std::string file_;
    engine::ParticleSystemQuad* system_ = nullptr;  // child of the box
};

}  // namespace cc
