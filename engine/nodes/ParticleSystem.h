#pragma once
// The standard particle system: an emitter node described by a property-list particle file.
//
//   ParticleSystemQuad* smoke = ParticleSystemQuad::create("effects/smoke.plist");
//   if (smoke) layer->addChild(smoke);     // runs on the node's per-frame update
//
// Two emitter modes:
//   gravity  particles leave at `angle` with `speed`, pulled by gravity and by radial and
//            tangential accelerations (relative to the emitter);
//   radius   particles circle the emitter, their radius going from the start to the end radius
//            while they turn `rotatePerSecond` degrees a second.
// Life, angle, speed, size, colour and spin each come from a value and a variance (the value
// plus a uniform draw in [-1, 1) times the variance). Emission runs at total particles / life
// particles a second for `duration` seconds (-1: for ever); a stopped system lets its live
// particles die out and, with auto-remove set, leaves its parent when the last one is gone.
//
// Position types: FREE particles stay where they were emitted in the world when the emitter
// moves; RELATIVE ones follow the emitter's parent but not the emitter's own moves; GROUPED ones
// move with the emitter.
//
// This class simulates; ParticleSystemQuad draws. Subclasses (extended systems) reach the
// settings, the per-particle arrays and the hooks: addParticles and initParticle (emission),
// update (the frame step), updateParticleQuads and postStep (after each step), updateBlendFunc.
//
// Failures: a missing or malformed file, a maxParticles outside 1..kMaxParticles and a texture
// that can be neither loaded nor decoded from "textureImageData" make the initialisation return
// false (the factories then return null). Non-finite numbers in the file read as 0.
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/core/Node.h"

namespace engine {

class Texture2D;

// Per-particle state, one array per attribute (structure of arrays): the update's passes walk
// contiguous floats. Slots 0 to count - 1 hold the live particles.
struct ParticleData {
    std::vector<float> posX, posY;            // relative to the emission reference
    std::vector<float> startPosX, startPosY;  // emission reference (see the position types)
    std::vector<float> colorR, colorG, colorB, colorA;
    std::vector<float> deltaColorR, deltaColorG, deltaColorB, deltaColorA;  // per second
    std::vector<float> size, deltaSize;
    std::vector<float> rotation, deltaRotation;  // degrees, clockwise
    std::vector<float> timeToLive;
    // Gravity mode.
    std::vector<float> dirX, dirY;  // velocity
    std::vector<float> radialAccel, tangentialAccel;
    // Radius mode.
    std::vector<float> angle, degreesPerSecond;  // radians
    std::vector<float> radius, deltaRadius;

    int capacity = 0;

    // Sizes every array to n slots; false (and no arrays) when the memory cannot be had.
    bool init(int n);
    void release();
    // Copies every attribute of slot `from` over slot `to`.
    void copyParticle(int to, int from);
};

class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    enum class PositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };

    static constexpr float DURATION_INFINITY = -1.0f;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.0f;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.0f;
    static constexpr int kMaxParticles = 65536;

    // A system that simulates but does not draw; ParticleSystemQuad has the same factories.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(int numberOfParticles);

    // initWithTotalParticles(150).
    bool init() override;
    // Reads the property list (through FileUtils) and initialises from it; texture files are
    // looked up beside it first.
    virtual bool initWithFile(const std::string& plistFile);
    // `dirname` is the folder texture file names are relative to ("" for none; ends with '/').
    virtual bool initWithDictionary(const ValueMap& dictionary, const std::string& dirname = "");
    virtual bool initWithTotalParticles(int numberOfParticles);

    // --- control -----------------------------------------------------------------------------
    // Restarts emission from time 0; the live particles vanish.
    virtual void resetSystem();
    // Stops emitting; the live particles keep moving until they die.
    virtual void stopSystem();
    bool isActive() const { return isActive_; }
    bool isFull() const { return particleCount_ == totalParticles_; }
    int getParticleCount() const { return particleCount_; }
    float getElapsed() const { return elapsed_; }
    bool isAutoRemoveOnFinish() const { return isAutoRemoveOnFinish_; }
    void setAutoRemoveOnFinish(bool autoRemove) { isAutoRemoveOnFinish_ = autoRemove; }

    // --- simulation --------------------------------------------------------------------------
    // One frame step: emit, age, remove the dead, move, colour, size, spin, then
    // updateParticleQuads() and postStep().
    void update(float dt) override;
    void updateWithNoTime() { update(0.0f); }
    // Emits up to `count` particles into the free slots (initParticle for each).
    virtual void addParticles(int count);
    // Gives slot `index` a new particle drawn from the settings, emitted from the reference
    // addParticles computed for its call (emissionReference_).
    virtual void initParticle(int index);
    // Turns the live particles into vertex data; the base class draws nothing.
    virtual void updateParticleQuads() {}
    // After the quads were updated (uploads, in renderers that need them).
    virtual void postStep() {}

    void onEnter() override;
    void onExit() override;

    // --- settings ----------------------------------------------------------------------------
    Mode getEmitterMode() const { return emitterMode_; }
    void setEmitterMode(Mode mode) { emitterMode_ = mode; }
    PositionType getPositionType() const { return positionType_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    int getTotalParticles() const { return totalParticles_; }
    // Grows the arrays when needed (false when they cannot grow); resets the system.
    virtual bool setTotalParticles(int total);
    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float rate) { emissionRate_ = rate; }
    const Vec2& getSourcePosition() const { return sourcePosition_; }
    void setSourcePosition(const Vec2& p) { sourcePosition_ = p; }
    const Vec2& getPosVar() const { return posVar_; }
    void setPosVar(const Vec2& v) { posVar_ = v; }
    float getLife() const { return life_; }
    void setLife(float v) { life_ = v; }
    float getLifeVar() const { return lifeVar_; }
    void setLifeVar(float v) { lifeVar_ = v; }
    float getAngle() const { return angle_; }
    void setAngle(float v) { angle_ = v; }
    float getAngleVar() const { return angleVar_; }
    void setAngleVar(float v) { angleVar_ = v; }
    float getStartSize() const { return startSize_; }
    void setStartSize(float v) { startSize_ = v; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setStartSizeVar(float v) { startSizeVar_ = v; }
    float getEndSize() const { return endSize_; }
    void setEndSize(float v) { endSize_ = v; }
    float getEndSizeVar() const { return endSizeVar_; }
    void setEndSizeVar(float v) { endSizeVar_ = v; }
    const Color4F& getStartColor() const { return startColor_; }
    void setStartColor(const Color4F& c) { startColor_ = c; }
    const Color4F& getStartColorVar() const { return startColorVar_; }
    void setStartColorVar(const Color4F& c) { startColorVar_ = c; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColor(const Color4F& c) { endColor_ = c; }
    const Color4F& getEndColorVar() const { return endColorVar_; }
    void setEndColorVar(const Color4F& c) { endColorVar_ = c; }
    float getStartSpin() const { return startSpin_; }
    void setStartSpin(float v) { startSpin_ = v; }
    float getStartSpinVar() const { return startSpinVar_; }
    void setStartSpinVar(float v) { startSpinVar_ = v; }
    float getEndSpin() const { return endSpin_; }
    void setEndSpin(float v) { endSpin_ = v; }
    float getEndSpinVar() const { return endSpinVar_; }
    void setEndSpinVar(float v) { endSpinVar_ = v; }
    // Gravity mode.
    const Vec2& getGravity() const { return gravity_; }
    void setGravity(const Vec2& g) { gravity_ = g; }
    float getSpeed() const { return speed_; }
    void setSpeed(float v) { speed_ = v; }
    float getSpeedVar() const { return speedVar_; }
    void setSpeedVar(float v) { speedVar_ = v; }
    float getRadialAccel() const { return radialAccel_; }
    void setRadialAccel(float v) { radialAccel_ = v; }
    float getRadialAccelVar() const { return radialAccelVar_; }
    void setRadialAccelVar(float v) { radialAccelVar_ = v; }
    float getTangentialAccel() const { return tangentialAccel_; }
    void setTangentialAccel(float v) { tangentialAccel_ = v; }
    float getTangentialAccelVar() const { return tangentialAccelVar_; }
    void setTangentialAccelVar(float v) { tangentialAccelVar_ = v; }
    bool getRotationIsDir() const { return rotationIsDir_; }
    void setRotationIsDir(bool v) { rotationIsDir_ = v; }
    // Radius mode.
    float getStartRadius() const { return startRadius_; }
    void setStartRadius(float v) { startRadius_ = v; }
    float getStartRadiusVar() const { return startRadiusVar_; }
    void setStartRadiusVar(float v) { startRadiusVar_ = v; }
    float getEndRadius() const { return endRadius_; }
    void setEndRadius(float v) { endRadius_ = v; }
    float getEndRadiusVar() const { return endRadiusVar_; }
    void setEndRadiusVar(float v) { endRadiusVar_ = v; }
    float getRotatePerSecond() const { return rotatePerSecond_; }
    void setRotatePerSecond(float v) { rotatePerSecond_ = v; }
    float getRotatePerSecondVar() const { return rotatePerSecondVar_; }
    void setRotatePerSecondVar(float v) { rotatePerSecondVar_ = v; }

    // Texture and blending. Setting a texture keeps a reference and adapts the blend function to
    // its alpha (see updateBlendFunc).
    Texture2D* getTexture() const { return texture_.get(); }
    virtual void setTexture(Texture2D* texture);
    const BlendFunc& getBlendFunc() const { return blendFunc_; }
    void setBlendFunc(const BlendFunc& blend);
    bool isBlendAdditive() const;
    void setBlendAdditive(bool additive);
    // Whether vertex colours are premultiplied by their alpha.
    bool isOpacityModifyRGB() const { return opacityModifyRGB_; }
    void setOpacityModifyRGB(bool v) { opacityModifyRGB_ = v; }
    const std::string& getConfigName() const { return configName_; }
    const std::string& getPlistFile() const { return plistFile_; }
    const ParticleData& getParticleData() const { return particleData_; }

    ParticleSystem();

protected:
    ~ParticleSystem() override;
    // The premultiplied-alpha default (ONE, ONE_MINUS_SRC_ALPHA) becomes non-premultiplied
    // blending for a texture without premultiplied alpha; with one, vertex colours are
    // premultiplied.
    virtual void updateBlendFunc();
    // Loads the file texture or decodes the embedded one; false when neither gives a texture.
    bool loadTexture(const ValueMap& dictionary, const std::string& dirname);
    // The emission reference of a new particle by position type.
    Vec2 emissionReference() const;

    // Settings.
    Mode emitterMode_ = Mode::GRAVITY;
    PositionType positionType_ = PositionType::FREE;
    std::string configName_;
    std::string plistFile_;
    float duration_ = DURATION_INFINITY;
    float emissionRate_ = 0;
    Vec2 sourcePosition_;
    Vec2 posVar_;
    float life_ = 0, lifeVar_ = 0;
    float angle_ = 0, angleVar_ = 0;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;
    Color4F startColor_, startColorVar_{0, 0, 0, 0}, endColor_, endColorVar_{0, 0, 0, 0};
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    Vec2 gravity_;
    float speed_ = 0, speedVar_ = 0;
    float radialAccel_ = 0, radialAccelVar_ = 0;
    float tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    bool rotationIsDir_ = false;
    float startRadius_ = 0, startRadiusVar_ = 0, endRadius_ = 0, endRadiusVar_ = 0;
    float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;
    float yCoordFlipped_ = 1;
    RefPtr<Texture2D> texture_;
    BlendFunc blendFunc_ = BlendFunc::premultiplied();
    bool opacityModifyRGB_ = false;

    // State.
    ParticleData particleData_;
    int totalParticles_ = 0;
    int particleCount_ = 0;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    Vec2 emissionReference_;  // of the particles being emitted now
    bool isActive_ = true;
    bool isAutoRemoveOnFinish_ = false;
};

}  // namespace engine
