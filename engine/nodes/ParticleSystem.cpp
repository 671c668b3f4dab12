/*
 * Emits, ages and moves particles held in parallel arrays, where the live ones fill slots 0 to
 * particleCount_ - 1 without gaps. Initialising from a file reads a definition, allocates the
 * arrays, copies the settings and loads the texture, and fails if any of these steps does. Each
 * update emits what is due, ages and removes particles, moves the rest by the rules of the emitter
 * mode, then advances colour, size and rotation before the quads are updated. Changes of texture
 * or blending pass through updateBlendFunc, which keeps the blend pair and the vertex-colour rule
 * in step with the texture.
 */
#include "engine/nodes/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/Random.h"
#include "engine/nodes/ParticleDefinition.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

// Uniform in [-1, 1): the variance draw.
inline float randomMinus1To1() { return randomFloat(-1.0f, 1.0f); }

// The fold runs the assignment on each array in turn, so all get the same length and start at
// zero.
template <class... Arrays>
void resizeAll(size_t n, Arrays&... arrays) {
    (arrays.assign(n, 0.0f), ...);
}

// Swapping with an empty temporary gives the memory back; clear() would keep it allocated.
template <class... Arrays>
void releaseAll(Arrays&... arrays) {
    (std::vector<float>().swap(arrays), ...);
}

template <class... Arrays>
void copyAll(size_t to, size_t from, Arrays&... arrays) {
    ((arrays[to] = arrays[from]), ...);
}

}  // namespace

// --- per-particle arrays ------------------------------------------------------------------------

#define ENGINE_PARTICLE_ARRAYS                                                                        \
    posX, posY, startPosX, startPosY, colorR, colorG, colorB, colorA, deltaColorR, deltaColorG,       \
        deltaColorB, deltaColorA, size, deltaSize, rotation, deltaRotation, timeToLive, dirX, dirY,  \
        radialAccel, tangentialAccel, angle, degreesPerSecond, radius, deltaRadius

// The macro list decides which arrays are sized, freed and copied. A new per-particle array must
// be added there, or it stays empty and is left behind when a particle changes slot.
bool ParticleData::init(int n) {
    if (n < 0) return false;
    try {
        resizeAll(size_t(n), ENGINE_PARTICLE_ARRAYS);
    } catch (const std::bad_alloc&) {
        // An allocation may fail when some arrays have already grown; releasing all of them avoids
        // unequal lengths and leaves capacity at 0.
        release();
        return false;
    }
    capacity = n;
    return true;
}

void ParticleData::release() {
    releaseAll(ENGINE_PARTICLE_ARRAYS);
    capacity = 0;
}

void ParticleData::copyParticle(int to, int from) {
    // Copying a slot onto itself is an expected call: it happens when the particle that died is
    // already the last one.
    if (to == from || to < 0 || from < 0 || to >= capacity || from >= capacity) return;
    copyAll(size_t(to), size_t(from), ENGINE_PARTICLE_ARRAYS);
}

#undef ENGINE_PARTICLE_ARRAYS

// --- creation -----------------------------------------------------------------------------------

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() = default;

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ParticleSystem* system = new ParticleSystem();
    return autoreleaseIf(system, system->initWithFile(plistFile));
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int numberOfParticles) {
    ParticleSystem* system = new ParticleSystem();
    return autoreleaseIf(system, system->initWithTotalParticles(numberOfParticles));
}

bool ParticleSystem::init() { return initWithTotalParticles(150); }

bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    // The range is checked before anything is allocated or reset, so a definition without
    // "maxParticles", which reads as 0, is refused here.
    if (numberOfParticles < 1 || numberOfParticles > kMaxParticles) return false;
    if (!Node::init()) return false;
    // Freeing the old arrays first means a second initialisation never holds both sets in memory.
    particleData_.release();
    if (!particleData_.init(numberOfParticles)) return false;
    totalParticles_ = numberOfParticles;
    particleCount_ = 0;
    isActive_ = true;
    positionType_ = PositionType::FREE;
    emitterMode_ = Mode::GRAVITY;
    isAutoRemoveOnFinish_ = false;
    blendFunc_ = BlendFunc::premultiplied();
    emitCounter_ = 0;
    elapsed_ = 0;
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(plistFile);
    if (path.empty()) return false;
    const ValueMap dict = files->getValueMapFromFile(path);
    if (dict.empty()) return false;
    // Must be set before initWithDictionary, because loadTexture passes this path as the cache key
    // for an embedded image.
    plistFile_ = path;
    // Texture names are relative to the file's folder.
    const size_t slash = path.find_last_of('/');
    // "effects/fire.plist" gives "effects/". The slash is kept because the folder and the texture
    // name are joined directly.
    return initWithDictionary(dict, slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
}

bool ParticleSystem::initWithDictionary(const ValueMap& dict, const std::string& dirname) {
    const ParticleDefinition d = readParticleDefinition(dict);
    // Has to come before the assignments below: it resets the blend function and emitter mode to
    // defaults, which would otherwise overwrite the values from the file.
    if (!initWithTotalParticles(d.maxParticles)) return false;

    configName_ = d.configName;
    angle_ = d.angle;
    angleVar_ = d.angleVar;
    duration_ = d.duration;
    blendFunc_ = d.blend;
    startColor_ = d.startColor;
    startColorVar_ = d.startColorVar;
    endColor_ = d.endColor;
    endColorVar_ = d.endColorVar;
    startSize_ = d.startSize;
    startSizeVar_ = d.startSizeVar;
    endSize_ = d.endSize;
    endSizeVar_ = d.endSizeVar;
    // The file's source position moves the node itself; sourcePosition_, the offset of new
    // particles inside the node, is not touched.
    setPosition(d.sourcePosition);
    posVar_ = d.posVar;
    startSpin_ = d.startSpin;
    startSpinVar_ = d.startSpinVar;
    endSpin_ = d.endSpin;
    endSpinVar_ = d.endSpinVar;
    emitterMode_ = d.radiusMode ? Mode::RADIUS : Mode::GRAVITY;
    gravity_ = d.gravity;
    speed_ = d.speed;
    speedVar_ = d.speedVar;
    radialAccel_ = d.radialAccel;
    radialAccelVar_ = d.radialAccelVar;
    tangentialAccel_ = d.tangentialAccel;
    tangentialAccelVar_ = d.tangentialAccelVar;
    rotationIsDir_ = d.rotationIsDir;
    startRadius_ = d.startRadius;
    startRadiusVar_ = d.startRadiusVar;
    endRadius_ = d.endRadius;
    endRadiusVar_ = d.endRadiusVar;
    rotatePerSecond_ = d.rotatePerSecond;
    rotatePerSecondVar_ = d.rotatePerSecondVar;
    life_ = std::max(d.life, 0.0f);
    lifeVar_ = d.lifeVar;
    // 300 particles living 2 seconds are emitted at 150 per second, so about as many die as are
    // born once the system is full. A life of 0 gives rate 0, and update then emits nothing.
    emissionRate_ = life_ > 0 ? float(totalParticles_) / life_ : 0.0f;
    yCoordFlipped_ = d.yCoordFlipped;
    opacityModifyRGB_ = false;

    return loadTexture(dict, dirname);
}

bool ParticleSystem::loadTexture(const ValueMap& dict, const std::string& dirname) {
    Texture2D* texture = loadParticleTexture(dict, dirname, plistFile_);
    if (!texture) return false;
    setTexture(texture);
    return true;
}

// --- texture and blending -----------------------------------------------------------------------

void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture == texture_.get()) return;
    texture_ = texture;
    updateBlendFunc();
}

void ParticleSystem::setBlendFunc(const BlendFunc& blend) {
    if (blend == blendFunc_) return;
    blendFunc_ = blend;
    updateBlendFunc();
}

void ParticleSystem::updateBlendFunc() {
    // With no texture there is nothing to adapt to; the requested blend waits until setTexture
    // calls this again.
    if (!texture_) return;
    const ParticleBlend drawn = adaptParticleBlend(blendFunc_, *texture_);
    // The adapted pair replaces the requested one, so blendFunc_ afterwards holds what is drawn
    // with.
    blendFunc_ = drawn.blend;
    opacityModifyRGB_ = drawn.opacityModifyRGB;
}

bool ParticleSystem::isBlendAdditive() const { return blendFunc_ == BlendFunc::additive(); }

void ParticleSystem::setBlendAdditive(bool additive) {
    blendFunc_ = particleBlendAdditive(additive, texture_.get());
    // The pair chosen above already suits the texture, but opacityModifyRGB_ still has to be
    // worked out for it.
    updateBlendFunc();
}

// --- control ------------------------------------------------------------------------------------

bool ParticleSystem::setTotalParticles(int total) {
    if (total < 1 || total > kMaxParticles) return false;
    // Arrays only grow. A smaller total keeps the larger arrays, and addParticles stops at
    // totalParticles_.
    if (total > particleData_.capacity) {
        ParticleData grown;
        // The new arrays are complete before the old ones go, so a failed allocation leaves the
        // system as it was.
        if (!grown.init(total)) return false;
        particleData_.release();
        particleData_ = std::move(grown);
    }
    totalParticles_ = total;
    emissionRate_ = life_ > 0 ? float(totalParticles_) / life_ : 0.0f;
    // Dropping the live particles keeps particleCount_ from exceeding a reduced total.
    resetSystem();
    return true;
}

void ParticleSystem::resetSystem() {
    isActive_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    // Setting the count to 0 is enough to drop the particles; their old values stay in the arrays
    // until the slots are filled again.
    particleCount_ = 0;
}

void ParticleSystem::stopSystem() {
    // Only emission ends here. Particles already alive keep moving in update until their time runs
    // out.
    isActive_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// --- emission -----------------------------------------------------------------------------------

Vec2 ParticleSystem::emissionReference() const {
    // The result is stored with each new particle as its start position: the node's origin in
    // world space for FREE, its position in the parent for RELATIVE, and zero otherwise.
    switch (positionType_) {
        case PositionType::FREE: return convertToWorldSpace(Vec2());
        case PositionType::RELATIVE: return getPosition();
        default: return Vec2();
    }
}

void ParticleSystem::addParticles(int count) {
    // The lower of the two limits applies, so a request for 10 with 4 free slots adds 4, and a
    // full system adds none.
    const int room = std::min(totalParticles_, particleData_.capacity) - particleCount_;
    count = std::min(count, room);
    if (count <= 0) return;
    emissionReference_ = emissionReference();  // one world transform per call, not per particle
    for (int i = 0; i < count; ++i) initParticle(particleCount_++);
}

void ParticleSystem::initParticle(int i) {
    ParticleData& p = particleData_;
    // A life of 1 with a variance of 0.5 gives between 0.5 and 1.5 seconds. If the draw ends at 0,
    // inv is 0 too, which avoids a division by zero; such a particle goes in the next ageing pass.
    const float ttl = std::max(0.0f, life_ + lifeVar_ * randomMinus1To1());
    const float inv = ttl > 0 ? 1.0f / ttl : 0.0f;
    p.timeToLive[i] = ttl;

    p.posX[i] = sourcePosition_.x + posVar_.x * randomMinus1To1();
    p.posY[i] = sourcePosition_.y + posVar_.y * randomMinus1To1();
    p.startPosX[i] = emissionReference_.x;
    p.startPosY[i] = emissionReference_.y;

    auto channel = [&](float start, float startVar, float end, float endVar, float& value, float& delta) {
        // Both ends are clamped before the rate is taken. Going from 1 to 0 over 2 seconds gives a
        // delta of -0.5 per second.
        const float s = clampf(start + startVar * randomMinus1To1(), 0.0f, 1.0f);
        const float e = clampf(end + endVar * randomMinus1To1(), 0.0f, 1.0f);
        value = s;
        delta = (e - s) * inv;
    };
    channel(startColor_.r, startColorVar_.r, endColor_.r, endColorVar_.r, p.colorR[i], p.deltaColorR[i]);
    channel(startColor_.g, startColorVar_.g, endColor_.g, endColorVar_.g, p.colorG[i], p.deltaColorG[i]);
    channel(startColor_.b, startColorVar_.b, endColor_.b, endColorVar_.b, p.colorB[i], p.deltaColorB[i]);
    channel(startColor_.a, startColorVar_.a, endColor_.a, endColorVar_.a, p.colorA[i], p.deltaColorA[i]);

    const float startSize = std::max(0.0f, startSize_ + startSizeVar_ * randomMinus1To1());
    p.size[i] = startSize;
    // This special value means the size stays constant. It is compared before the variance is
    // applied, since a random offset would hide it.
    if (endSize_ == START_SIZE_EQUAL_TO_END_SIZE) {
        p.deltaSize[i] = 0;
    } else {
        const float endSize = std::max(0.0f, endSize_ + endSizeVar_ * randomMinus1To1());
        p.deltaSize[i] = (endSize - startSize) * inv;
    }

    const float startSpin = startSpin_ + startSpinVar_ * randomMinus1To1();
    const float endSpin = endSpin_ + endSpinVar_ * randomMinus1To1();
    p.rotation[i] = startSpin;
    p.deltaRotation[i] = (endSpin - startSpin) * inv;

    // One angle serves both modes: the direction of flight under gravity, or the starting point on
    // the circle in radius mode.
    const float a = degToRad(angle_ + angleVar_ * randomMinus1To1());
    if (emitterMode_ == Mode::GRAVITY) {
        const float s = speed_ + speedVar_ * randomMinus1To1();
        p.dirX[i] = std::cos(a) * s;
        p.dirY[i] = std::sin(a) * s;
        p.radialAccel[i] = radialAccel_ + radialAccelVar_ * randomMinus1To1();
        p.tangentialAccel[i] = tangentialAccel_ + tangentialAccelVar_ * randomMinus1To1();
        // Replaces the start spin drawn above, while deltaRotation still turns the particle later.
        // Flight straight up, direction (0, 1), gives -90 degrees.
        if (rotationIsDir_) p.rotation[i] = -radToDeg(std::atan2(p.dirY[i], p.dirX[i]));
    } else {
        const float startRadius = startRadius_ + startRadiusVar_ * randomMinus1To1();
        const float endRadius = endRadius_ + endRadiusVar_ * randomMinus1To1();
        p.radius[i] = startRadius;
        p.deltaRadius[i] = endRadius_ == START_RADIUS_EQUAL_TO_END_RADIUS ? 0.0f : (endRadius - startRadius) * inv;
        p.angle[i] = a;
        // Holds radians per second despite its name, as update adds it to an angle in radians.
        p.degreesPerSecond[i] = degToRad(rotatePerSecond_ + rotatePerSecondVar_ * randomMinus1To1());
    }
}

// --- frame step ---------------------------------------------------------------------------------

void ParticleSystem::update(float dt) {
    if (!(dt >= 0)) dt = 0;  // a NaN or negative step changes nothing
    if (isActive_ && emissionRate_ > 0) {
        const float rate = 1.0f / emissionRate_;
        const int capacity = std::min(totalParticles_, particleData_.capacity);
        // While the system is full the counter stands still, so waiting time does not build up
        // into a burst when slots come free.
        if (particleCount_ < capacity) {
            emitCounter_ += dt;
            if (emitCounter_ < 0) emitCounter_ = 0;
        }
        // At 150 per second, a step of 1/60 s is worth 2.5 particles: 2 are emitted and the half
        // interval stays in the counter. Taking the minimum as floats keeps a very long step from
        // overflowing the conversion to int.
        const int due = int(std::min(float(capacity - particleCount_), emitCounter_ / rate));
        if (due > 0) {
            addParticles(due);
            emitCounter_ -= rate * float(due);
        }
        elapsed_ += dt;
        if (elapsed_ < 0) elapsed_ = 0;
        // A negative duration never ends. The check follows emission, so the step that passes the
        // end still emits its particles.
        if (duration_ >= 0 && duration_ < elapsed_) stopSystem();
    }

    ParticleData& p = particleData_;
    // Particles emitted in this same step are aged by the full dt as well.
    for (int i = 0; i < particleCount_; ++i) p.timeToLive[i] -= dt;
    // The dead leave by taking the last live particle into their slot.
    for (int i = 0; i < particleCount_;) {
        if (p.timeToLive[i] <= 0) {
            // The index stays put so that the particle moved in is tested too. With 4 live and
            // slot 1 dead, slot 3 is copied to slot 1, the count drops to 3 and slot 1 is looked
            // at again. Slot order is therefore not order of age.
            p.copyParticle(i, particleCount_ - 1);
            --particleCount_;
        } else {
            ++i;
        }
    }

    const int n = particleCount_;
    if (emitterMode_ == Mode::GRAVITY) {
        for (int i = 0; i < n; ++i) {
            float rx = 0, ry = 0;
            const float x = p.posX[i], y = p.posY[i];
            const float len2 = x * x + y * y;
            // A particle exactly on the emitter has no direction outwards, so rx and ry stay 0 and
            // only gravity acts on it.
            if (len2 > 0) {
                const float inv = 1.0f / std::sqrt(len2);
                rx = x * inv;
                ry = y * inv;
            }
            // Radial pushes away from the emitter, tangential turns around it (counter-clockwise).
            const float ax = gravity_.x + rx * p.radialAccel[i] - ry * p.tangentialAccel[i];
            // At (3, 4) the unit vector is (0.6, 0.8), so a tangential acceleration of 10 adds
            // (-8, 6).
            const float ay = gravity_.y + ry * p.radialAccel[i] + rx * p.tangentialAccel[i];
            // Velocity is advanced before position, so the move below already uses this step's
            // acceleration.
            p.dirX[i] += ax * dt;
            p.dirY[i] += ay * dt;
            p.posX[i] += p.dirX[i] * dt * yCoordFlipped_;
            p.posY[i] += p.dirY[i] * dt * yCoordFlipped_;
        }
    } else {
        for (int i = 0; i < n; ++i) {
            p.angle[i] += p.degreesPerSecond[i] * dt;
            p.radius[i] += p.deltaRadius[i] * dt;
            // The position is worked out afresh from angle and radius each step, replacing the one
            // initParticle drew. Angle 0 with radius 10 lies at (-10, 0).
            p.posX[i] = -std::cos(p.angle[i]) * p.radius[i];
            p.posY[i] = -std::sin(p.angle[i]) * p.radius[i] * yCoordFlipped_;
        }
    }
    for (int i = 0; i < n; ++i) {
        // No clamp is needed beyond rounding: both ends lie within 0 to 1, and a particle is
        // removed once its time is used up, before it can run past the end colour.
        p.colorR[i] += p.deltaColorR[i] * dt;
        p.colorG[i] += p.deltaColorG[i] * dt;
        p.colorB[i] += p.deltaColorB[i] * dt;
        p.colorA[i] += p.deltaColorA[i] * dt;
    }
    for (int i = 0; i < n; ++i) p.size[i] = std::max(0.0f, p.size[i] + p.deltaSize[i] * dt);
    for (int i = 0; i < n; ++i) p.rotation[i] += p.deltaRotation[i] * dt;

    updateParticleQuads();
    postStep();

    // Removal waits for both the end of emission and the death of the last particle, so nothing
    // vanishes in mid-flight.
    if (!isActive_ && particleCount_ == 0 && isAutoRemoveOnFinish_) {
        unscheduleUpdate();
        if (getParent()) {
            RefPtr<ParticleSystem> keep(this);  // leaving the parent may drop the last reference
            removeFromParentAndCleanup(true);
        }
    }
}

}  // namespace engine
