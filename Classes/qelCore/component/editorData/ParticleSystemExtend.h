#pragma once
// The extended particle system: one emitter of an editor-made particle effect. It keeps the model
// of the engine's standard particle system (gravity or radius mode; life, angle, speed, size,
// colour and spin from value and variance pairs) but takes almost every value from a time line of
// its bound parameter set (cc::ExtendParticleData), sampled at emitter time (the elapsed time of
// the loop against the duration) or at particle time (age against life span). It emits from a
// rectangle, an ellipse or a custom create zone, filled or on the outline only; continuously or in
// bursts, for ever or for a count of loops; and fires the set's emitter and particle events into
// the effect data manager's handlers.
//
//   auto* system = ParticleSystemQuadExtend::create();            // capacity 1, unbound
//   system->setEmitterNamePath("fountain\\main\\water");          // before binding (nested paths)
//   system->initWithExtendParticalDataNamePath("fountain\\main\\water");  // grows, textures, resets
//   system->setStopCallback([] { ... });                         // the owning layer's counters
//   layer->addChild(system);                                      // runs on the per-frame update
//
// This class simulates; ParticleSystemQuadExtend (the class effects instantiate) turns the
// particles into quads after every update and draws them. The property-list path (create(file),
// initWithFile, initWithDictionary) reads a standard particle file into the settings, but such a
// system has no parameter set and its update does nothing.
//
// Per-frame update (update(dt), priority 1; ParticleSystemExtendUpdate.cpp):
//   1. nothing while allPause_ is set and pauseStepTime_ is below 1, or while no set is bound;
//   2. the editor's view of the emission area (editor mode, the manager's zoneShow* fields);
//   3. while active: emission (continuous: a time credit at type-0 limit / life span particles a
//      second, one particle forced at emitter time 0; bursts: up to the limit whenever the burst
//      timer reaches the type-65 interval, every update without one), the emitter time, emitter
//      events, the loop's end;
//   4. aging and particle events; 5. dying (the last live particle takes the dead one's slot and
//      is examined at the next update); 6. finishing; 7. motion (radius or gravity mode);
//   8. colour (the type-61 alpha override); 9. size; 10. spin; 11. updateParticleQuads(), then
//      postStep() when visible.
// Emission (addParticles(n)) samples the emitter-time lines once per call; the particle-time
// lines (types 9, 61, 64, and 28, 33, 38 in the renderer) are sampled per particle.
//
// Finishing: a system that is not looping for ever, whose emitter time passed the duration, whose
// loops are done and whose last particle is gone - or one stopped with stopSystem() once its last
// particle is gone - unschedules its update and calls the stop callback; when the set has
// autoRemoveOnFinish it then calls the finish callback and leaves its parent (is hidden in the
// manager's editor mode). Its nested systems' live particles and its death groups (shown, with a
// bound system not yet finished) play out first: until they are done the system keeps updating
// without finishing, so leaving does not cut them off. Nested systems never hide or remove
// themselves.
//
// Events fire synchronously inside the update through cc::ExtendParticleDataManager::fireEvent,
// each once, when an update's step of time reaches it: an event at p percent fires in the update
// whose interval (previous, new] holds p, the first update of a loop or of a life also taking its
// start ([0, new]). Handlers may remove the system or its group, reset or stop it, or erase its
// parameter set: the system stays alive to the end of the update and stops the update where its
// set went away.
//
// Where particles are drawn (Placement): at their position in node space, moved for the free and
// relative position types by how far the emitter has moved since they were emitted. Nested
// systems follow their particle there, and death groups appear there.
//
// Nested emitters (the effect tree builds them with addParticleSystem):
//   nestedEmitters() maps a nested emitter's own name to one system per particle slot of this
//   system (its capacity), children of this system. A slot's systems are created paused; a
//   particle born in the slot resumes them (and hands its direction, speed and colour to the
//   ones whose sets inherit them); they follow the particle; its death pauses them; a dying
//   particle's slot takes the last live one's systems. resetSystem() and stopSystem() reach
//   them; setTotalParticles() grows every list with the capacity. The lists hold references, so
//   a nested system is kept until its owner goes. Limits, so that no effect file can make a frame
//   grow without end: nesting stops kMaxNestDepth levels below a top system, no nested system is
//   made while kMaxNestedSystems of them are alive in the process (a list may then be shorter
//   than the capacity: every walk checks its length), and nested systems grow their capacity
//   only while all of them together hold fewer than kMaxNestedSlots particle slots.
// Death groups: a dying particle calls spawnDeathGroup(slot), which asks the manager for a
//   spawned group of the set's deathGroupName (createSpawnedGroup: tag 678, generation and
//   count limits) and adds it as a child where the particle was drawn. In editor mode, hidden
//   (finished) death groups among the children are removed first.
//
// Binding registers an erase listener with the manager: erasing the bound set unbinds the system
// (no set, no time lines), so it never reads an erased set. Engine thread only.
#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/nodes/ParticleDefinition.h"
#include "engine/nodes/Protocols.h"
#include "qelCore/component/editorData/ExtendParticleData.h"
#include "qelCore/component/editorData/ParticleDataExtend.h"
#include "qelCore/component/editorData/ParticleGroup.h"
#include "qelCore/component/editorData/ParticleNode.h"

namespace engine {
class DrawNode;
class Texture2D;
}  // namespace engine

struct ParticleEmissionRandom;

class ParticleSystemExtend : public cc::ParticleNode,
                             public engine::TextureProtocol,
                             public engine::PlayableProtocol {
public:
    using Callback = std::function<void()>;
    using TimeLineType = cc::ExtendParticleData::TimeLineType;
    using NestedEmitters = std::unordered_map<std::string, std::vector<engine::RefPtr<ParticleSystemExtend>>>;

    enum EmitterMode { kGravityMode = 0, kRadiusMode = 1 };
    enum PositionType { kPositionFree = 0, kPositionRelative = 1, kPositionGrouped = 2 };
    // Tag of death groups (and of the groups events spawn).
    static constexpr int kDeathGroupTag = cc::ParticleGroup::kSpawnedGroupTag;
    // Limits of nested emitters (see the header).
    static constexpr int kMaxNestDepth = 8;
    static constexpr int kMaxNestedSystems = 8192;
    static constexpr long long kMaxNestedSlots = 262144;
    // Tag of the editor view's shapes.
    static constexpr int kEditorShapeTag = 100;
    // The editor view's code that (re)builds its shapes.
    static constexpr int kEditorRebuildCode = 119;
    // Capacity range; beyond 16,384 quads the renderer splits the draw where indices are 16 bits.
    static constexpr int kMaxTotalParticles = cc::ExtendParticleData::kMaxTotalParticles;

    // --- process-wide switches (engine thread) --------------------------------------------------
    static float __totalParticleCountFactor;  // multiplies every system's type-0 limit
    static std::vector<ParticleSystemExtend*> __allInstances;  // the systems in the scene graph
    static bool allPause_;                   // pauses every system's update ...
    static int pauseStepTime_;               // ... except while this is 1 or more
    static int ParticleDebugShowOpacity;     // opacity of effect groups' and layers' debug squares

    static void setTotalParticleCountFactor(float factor) { __totalParticleCountFactor = factor; }
    static const std::vector<ParticleSystemExtend*>& getAllParticleSystems() { return __allInstances; }

    // --- creation (null on failure; the result is autoreleased) ---------------------------------
    static ParticleSystemExtend* create(const std::string& plistFile);
    static ParticleSystemExtend* createWithTotalParticles(int numberOfParticles);
    // Returned even when no parameter set has that name path (it then stays inert).
    static ParticleSystemExtend* createWithExtendParticalDataNamePath(const std::string& namePath);

    // initWithTotalParticles(1).
    bool init() override;
    // Fresh arrays of n slots (1 to kMaxTotalParticles); the modes, blend function and flags of a
    // new system. False when the arrays cannot be had.
    virtual bool initWithTotalParticles(int numberOfParticles);
    // The property-list path: the file through the engine's full-path lookup and
    // cc::ParticleDataManager, its folder for the texture.
    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(const engine::ValueMap& dictionary, const std::string& dirname = "");
    // Binds the parameter set of the name path (false when the manager has none, the system then
    // unbound): the 66 time lines, the base options (refreshBaseOptionsFromExtendParticleData) and
    // the life span at time 0.
    bool initWithExtendParticalDataNamePath(const std::string& namePath);
    // Re-reads the bound set: its time lines (a set edited in place takes effect here), modes,
    // blend function, capacity, duration, loops, flags, position type and texture; then resets
    // the system. Nothing without a bound set.
    void refreshBaseOptionsFromExtendParticleData();
    // The same for the nested emitters named by the components below this system.
    void refreshBaseOptionsFromExtendParticleData(const std::vector<std::string>& components);

    // --- control --------------------------------------------------------------------------------
    // Emission from time 0, every particle gone, the motion path restarted; reaches the nested
    // emitters. Schedules the update.
    void resetSystem();
    // Stops emitting (the loops count as done); the live particles keep moving and dying.
    void stopSystem();
    void start() override { resetSystem(); }
    void stop() override { stopSystem(); }
    virtual void pauseEmissions() { paused_ = true; }
    virtual void resumeEmissions() { paused_ = false; }
    virtual bool isPaused() const { return paused_; }
    virtual bool isActive() const { return active_; }
    bool isFull() const { return particleCount_ == totalParticles_; }
    // The update with a step of 0.
    virtual void updateWithNoTime() { update(0.0f); }

    // --- simulation -----------------------------------------------------------------------------
    void update(float dt) override;
    // Emits n particles into the slots from the live count on (the update asks for no more than
    // the free slots; a larger n is cut to them). Nothing while emissions are paused.
    void addParticles(int count);
    // Turns the live particles into vertex data (the quad renderer); nothing here.
    virtual void updateParticleQuads() {}
    // After the quads were written, when the node is visible (the quad renderer); nothing here.
    virtual void postStep() {}

    // --- nested emitters and death groups -------------------------------------------------------
    // Creates the nested emitters named by the components below this system: one component c
    // makes the list of c (one paused system per slot, bound to prefix\c) when the manager holds
    // that set; more components pass the rest on to every system of the first one's list, making
    // that list first when missing.
    void addParticleSystem(const std::vector<std::string>& components, int zOrder);
    const NestedEmitters& nestedEmitters() const { return nestedEmitters_; }
    // A nested system (made by addParticleSystem) and how many levels below its top system.
    bool isNested() const { return nestDepth_ > 0; }
    int getNestDepth() const { return nestDepth_; }
    static int liveNestedSystems() { return liveNestedSystems_; }
    static long long liveNestedSlots() { return liveNestedSlots_; }
    // This system's full name path, the prefix of its nested emitters' paths.
    void setEmitterNamePath(const std::string& path) { emitterNamePath_ = path; }
    const std::string& getEmitterNamePath() const { return emitterNamePath_; }
    // Set by a parent particle: its direction (radians), speed and colour for every particle this
    // system emits from then on.
    void inheritAngle(float radians);
    void inheritSpeed(float speed);
    void inheritColor(const engine::Color4F& color, const engine::Color4F& changePerSecond);

    // --- callbacks of the owning layer ------------------------------------------------------------
    void setFinishCallback(Callback callback) { finishCallback_ = std::move(callback); }
    void setStopCallback(Callback callback) { stopCallback_ = std::move(callback); }

    // --- accessors ------------------------------------------------------------------------------
    virtual bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    virtual void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    virtual const engine::Vec2& getGravity() const { return values_.gravity; }
    virtual void setGravity(const engine::Vec2& gravity) { values_.gravity = gravity; }
    virtual float getSpeed() const { return values_.speed; }
    virtual void setSpeed(float v) { values_.speed = v; }
    virtual float getSpeedVar() const { return values_.speedVar; }
    virtual void setSpeedVar(float v) { values_.speedVar = v; }
    virtual float getTangentialAccel() const { return values_.tangentialAccel; }
    virtual void setTangentialAccel(float v) { values_.tangentialAccel = v; }
    virtual float getTangentialAccelVar() const { return values_.tangentialAccelVar; }
    virtual void setTangentialAccelVar(float v) { values_.tangentialAccelVar = v; }
    virtual float getRadialAccel() const { return values_.radialAccel; }
    virtual void setRadialAccel(float v) { values_.radialAccel = v; }
    virtual float getRadialAccelVar() const { return values_.radialAccelVar; }
    virtual void setRadialAccelVar(float v) { values_.radialAccelVar = v; }
    // The flag of the emitter mode in force: radius mode's in radius mode, gravity mode's else.
    virtual bool getRotationIsDir() const;
    virtual void setRotationIsDir(bool follows);
    virtual float getStartRadius() const { return values_.startRadius; }
    virtual void setStartRadius(float v) { values_.startRadius = v; }
    virtual float getStartRadiusVar() const { return values_.startRadiusVar; }
    virtual void setStartRadiusVar(float v) { values_.startRadiusVar = v; }
    virtual float getEndRadius() const { return values_.endRadius; }
    virtual void setEndRadius(float v) { values_.endRadius = v; }
    virtual float getEndRadiusVar() const { return values_.endRadiusVar; }
    virtual void setEndRadiusVar(float v) { values_.endRadiusVar = v; }
    virtual float getRotatePerSecond() const { return values_.rotatePerSecond; }
    virtual void setRotatePerSecond(float v) { values_.rotatePerSecond = v; }
    virtual float getRotatePerSecondVar() const { return values_.rotatePerSecondVar; }
    virtual void setRotatePerSecondVar(float v) { values_.rotatePerSecondVar = v; }
    // Additive is (SRC_ALPHA, ONE); off selects the default blending that suits the texture.
    virtual bool isBlendAdditive() const;
    virtual void setBlendAdditive(bool additive);
    // No particle batch node exists in this engine; one set here is only stored and numbered
    // (atlasSlot), and the system then leaves the drawing to it.
    virtual engine::Node* getBatchNode() const { return batchNode_; }
    virtual void setBatchNode(engine::Node* batchNode);
    virtual int getTotalParticles() const { return totalParticles_; }
    // Stores the capacity asked for (the quad renderer grows its storage).
    virtual void setTotalParticles(int total);
    engine::Texture2D* getTexture() const override { return texture_.get(); }
    // Keeps a reference to a new texture and adapts the blend function (updateBlendFunc).
    void setTexture(engine::Texture2D* texture) override;
    // Here only setTexture; the quad renderer also sets the texture coordinates.
    virtual void setTextureWithRect(engine::Texture2D* texture, const engine::Rect& rect);
    void setBlendFunc(const engine::BlendFunc& blend) override;
    const engine::BlendFunc& getBlendFunc() const override { return blendFunc_; }
    // Whether vertex colours are premultiplied by their alpha.
    virtual void setOpacityModifyRGB(bool modify) { opacityModifyRGB_ = modify; }
    virtual bool isOpacityModifyRGB() const { return opacityModifyRGB_; }

    using engine::Node::setScale;
    void setScaleX(float sx) override;
    void setScaleY(float sy) override;
    void setScale(float scale) override;
    void setRotation(float degrees) override;

    // What the simulation holds, for the renderer, the tools and the tests.
    int getParticleCount() const { return particleCount_; }
    // The slots of the particle arrays; they cap emission.
    int getAllocatedParticles() const { return particleData_.capacity; }
    const ParticleDataExtend& getParticleData() const { return particleData_; }
    const cc::ExtendParticleData* getExtendParticleData() const { return data_; }
    const std::string& getBoundNamePath() const { return boundNamePath_; }
    float getElapsed() const { return elapsed_; }
    float getDuration() const { return duration_; }
    int getLoopsDone() const { return loopsDone_; }
    int getLoopCount() const { return loopCount_; }
    bool isLoopForever() const { return loopForever_; }
    float getEmissionRate() const { return emissionRate_; }
    float getLife() const { return values_.life; }
    int getEmitterMode() const { return emitterMode_; }
    int getPositionType() const { return positionType_; }
    float getBurstTimer() const { return burstTimer_; }
    const std::string& getPlistFile() const { return plistFile_; }
    const std::string& getConfigName() const { return configName_; }
    // True once the update found the system finished (until it is reset).
    bool isFinished() const { return finished_; }

    void onEnter() override;
    void onExit() override;
    // Children first (negative z, then the rest), the system's own quads last: particles lie above
    // nested emitters, death groups and editor shapes.
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) override;

    ParticleSystemExtend();

protected:
    ~ParticleSystemExtend() override;

    // The blend function and vertex-colour rule once a texture is set (engine::adaptParticleBlend).
    virtual void updateBlendFunc();
    // The value of a time line at emitter time / at a particle's time.
    float emitterValue(TimeLineType type) {
        return checkers_[static_cast<size_t>(type)].getTimeLineValue(elapsed_, duration_);
    }
    float particleValue(TimeLineType type, int i) {
        const float span = particleData_.lifeSpan[i];
        return checkers_[static_cast<size_t>(type)].getTimeLineValue(span - particleData_.lifeLeft[i], span);
    }
    bool hasTimeLine(TimeLineType type) const { return checkers_[static_cast<size_t>(type)].timeLine != nullptr; }
    // Grows the nested lists to the capacity n (the quad renderer's setTotalParticles).
    void growNestedEmitters(int capacity);
    // The capacity a nested system may grow to (all of a top system's within kMaxNestedSlots);
    // `total` itself for a top system. chargeNestedSlots counts slots a nested system added.
    int boundedCapacity(int total) const;
    void chargeNestedSlots(int added);

    // Where the particles are drawn, in node space (see the header). Taken once per update: the
    // free type inverts the node's world transform.
    class Placement {
    public:
        explicit Placement(const ParticleSystemExtend& system);
        engine::Vec2 at(const ParticleDataExtend& p, int i) const;

    private:
        int type_;
        engine::Mat4 worldToNode_;
        engine::Vec2 reference_;  // free: the node's origin in node space; relative: its position
    };
    // The editor's view of the emission area: code 119 (re)builds the shapes, 0 hides them, any
    // other code rescales and shows them.
    void createAndUpdateCreateZoneShow(int code);

    // Colours are drawn premultiplied: with opacityModifyRGB, or when a (SRC_ALPHA, x) blend meets
    // a premultiplied texture, which is then drawn as (ONE, x) so its edges stay clean.
    bool drawsPremultipliedColours() const { return opacityModifyRGB_ || srcAlphaOnPremultiplied_; }
    const engine::BlendFunc& drawnBlendFunc() const { return drawnBlend_; }

    // --- settings and state ----------------------------------------------------------------------
    Callback finishCallback_;
    Callback stopCallback_;
    bool autoRemoveOnFinish_ = false;
    std::string plistFile_;
    float elapsed_ = 0;          // emitter time within the loop
    float previousElapsed_ = 0;  // at the previous update
    // The value and variance pairs of the standard model (life, angle in degrees, sizes, colours,
    // spins, gravity-mode speeds and accelerations, radius-mode radii and turns), as a property
    // list gives them and as emission stores them from the time lines.
    engine::ParticleDefinition values_;
    bool gravityRotationIsDir_ = false;
    bool radiusRotationIsDir_ = false;

    ParticleDataExtend particleData_;
    std::string configName_;
    float emitCounter_ = 0;  // time credit of continuous emission
    engine::Node* batchNode_ = nullptr;
    int atlasIndex_ = 0;
    bool transformSystemDirty_ = false;
    bool active_ = true;
    int particleCount_ = 0;
    float duration_ = 0;
    bool loopForever_ = true;
    int loopCount_ = 1;
    int loopsDone_ = 0;
    bool separateXYSize_ = false;
    float halfWidth_ = 0, halfHeight_ = 0;  // the emission area
    int emitterMode_ = kGravityMode;
    float emissionRate_ = 0;
    int totalParticles_ = 0;
    engine::RefPtr<engine::Texture2D> texture_;
    engine::BlendFunc blendFunc_ = engine::BlendFunc::premultiplied();
    bool opacityModifyRGB_ = false;
    int yCoordFlipped_ = 1;
    bool continuousEmission_ = true;
    float burstTimer_ = 0;
    int positionType_ = kPositionFree;
    bool paused_ = false;
    std::string boundNamePath_;
    const cc::ExtendParticleData* data_ = nullptr;  // not owned; unbound when the manager erases it
    std::array<cc::ExtendParticleData::TimeLineChecker, cc::ExtendParticleData::kTimeLineTypeCount> checkers_;
    NestedEmitters nestedEmitters_;
    std::string emitterNamePath_;
    engine::DrawNode* zoneShow_[4] = {nullptr, nullptr, nullptr, nullptr};  // children, not owned
    bool inheritAngle_ = false, inheritSpeed_ = false, inheritColor_ = false;
    float inheritedAngle_ = 0;  // radians
    float inheritedSpeed_ = 0;
    engine::Color4F inheritedColor_, inheritedColorStep_;
    const std::vector<engine::Rect>* frameRects_ = nullptr;  // packed-atlas frames of the animation

private:
    friend struct ParticleSystemEraseHook;
    void bindParticleData(const cc::ExtendParticleData* data);
    void unbindParticleData();
    void loadTextureFromParticleData();
    void refreshDrawnBlend();
    void markFinished();

    // Update steps (ParticleSystemExtendUpdate.cpp); false when the update must end (the set
    // went away inside an event handler, or the system finished).
    bool emitAndAdvance(float dt);
    void fireEmitterEvents();
    bool ageParticles(float dt);
    void removeDeadParticles();
    bool finishIfDone();
    void moveParticles(float dt);
    void fireEvent(const cc::EventData& event, float x, float y);
    // The point (x, y) of this system as an event's position (see the header of the update).
    engine::Vec2 eventPosition(const cc::EventData& event, float x, float y) const;

    // Emission steps.
    engine::Vec2 emissionReference() const;
    void emitPositions(int first, int count, ParticleEmissionRandom& random);
    void emitColours(int first, int count, ParticleEmissionRandom& random);
    void emitSizes(int first, int count, ParticleEmissionRandom& random);

    // Per-slot nested emitters.
    ParticleSystemExtend* createNestedSystem(const std::string& name, const std::string& path, int zOrder);
    void pauseNested(int slot);
    void swapNested(int slot, int other);
    void moveNested(int slot, const engine::Vec2& at);
    void resumeNested(int slot);
    void spawnDeathGroup(int slot);
    // Nested systems with live particles, or death groups still playing, below this system.
    bool hasLiveOffspring() const;
    // The registry's references, dropped when the director ends.
    static void releaseAllInstances();

    bool finished_ = false;
    engine::BlendFunc drawnBlend_ = engine::BlendFunc::premultiplied();
    bool srcAlphaOnPremultiplied_ = false;
    bool inAllInstances_ = false;
    int nestDepth_ = 0;
    long long chargedSlots_ = 0;  // this nested system's share of liveNestedSlots_
    static int liveNestedSystems_;
    static long long liveNestedSlots_;
};
