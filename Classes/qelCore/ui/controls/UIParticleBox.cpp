/*
 * Shows one effect at a time, held in either system_ or group_; setParticleFile clears both before
 * it tries the two sources in turn. init feeds it from the layout data, and start, stop and
 * isRunning act on whichever is set. A finished group may have left the box while group_ still
 * refers to it, so its parent is checked before it is used as a child.
 */
#include "qelCore/ui/controls/UIParticleBox.h"

#include <algorithm>
#include <vector>

#include "engine/nodes/ParticleSystemQuad.h"
#include "qelCore/component/editorData/ExtendParticleDataManager.h"
#include "qelCore/component/editorData/ParticleGroup.h"
#include "qelCore/component/editorData/ParticleSystemExtend.h"
#include "qelCore/data/ParticleDataManager.h"

namespace cc {

bool UIParticleBox::init() {
    if (!UIBase::init()) return false;
    if (data_) {
        setParticleFile(data_->props.getString("file", data_->image));
        // The effect is built first and stopped afterwards, so a later start has something to
        // restart.
        if (!data_->props.getBool("autoStart", true)) stop();
    }
    return true;
}

bool UIParticleBox::setParticleFile(const std::string& file) {
    if (system_) {
        removeChild(system_, true);
        system_ = nullptr;
    }
    if (group_) {
        if (group_->getParent() == this) removeChild(group_.get(), true);
        group_ = nullptr;
    }
    // start passes file_ itself, which this self-assignment leaves intact. The name is kept even
    // when no effect can be made from it.
    file_ = file;
    if (file.empty()) return false;
    const engine::Size s = getContentSize();
    const engine::Vec2 centre(s.width * 0.5f, s.height * 0.5f);
    if (ParticleGroup* group = ExtendParticleDataManager::getInstance()->createParticleGroupByName(file)) {
        group->setPosition(centre);
        addChild(group);
        group_ = group;
        return true;
    }
    const engine::ValueMap& dictionary = ParticleDataManager::getInstance()->getParticleValueMapBy(file);
    if (dictionary.empty()) return false;
    // The folder keeps its slash: "fx/fire.plist" gives "fx/", and a bare file name gives an empty
    // folder.
    const size_t slash = file.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    auto* system = new engine::ParticleSystemQuad();
    if (!engine::autoreleaseIf(system, system->initWithDictionary(dictionary, folder))) return false;
    system->setPosition(centre);
    addChild(system);
    system_ = system;
    return true;
}

ParticleGroup* UIParticleBox::getParticleGroup() const {
    return group_ && group_->getParent() == this ? group_.get() : nullptr;
}

void UIParticleBox::start() {
    if (system_) system_->resetSystem();
    // A group's systems that finished have left it: a fresh group starts every one of them.
    if (group_) setParticleFile(file_);
}

void UIParticleBox::stop() {
    if (system_) system_->stopSystem();
    // The systems' nested emitters stop with them.
    if (ParticleGroup* group = getParticleGroup()) {
        for (ParticleSystemExtend* system : group->getLayerSystems()) system->stopSystem();
    }
}

bool UIParticleBox::isRunning() const {
    if (system_) return system_->isActive();
    ParticleGroup* group = getParticleGroup();
    if (!group) return false;
    const std::vector<ParticleSystemExtend*> systems = group->getLayerSystems();
    // A group counts as running while at least one of its systems is active.
    return std::any_of(systems.begin(), systems.end(), [](ParticleSystemExtend* s) { return s->isActive(); });
}

}  // namespace cc
