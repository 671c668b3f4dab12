/*
 * Sets up a particle system from a plist, a particle count or a named editor data set, and manages
 * what surrounds its particles: the bound set, texture and blending, nested emitters and its place
 * in the scene. Binding ties one checker to each time line of the set, and an erase listener
 * unbinds the systems of a set that goes. Each nested name has a list of systems, meant to be one
 * per particle slot, which are reset, stopped and grown with their owner. While in the scene, a
 * system is also held by a global list with a reference of its own.
 */
#include "qelCore/component/editorData/ParticleSystemExtend.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <unordered_set>

#include "engine/core/Director.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/ParticleDefinition.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "qelCore/component/editorData/ExtendParticleDataManager.h"
#include "qelCore/component/editorData/ParticleSystemQuadExtend.h"
#include "qelCore/data/ParticleDataManager.h"

float ParticleSystemExtend::__totalParticleCountFactor = 1.0f;
// Systems in the scene. Each entry holds one reference, taken in onEnter() and given back in
// onExit() or releaseAllInstances().
std::vector<ParticleSystemExtend*> ParticleSystemExtend::__allInstances;
bool ParticleSystemExtend::allPause_ = false;
int ParticleSystemExtend::pauseStepTime_ = 0;
// Groups and layers read this once, in their init(), so a later change affects only trees built
// afterwards.
int ParticleSystemExtend::ParticleDebugShowOpacity = 50;
// These two are process-wide budgets for nested systems and their particle slots.
// createNestedSystem() and chargeNestedSlots() add to them, and the destructor gives back the
// system's share.
int ParticleSystemExtend::liveNestedSystems_ = 0;
long long ParticleSystemExtend::liveNestedSlots_ = 0;

namespace {

using Data = cc::ExtendParticleData;

cc::ExtendParticleDataManager* manager() { return cc::ExtendParticleDataManager::getInstance(); }

// The bound systems, told by one erase listener of the manager when their set goes. Never
// destroyed: systems may outlive the statics of this file at exit.
std::unordered_set<ParticleSystemExtend*>& boundSystems() {
    static auto* systems = new std::unordered_set<ParticleSystemExtend*>();
    return *systems;
}

engine::Texture2D* loadImage(const std::string& name) {
    if (name.empty()) return nullptr;
    return engine::TextureCache::getInstance()->addImage(name);
}

// Null for a missing key, otherwise a pointer to the value inside the map, not to a copy.
template <class Map>
auto* findIn(const Map& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

// Called by the erase listener (see bindParticleData).
struct ParticleSystemEraseHook {
    static void erased(const Data& set) {
        // Collected first, because unbindParticleData() erases from boundSystems() and would
        // invalidate the iterator of a direct walk.
        std::vector<ParticleSystemExtend*> told;
        for (ParticleSystemExtend* system : boundSystems()) {
            if (system->data_ == &set) told.push_back(system);
        }
        for (ParticleSystemExtend* system : told) system->unbindParticleData();
    }
};

// --- creation ----------------------------------------------------------------------------------

ParticleSystemExtend::ParticleSystemExtend() = default;

ParticleSystemExtend::~ParticleSystemExtend() {
    // Without this the erase listener would later reach a destroyed system.
    boundSystems().erase(this);
    if (isNested()) {
        --liveNestedSystems_;
        liveNestedSlots_ -= chargedSlots_;
    }
}

ParticleSystemExtend* ParticleSystemExtend::create(const std::string& plistFile) {
    auto* system = new (std::nothrow) ParticleSystemExtend();
    return system ? engine::autoreleaseIf(system, system->initWithFile(plistFile)) : nullptr;
}

ParticleSystemExtend* ParticleSystemExtend::createWithTotalParticles(int numberOfParticles) {
    auto* system = new (std::nothrow) ParticleSystemExtend();
    return system ? engine::autoreleaseIf(system, system->initWithTotalParticles(numberOfParticles)) : nullptr;
}

ParticleSystemExtend* ParticleSystemExtend::createWithExtendParticalDataNamePath(const std::string& namePath) {
    auto* system = new (std::nothrow) ParticleSystemExtend();
    if (!system || !engine::autoreleaseIf(system, system->init())) return nullptr;
    // The result is not checked: for an unknown name path the caller still gets a system, unbound
    // and with the slot that init() made.
    system->initWithExtendParticalDataNamePath(namePath);
    return system;
}

bool ParticleSystemExtend::init() { return initWithTotalParticles(1); }

bool ParticleSystemExtend::initWithTotalParticles(int numberOfParticles) {
    if (numberOfParticles < 1 || numberOfParticles > kMaxTotalParticles) return false;
    if (!engine::Node::init()) return false;
    ParticleDataExtend fresh;
    if (!fresh.init(numberOfParticles)) return false;
    particleData_ = std::move(fresh);
    totalParticles_ = numberOfParticles;
    particleCount_ = 0;
    if (batchNode_) {
        for (int i = 0; i < numberOfParticles; ++i) particleData_.atlasSlot[i] = i;
    }
    active_ = true;
    positionType_ = kPositionFree;
    emitterMode_ = kGravityMode;
    autoRemoveOnFinish_ = false;
    blendFunc_ = engine::BlendFunc::premultiplied();
    transformSystemDirty_ = false;
    refreshDrawnBlend();
    return true;
}

bool ParticleSystemExtend::initWithFile(const std::string& plistFile) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(plistFile);
    if (path.empty()) return false;
    plistFile_ = path;
    // Asset names go through the framework's reader (protected assets, one read shared with the
    // particle box); a path of the file system is read as it is.
    engine::ValueMap absolute;
    const engine::ValueMap* dictionary = &absolute;
    if (engine::FileUtils::isAbsolutePath(plistFile)) {
        absolute = files->getValueMapFromFile(path);
    } else {
        dictionary = &cc::ParticleDataManager::getInstance()->getParticleValueMapBy(plistFile);
    }
    if (dictionary->empty()) return false;
    // "effects/fire.plist" gives the directory "effects/", slash included; a name without a slash
    // gives an empty one.
    const size_t slash = plistFile.find_last_of('/');
    return initWithDictionary(*dictionary, slash == std::string::npos ? std::string() : plistFile.substr(0, slash + 1));
}

bool ParticleSystemExtend::initWithDictionary(const engine::ValueMap& dictionary, const std::string& dirname) {
    const engine::ParticleDefinition d = engine::readParticleDefinition(dictionary);
    // Has to come first, since it resets the mode, the blend and the counts that the definition
    // then overwrites.
    if (!initWithTotalParticles(d.maxParticles)) return false;
    values_ = d;
    configName_ = d.configName;
    duration_ = d.duration;
    blendFunc_ = d.blend;
    setPosition(d.sourcePosition);
    halfWidth_ = d.posVar.x;
    halfHeight_ = d.posVar.y;
    emitterMode_ = d.radiusMode ? kRadiusMode : kGravityMode;
    gravityRotationIsDir_ = d.rotationIsDir;
    yCoordFlipped_ = static_cast<int>(d.yCoordFlipped);
    // Follows the blend assignment, because setTexture() adapts blendFunc_ to the texture it
    // installs.
    if (engine::Texture2D* texture = engine::loadParticleTexture(dictionary, dirname, plistFile_)) setTexture(texture);
    // The rate that fills all slots within one lifetime: 100 particles living 2 seconds give 50
    // per second. A life of 0 gives rate 0 instead of a division by zero.
    emissionRate_ = values_.life > 0 ? static_cast<float>(totalParticles_) / values_.life : 0.0f;
    // Installing the texture may have switched this on through updateBlendFunc(); a system read
    // from a plist starts with it off.
    opacityModifyRGB_ = false;
    refreshDrawnBlend();
    return true;
}

// --- binding -----------------------------------------------------------------------------------

bool ParticleSystemExtend::initWithExtendParticalDataNamePath(const std::string& namePath) {
    // Kept even when the lookup fails, in which case a set bound earlier is let go.
    boundNamePath_ = namePath;
    const Data* set = manager()->getParticleDataByNamePath(namePath);
    if (!set) {
        unbindParticleData();
        return false;
    }
    positionType_ = kPositionFree;
    bindParticleData(set);
    refreshBaseOptionsFromExtendParticleData();
    // Comes last because it needs the bound Life checker and the duration_ that the refresh copied
    // from the set.
    values_.life = checkers_[Data::Life].getTimeLineValue(0.0f, duration_);
    return true;
}

void ParticleSystemExtend::bindParticleData(const Data* set) {
    // A static's initialiser runs once, so the first binding in the process registers the listener
    // and later ones add no second.
    static const bool listening = [] {
        manager()->addParticleDataEraseListener(&ParticleSystemEraseHook::erased);
        return true;
    }();
    (void)listening;
    data_ = set;
    for (int type = 0; type < Data::kTimeLineTypeCount; ++type) {
        checkers_[static_cast<size_t>(type)].bind(set->getTimeLineByType(static_cast<TimeLineType>(type)));
    }
    boundSystems().insert(this);
}

// Drops the pointers to the set, its time lines and the frame list. Options already copied, the
// texture and the particles stay as they are.
void ParticleSystemExtend::unbindParticleData() {
    data_ = nullptr;
    for (auto& checker : checkers_) checker.bind(nullptr);
    frameRects_ = nullptr;
    boundSystems().erase(this);
}

void ParticleSystemExtend::refreshBaseOptionsFromExtendParticleData() {
    if (!data_) return;
    const Data& set = *data_;
    bindParticleData(&set);  // the set's time lines may have changed since it was bound
    emitterMode_ = set.emitterMode;
    setBlendFunc(set.blendFunc);
    setTotalParticles(set.totalParticles);
    // Tested again before `set` is read further, since an unbind during the calls above would mean
    // the set is gone.
    if (!data_) return;
    duration_ = set.duration;
    loopForever_ = set.loopForever;
    loopCount_ = set.maxLoops;
    separateXYSize_ = set.separateXYSize;
    // Needs emitterMode_ from above, because the mode decides which of the two direction flags is
    // written.
    setRotationIsDir(set.rotationIsDir);
    continuousEmission_ = set.continuousEmission;
    positionType_ = set.positionType;
    loadTextureFromParticleData();
    resetSystem();
}

// Follows the names down one level per call: {"smoke", "spark"} hands {"spark"} to every nested
// system listed as smoke, and those refresh their own spark systems. A name that is not found ends
// the walk without effect.
void ParticleSystemExtend::refreshBaseOptionsFromExtendParticleData(const std::vector<std::string>& components) {
    if (components.empty()) return;
    auto it = nestedEmitters_.find(components.front());
    if (it == nestedEmitters_.end()) return;
    const std::vector<std::string> rest(components.begin() + 1, components.end());
    const auto systems = it->second;  // a refresh may grow this system's lists
    for (const auto& system : systems) {
        if (rest.empty()) {
            system->refreshBaseOptionsFromExtendParticleData();
        } else {
            system->refreshBaseOptionsFromExtendParticleData(rest);
        }
    }
}

// Needs a bound set. Without a packed name the dynamic texture's clip image is tried first, then
// the set's own image. With one, the atlas is used, and its frames come from the clip when a
// dynamic texture is named, otherwise from the set's texture name. When nothing can be loaded the
// present texture stays.
void ParticleSystemExtend::loadTextureFromParticleData() {
    const Data& set = *data_;
    cc::ExtendParticleDataManager* effects = manager();
    frameRects_ = nullptr;
    const cc::ParticleDynamicTextrueData* dynamic =
        set.dynamicTextureName.empty() ? nullptr : effects->getParticleDynamicTextrueData(set.dynamicTextureName);
    const cc::ParticleClipTextureData* clip = dynamic ? findIn(effects->clipTextures, dynamic->clipName) : nullptr;
    if (set.packedName.empty()) {
        engine::Texture2D* texture = clip ? loadImage(clip->textureName) : nullptr;
        if (!texture) texture = loadImage(set.textureName);
        if (texture) setTexture(texture);
        return;
    }
    const cc::PackedInfo* packed = effects->getPackedData(set.packedName);
    if (!packed) return;
    engine::Texture2D* atlas = loadImage(packed->textureFile);
    if (!set.dynamicTextureName.empty()) {
        if (!dynamic) return;
        if (atlas) setTexture(atlas);
        if (clip) {
            auto frames = packed->frames.find(clip->textureName);
            // Points into the manager's packed data instead of copying it, so it is cleared at
            // each reload and on unbinding.
            if (frames != packed->frames.end() && !frames->second.empty()) frameRects_ = &frames->second;
        }
        return;
    }
    auto frames = packed->frames.find(set.textureName);
    if (atlas && frames != packed->frames.end() && !frames->second.empty()) {
        setTextureWithRect(atlas, frames->second.front());
    }
}

// --- control -----------------------------------------------------------------------------------

void ParticleSystemExtend::resetSystem() {
    // Undoes markFinished(), which also took the system off the scheduler; a reset without the new
    // schedule would leave a finished system standing still.
    finished_ = false;
    scheduleUpdateWithPriority(1);
    stopAllActionsByTag(cc::ExtendParticleDataManager::kPathActionTag);
    if (data_ && !data_->pathName.empty()) manager()->runPathToNode(data_->pathName, this);
    burstTimer_ = 0;
    paused_ = false;
    loopsDone_ = 0;
    active_ = true;
    emitCounter_ = 0;
    elapsed_ = 0;
    previousElapsed_ = 0;
    // Dropping the count is enough to discard the particles; the arrays keep their memory and old
    // contents.
    particleCount_ = 0;
    // The particles the nested emitters followed are gone: they restart paused, until particles
    // are born in their slots again.
    for (auto& entry : nestedEmitters_) {
        for (auto& system : entry.second) {
            // Reset before pause, since resetSystem() clears paused_.
            system->resetSystem();
            system->pauseEmissions();
        }
    }
}

// Moves the clock and the loop counter to their ends, so neither the current loop nor a further
// one is left to run. particleCount_ and the update schedule are untouched, so live particles are
// not removed here.
void ParticleSystemExtend::stopSystem() {
    active_ = false;
    paused_ = true;
    elapsed_ = duration_;
    loopsDone_ = loopCount_;
    emitCounter_ = 0;
    for (auto& entry : nestedEmitters_) {
        for (auto& system : entry.second) system->stopSystem();
    }
}

void ParticleSystemExtend::markFinished() {
    finished_ = true;
    unscheduleUpdate();
}

// --- nested emitters ---------------------------------------------------------------------------

ParticleSystemExtend* ParticleSystemExtend::createNestedSystem(const std::string& name, const std::string& path,
                                                               int zOrder) {
    // Null once the process-wide limit is reached; the callers then stop building and keep a
    // shorter list.
    if (liveNestedSystems_ >= kMaxNestedSystems) return nullptr;
    ParticleSystemQuadExtend* system = ParticleSystemQuadExtend::create();
    if (!system) return nullptr;
    // Set before the slots are charged, as chargeNestedSlots() ignores a system that is not
    // nested.
    system->nestDepth_ = nestDepth_ + 1;
    ++liveNestedSystems_;
    // Charges the slots that create() has already allocated.
    system->chargeNestedSlots(system->particleData_.capacity);
    system->spawnGeneration = spawnGeneration;
    system->setName(name);
    system->setEmitterNamePath(path);
    system->setLocalZOrder(zOrder);
    system->initWithExtendParticalDataNamePath(path);
    // After the binding, because a successful one resets the system and would lift the pause.
    system->pauseEmissions();
    addChild(system, zOrder);
    return system;
}

// With totalParticles_ at 10 and the names {"smoke", "spark"}, up to ten smoke systems are built
// if none are listed yet, then each is asked to add spark for its own total. The number of systems
// multiplies with each level, which the depth limit and the process-wide limit keep bounded.
void ParticleSystemExtend::addParticleSystem(const std::vector<std::string>& components, int zOrder) {
    if (components.empty() || nestDepth_ >= kMaxNestDepth) return;
    const std::string& name = components.front();
    auto it = nestedEmitters_.find(name);
    const std::string path = emitterNamePath_ + "\\" + name;
    if (components.size() == 1) {
        // Just the last name must have a set and be new here. A name on the way down may lack a
        // set; its systems are then built unbound.
        if (it != nestedEmitters_.end() || !manager()->getParticleDataByNamePath(path)) return;
    }
    if (it == nestedEmitters_.end()) {
        std::vector<engine::RefPtr<ParticleSystemExtend>> list;
        list.reserve(static_cast<size_t>(std::max(totalParticles_, 0)));
        for (int i = 0; i < totalParticles_; ++i) {
            ParticleSystemExtend* system = createNestedSystem(name, path, zOrder);
            if (!system) break;
            list.emplace_back(system);
        }
        it = nestedEmitters_.emplace(name, std::move(list)).first;
    }
    if (components.size() == 1) return;
    const std::vector<std::string> rest(components.begin() + 1, components.end());
    const auto systems = it->second;  // a nested system's growth may touch this map
    for (const auto& system : systems) system->addParticleSystem(rest, zOrder);
}

void ParticleSystemExtend::growNestedEmitters(int capacity) {
    for (auto& entry : nestedEmitters_) {
        auto& list = entry.second;
        // An empty list has no system to take the name, path and z order from, so it cannot grow.
        if (list.empty()) continue;
        const std::string name = list.front()->getName();
        const std::string path = list.front()->getEmitterNamePath();
        const int zOrder = list.front()->getLocalZOrder();
        while (static_cast<int>(list.size()) < capacity) {
            ParticleSystemExtend* system = createNestedSystem(name, path, zOrder);
            if (!system) break;
            list.emplace_back(system);
        }
    }
}

// Limits the growth of nested systems to the slots left in the process-wide budget. With a
// capacity of 10, a wish for 50 and 25 slots left, the answer is 35; with none left it stays at
// 10. Systems that are not nested, and requests within the present capacity, pass unchanged.
int ParticleSystemExtend::boundedCapacity(int total) const {
    if (!isNested() || total <= particleData_.capacity) return total;
    const long long room = std::max(kMaxNestedSlots - liveNestedSlots_, 0LL);
    return static_cast<int>(std::min<long long>(total, particleData_.capacity + room));
}

void ParticleSystemExtend::chargeNestedSlots(int added) {
    if (!isNested()) return;
    // The system's own share is remembered so that the destructor returns exactly what was
    // charged.
    chargedSlots_ += added;
    liveNestedSlots_ += added;
}

namespace {

// A death group plays on while it is shown and one of its systems is bound and not finished (a
// system finishes only once its own trails and death groups are done). An empty group or layer,
// or systems without a set, have nothing to wait for.
bool deathGroupPlaysOn(const engine::Node* child) {
    if (child->getTag() != ParticleSystemExtend::kDeathGroupTag || !child->isVisible()) return false;
    if (!dynamic_cast<const cc::ParticleGroup*>(child)) return false;
    for (const engine::Node* layer : child->getChildren()) {
        for (const engine::Node* node : layer->getChildren()) {
            const auto* system = dynamic_cast<const ParticleSystemExtend*>(node);
            if (system && system->getExtendParticleData() && !system->isFinished()) return true;
        }
    }
    return false;
}

}  // namespace

// The system's own particles do not count. What counts is a death group still playing, a nested
// system with particles, or offspring of a nested system at any depth.
bool ParticleSystemExtend::hasLiveOffspring() const {
    for (const engine::Node* child : getChildren()) {
        if (deathGroupPlaysOn(child)) return true;
    }
    for (const auto& entry : nestedEmitters_) {
        for (const auto& system : entry.second) {
            if (system->particleCount_ > 0 || system->hasLiveOffspring()) return true;
        }
    }
    return false;
}

// The flag tells an inherited angle of 0 from no inherited angle; the speed and colour setters
// work the same way.
void ParticleSystemExtend::inheritAngle(float radians) {
    inheritAngle_ = true;
    inheritedAngle_ = radians;
}

void ParticleSystemExtend::inheritSpeed(float speed) {
    inheritSpeed_ = true;
    inheritedSpeed_ = speed;
}

void ParticleSystemExtend::inheritColor(const engine::Color4F& color, const engine::Color4F& changePerSecond) {
    inheritColor_ = true;
    inheritedColor_ = color;
    inheritedColorStep_ = changePerSecond;
}

// --- where particles are drawn -----------------------------------------------------------------

ParticleSystemExtend::Placement::Placement(const ParticleSystemExtend& system) : type_(system.positionType_) {
    // Computed once per placement so that at() can serve many particles without repeating the
    // matrix work. Free particles need the world transform, relative ones just the system's
    // position in its parent.
    if (type_ == kPositionFree) {
        const engine::Vec2 origin = system.convertToWorldSpace(engine::Vec2());
        worldToNode_ = system.getWorldToNodeTransform();
        reference_ = worldToNode_.transformPoint(origin);
    } else if (type_ == kPositionRelative) {
        reference_ = system.getPosition();
    }
}

// Gives the particle's position in the system's node space. The index is not checked, so it must
// be a slot within the arrays; for the remaining position type the stored position is already the
// answer.
engine::Vec2 ParticleSystemExtend::Placement::at(const ParticleDataExtend& p, int i) const {
    float x = p.positionX[i], y = p.positionY[i];
    if (type_ == kPositionFree) {
        // The emission point is stored in world space and brought into node space first, so the
        // shift below also fits a rotated or scaled system.
        const engine::Vec2 emitted = worldToNode_.transformPoint(engine::Vec2(p.emitX[i], p.emitY[i]));
        x -= reference_.x - emitted.x;
        y -= reference_.y - emitted.y;
    } else if (type_ == kPositionRelative) {
        // Takes back the system's movement since the particle was emitted. Emitted at x 100 with
        // the system now at 130, a particle at 5 gives 5 - 30 = -25, which in an unscaled,
        // unrotated system is still 105 in the parent.
        x -= reference_.x - p.emitX[i];
        y -= reference_.y - p.emitY[i];
    }
    return engine::Vec2(x, y);
}

// --- accessors ---------------------------------------------------------------------------------

bool ParticleSystemExtend::getRotationIsDir() const {
    // Each mode has its own flag, so a change of emitterMode_ brings back the one last set for
    // that mode.
    return emitterMode_ != kGravityMode ? radiusRotationIsDir_ : gravityRotationIsDir_;
}

void ParticleSystemExtend::setRotationIsDir(bool follows) {
    (emitterMode_ != kGravityMode ? radiusRotationIsDir_ : gravityRotationIsDir_) = follows;
}

bool ParticleSystemExtend::isBlendAdditive() const { return blendFunc_ == engine::BlendFunc::additive(); }

void ParticleSystemExtend::setBlendAdditive(bool additive) {
    blendFunc_ = engine::particleBlendAdditive(additive, texture_.get());
    updateBlendFunc();
}

void ParticleSystemExtend::setBatchNode(engine::Node* batchNode) {
    batchNode_ = batchNode;
    if (!batchNode_) return;
    // The total can exceed the arrays, as setTotalParticles() does not resize them: with a total
    // of 200 and a capacity of 64, slots 0 to 63 are numbered.
    const int slots = std::min(totalParticles_, particleData_.capacity);
    for (int i = 0; i < slots; ++i) particleData_.atlasSlot[i] = i;
}

void ParticleSystemExtend::setTotalParticles(int total) {
    // 0 is accepted here, although initWithTotalParticles() demands at least 1.
    totalParticles_ = std::clamp(total, 0, kMaxTotalParticles);
}

void ParticleSystemExtend::setTexture(engine::Texture2D* texture) {
    if (texture == texture_.get()) return;
    texture_ = texture;
    updateBlendFunc();
}

// The rectangle is not used here; the call just installs the texture.
void ParticleSystemExtend::setTextureWithRect(engine::Texture2D* texture, const engine::Rect&) { setTexture(texture); }

void ParticleSystemExtend::setBlendFunc(const engine::BlendFunc& blend) {
    // blendFunc_ holds the blend as adapted to the texture, so passing the originally requested
    // one again may still run the update.
    if (blend == blendFunc_) return;
    blendFunc_ = blend;
    updateBlendFunc();
}

void ParticleSystemExtend::updateBlendFunc() {
    // Without a texture there is nothing to adapt to; the blend stays as set until setTexture()
    // comes through here.
    if (texture_) {
        const engine::ParticleBlend drawn = engine::adaptParticleBlend(blendFunc_, *texture_);
        blendFunc_ = drawn.blend;
        opacityModifyRGB_ = drawn.opacityModifyRGB;
    }
    refreshDrawnBlend();
}

void ParticleSystemExtend::refreshDrawnBlend() {
    constexpr uint32_t kSrcAlpha = 0x0302, kOne = 1;
    // Colours of a premultiplied texture already contain their alpha, and a source alpha factor
    // would apply it twice: white at alpha 0.5 is stored as 0.5 and would contribute 0.25. Drawing
    // with factor one keeps the 0.5, while blendFunc_ itself is left as it was set.
    srcAlphaOnPremultiplied_ = texture_ && texture_->hasPremultipliedAlpha() && blendFunc_.src == kSrcAlpha;
    drawnBlend_ = srcAlphaOnPremultiplied_ ? engine::BlendFunc{kOne, blendFunc_.dst} : blendFunc_;
}

void ParticleSystemExtend::setScaleX(float sx) {
    transformSystemDirty_ = true;
    engine::Node::setScaleX(sx);
}

void ParticleSystemExtend::setScaleY(float sy) {
    transformSystemDirty_ = true;
    engine::Node::setScaleY(sy);
}

void ParticleSystemExtend::setScale(float scale) {
    transformSystemDirty_ = true;
    engine::Node::setScale(scale);
}

void ParticleSystemExtend::setRotation(float degrees) {
    transformSystemDirty_ = true;
    engine::Node::setRotation(degrees);
}

// --- scene graph -------------------------------------------------------------------------------

void ParticleSystemExtend::onEnter() {
    // Registered once per process, when the first system enters a scene.
    static const bool purgeHooked = [] {
        engine::Director::getInstance()->addPurgeHook(&ParticleSystemExtend::releaseAllInstances);
        return true;
    }();
    (void)purgeHooked;
    scheduleUpdateWithPriority(1);
    cc::ParticleNode::onEnter();
    // The flag keeps a system from being listed, and retained, twice.
    if (!inAllInstances_) {
        inAllInstances_ = true;
        retain();
        __allInstances.push_back(this);
    }
}

void ParticleSystemExtend::onExit() {
    unscheduleUpdate();
    cc::ParticleNode::onExit();
    // releaseAllInstances() may already have given the list's reference back; another autorelease
    // would drop one too many.
    if (!inAllInstances_) return;
    inAllInstances_ = false;
    auto it = std::find(__allInstances.begin(), __allInstances.end(), this);
    if (it != __allInstances.end()) __allInstances.erase(it);
    autorelease();  // the list's reference; the parent that is letting go still holds one
}

void ParticleSystemExtend::releaseAllInstances() {
    std::vector<ParticleSystemExtend*> listed;
    // Swapped out first, so the walk runs over a private list that onEnter() and onExit() cannot
    // change.
    listed.swap(__allInstances);
    for (ParticleSystemExtend* system : listed) {
        system->inAllInstances_ = false;
        system->autorelease();
    }
}

void ParticleSystemExtend::visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
                                 uint32_t parentFlags) {
    if (!isVisible()) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    sortAllChildren();
    visitChildren(renderer, modelViewTransform_, flags, true);
    visitChildren(renderer, modelViewTransform_, flags, false);
    // The system's own particles are submitted after both passes over the children, nested systems
    // included.
    draw(renderer, modelViewTransform_, flags);
}

// --- editor view -------------------------------------------------------------------------------

void ParticleSystemExtend::createAndUpdateCreateZoneShow(int code) {
    if (!data_) return;
    const bool radius = emitterMode_ != kGravityMode;
    // Shapes come in pairs, an even grey one for the previewed time and an odd red one for the
    // current time. Gravity mode needs one pair for the area; radius mode needs two, nodes 0 and 1
    // for the start radius and 2 and 3 for the end radius.
    const int count = radius ? 4 : 2;
    const engine::Color4F grey(0.7f, 0.7f, 0.7f, 0.4f), red(0.7f, 0.0f, 0.0f, 0.4f);
    // Shapes are created and redrawn for this code alone; other codes just update those that
    // exist.
    if (code == kEditorRebuildCode) {
        for (int n = 0; n < count; ++n) {
            engine::DrawNode*& node = zoneShow_[n];
            if (!node) {
                node = engine::DrawNode::create(2.0f);
                if (!node) continue;
                addChild(node, n % 2 == 0 ? 100 : 101, kEditorShapeTag);
            }
            // Existing nodes are reused, so the old shape must go before the current mode and
            // emitShape are drawn. In gravity mode an emitShape other than 0 or 1 leaves the node
            // empty.
            node->clear();
            const engine::Color4F& colour = n % 2 == 0 ? grey : red;
            if (radius || data_->emitShape == 1) {
                node->drawSolidCircle(engine::Vec2(0, 0), 50, 360, 50, colour);
            } else if (data_->emitShape == 0) {
                node->drawSolidRect(engine::Vec2(-50, -50), engine::Vec2(50, 50), colour);
            }
        }
    }
    // A percentage of the duration: 25 percent of 4 seconds previews the values at second 1.
    const float previewed = manager()->zoneShowPercent * duration_ / 100.0f;
    auto scaleOf = [](float value) {
        // The square is drawn 100 units wide, so an area width of 250 becomes scale 2.5. Zero and
        // negative values become 0.03, which keeps a small mark visible.
        const float s = value / 100.0f;
        return s > 0 ? s : 0.03f;
    };
    for (int n = 0; n < count; ++n) {
        engine::DrawNode* node = zoneShow_[n];
        if (!node) continue;
        const float t = n % 2 == 0 ? previewed : elapsed_;
        if (radius) {
            const TimeLineType type = n < 2 ? Data::StartRadius : Data::EndRadius;
            node->setScale(scaleOf(checkers_[type].getTimeLineValue(t, duration_)));
        } else {
            node->setScaleX(scaleOf(checkers_[Data::AreaWidth].getTimeLineValue(t, duration_)));
            node->setScaleY(scaleOf(checkers_[Data::AreaHeight].getTimeLineValue(t, duration_)));
        }
        // Code 0 hides the shapes, though their scales have still been updated.
        node->setVisible(code != 0);
    }
}
