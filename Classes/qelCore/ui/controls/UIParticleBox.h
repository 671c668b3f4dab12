#pragma once
// Control type 17: a particle effect from a property-list particle file, emitted at the box's
// centre. The engine's particle system is not part of this build yet: until it is, the box keeps
// the file and its running state, and shows nothing.
//
// Props: "file" (the particle property list), "autoStart" (default true).
#include <string>

#include "qelCore/ui/UIBase.h"

namespace cc {

class UIParticleBox : public UIBase {
public:
    using UIBase::UIBase;
    bool init() override;

    void setParticleFile(const std::string& file) { file_ = file; }
    const std::string& getParticleFile() const { return file_; }
    void start() { running_ = !file_.empty(); }
    void stop() { running_ = false; }
    bool isRunning() const { return running_; }

private:
    std::string file_;
    bool running_ = false;
};

}  // namespace cc
