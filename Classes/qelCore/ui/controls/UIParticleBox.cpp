#include "qelCore/ui/controls/UIParticleBox.h"

#include "engine/nodes/ParticleSystemQuad.h"
#include "qelCore/data/ParticleDataManager.h"

namespace cc {

bool UIParticleBox::init() {
    if (!UIBase::init()) return false;
    if (data_) {
        setParticleFile(data_->props.getString("file", data_->image));
        if (system_ && !data_->props.getBool("autoStart", true)) system_->stopSystem();
    }
    return true;
}

bool UIParticleBox::setParticleFile(const std::string& file) {
    if (system_) {
        removeChild(system_, true);
        system_ = nullptr;
    }
    file_ = file;
    if (file.empty()) return false;
    const engine::ValueMap& dictionary = ParticleDataManager::getInstance()->getParticleValueMapBy(file);
    if (dictionary.empty()) return false;
    const size_t slash = file.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    auto* system = new engine::ParticleSystemQuad();
    if (!engine::autoreleaseIf(system, system->initWithDictionary(dictionary, folder))) return false;
    const engine::Size s = getContentSize();
    system->setPosition({s.width * 0.5f, s.height * 0.5f});
    addChild(system);
    system_ = system;
    return true;
}

void UIParticleBox::start() {
    if (system_) system_->resetSystem();
}

void UIParticleBox::stop() {
    if (system_) system_->stopSystem();
}

bool UIParticleBox::isRunning() const { return system_ && system_->isActive(); }

}  // namespace cc
