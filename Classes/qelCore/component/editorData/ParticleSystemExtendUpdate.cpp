// The simulation of ParticleSystemExtend: the per-frame update and the emission of new particles
// (the steps are listed in ParticleSystemExtend.h).
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/base/Random.h"
#include "qelCore/component/editorData/ExtendParticleDataManager.h"
#include "qelCore/component/editorData/ParticleSystemExtend.h"

// The variance draws of one emission call: a linear congruential generator seeded from the
// platform's rand(), each draw a float in [-1, 1) made from 15 bits of the seed.
struct ParticleEmissionRandom {
    uint32_t seed;

    // The next seed keeps its low 15 bits, which become the top mantissa bits of a float whose
    // exponent is fixed at 2, so the value lies in [2, 4) and subtracting 3 gives [-1, 1). Low
    // bits of 0 give -1, 0x4000 gives 3.0 - 3 = 0, and 0x7FFF gives just under 1. The
    // multiplication wraps at 32 bits, which unsigned arithmetic allows.
    float next() {
        seed = seed * 0x08088405u + 1u;
        const uint32_t bits = 0x40000000u | ((seed & 0x7FFFu) << 8);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value - 3.0f;
    }
};

namespace {

using Data = cc::ExtendParticleData;

constexpr float kDegreesToRadians = 0.017453292f;
// The editor's conversions: atan2 in degrees through 3.14, the spin from a direction.
constexpr float kEditorDegreesPerRadian = 180.0f / 3.14f;
// Negative because the spin runs against the mathematical direction: a velocity of (0, 1) has an
// atan2 of a quarter turn and gives a spin of -90.
constexpr float kSpinPerRadian = -57.29578f;

cc::ExtendParticleDataManager* manager() { return cc::ExtendParticleDataManager::getInstance(); }

// A count from a float: truncated toward zero; NaN and negatives 0; saturated at int's range.
int toCount(float v) {
    if (!(v > 0.0f)) return 0;
    // This is the largest float below 2^31. Converting anything larger to int is undefined, so the
    // cut has to come before the cast.
    if (v >= 2147483520.0f) return INT_MAX;
    return static_cast<int>(v);
}

float clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }  // NaN: 0
float nonNegative(float v) { return v > 0.0f ? v : 0.0f; }                  // NaN: 0
float signOf(float r) { return r >= 0.0f ? 1.0f : -1.0f; }
// A change per second over a life: none for a life of 0 (or one that is not a number).
float perSecond(float change, float life) { return life > 0.0f ? change / life : 0.0f; }

}  // namespace

// --- per-frame update --------------------------------------------------------------------------

void ParticleSystemExtend::update(float dt) {
    // A negative, infinite or NaN step becomes 0 instead of ending the update, so the first
    // emission and the finish test still run while nothing ages or moves.
    if (!(dt > 0.0f) || !std::isfinite(dt)) dt = 0.0f;
    if (allPause_ && pauseStepTime_ < 1) return;
    if (!data_) return;
    // Handlers, callbacks and the finish may remove this system (or its group) from the tree.
    const engine::RefPtr<ParticleSystemExtend> keepAlive(this);

    cc::ExtendParticleDataManager* effects = manager();
    if (effects->editorMode && effects->zoneShowIndex >= 0 && effects->zoneShowNamePath == data_->namePath) {
        createAndUpdateCreateZoneShow(effects->zoneShowIndex);
    }
    if (active_ && !emitAndAdvance(dt)) return;
    if (!ageParticles(dt)) return;
    removeDeadParticles();
    if (finishIfDone()) return;
    moveParticles(dt);

    ParticleDataExtend& p = particleData_;
    const int n = particleCount_;
    // The steps are changes per second worked out at emission so that the target is reached when
    // the life runs out. They are added without a clamp, since start and target were both clamped
    // to [0, 1].
    for (int i = 0; i < n; ++i) {
        p.red[i] += p.redStep[i] * dt;
        p.green[i] += p.greenStep[i] * dt;
        p.blue[i] += p.blueStep[i] * dt;
        p.alpha[i] += p.alphaStep[i] * dt;
    }
    // The curve replaces the alpha just integrated, on a scale of 0 to 255: a value of 51 gives
    // 0.2. A negative value means no override at that moment, and the alpha then goes on from
    // whatever was stored last.
    if (hasTimeLine(Data::AlphaOverride)) {
        for (int i = 0; i < n; ++i) {
            const float value = particleValue(Data::AlphaOverride, i);
            if (value >= 0.0f) p.alpha[i] = value / 255.0f;
        }
    }
    // Only one pair of size fields is in use at a time: width and height, or the single side.
    // emitSizes fills them by the same flag, so the two tests have to agree.
    if (separateXYSize_) {
        for (int i = 0; i < n; ++i) {
            p.width[i] = nonNegative(p.width[i] + p.widthStep[i] * dt);
            p.height[i] = nonNegative(p.height[i] + p.heightStep[i] * dt);
        }
    } else {
        for (int i = 0; i < n; ++i) p.side[i] = nonNegative(p.side[i] + p.sideStep[i] * dt);
    }
    for (int i = 0; i < n; ++i) p.spin[i] += p.spinStep[i] * dt;

    updateParticleQuads();
    transformSystemDirty_ = false;
    if (isVisible() && !batchNode_) postStep();
}

// Emits what is due, advances the emitter's clock, fires its events and closes or repeats the
// loop. Returns false when an event handler has dropped data_, which ends the whole update.
bool ParticleSystemExtend::emitAndAdvance(float dt) {
    const int allocated = particleData_.capacity;
    // The limit may never pass the allocated capacity, since the particle arrays are indexed up to
    // it.
    const int limit = std::min(toCount(emitterValue(Data::MaxParticles) * __totalParticleCountFactor), allocated);
    if (continuousEmission_) {
        // Seconds per particle: life / limit (a life of 0 or less refills at once).
        const float interval = values_.life > 0.0f && limit > 0 ? values_.life / static_cast<float>(limit) : 0.0f;
        emissionRate_ = limit <= 0 ? 0.0f : (interval > 0.0f ? static_cast<float>(limit) / values_.life : FLT_MAX);
        if (limit > 0) {
            // Time is gathered only while there is a free slot, so a full system builds up no
            // backlog to release in one go. The max also drops the debt that the forced first
            // particle can leave behind.
            if (particleCount_ < allocated) emitCounter_ = std::max(emitCounter_ + dt, 0.0f);
            const int room = allocated - particleCount_;
            const float due = interval > 0.0f ? emitCounter_ / interval : (emitCounter_ > 0.0f ? float(room) : 0.0f);
            int count = std::min(toCount(due), room);
            if (particleCount_ < allocated && count < 1) {
                // The loop's first update emits one particle, however slow the rate.
                count = elapsed_ <= 0.0f ? 1 : 0;
                if (count == 1) addParticles(1);
            } else if (count >= 1) {
                addParticles(count);
            }
            // The fraction of a particle not yet due is carried over. At 0.02 seconds per particle
            // a counter of 0.05 makes 2.5 due: two are emitted and 0.01 stays for the next update.
            // The charge is made even when addParticles emits nothing because the system is
            // paused.
            emitCounter_ -= static_cast<float>(count) * interval;
        }
    } else {
        // A burst asks for the full limit each time, cut to the free slots: with a limit of 10, a
        // capacity of 16 and 12 alive, 4 are emitted. Without a BurstInterval time line this
        // happens in each update that finds a free slot.
        const int count = std::min(limit, allocated - particleCount_);
        if (!hasTimeLine(Data::BurstInterval)) {
            if (count >= 1) addParticles(count);
            burstTimer_ += dt;
        } else if (count >= 1 && burstTimer_ >= emitterValue(Data::BurstInterval)) {
            addParticles(count);
            burstTimer_ = 0.0f;
        } else {
            burstTimer_ += dt;
        }
    }

    elapsed_ = std::max(elapsed_ + dt, 0.0f);
    // The events run before the loop is wrapped, while elapsed_ may still lie past the end. With a
    // duration of 2, a step from 1.95 to 2.05 covers 97.5 to 102.5 percent and so catches an event
    // at 100. The test on duration_ keeps fireEmitterEvents from dividing by 0.
    if (!paused_ && duration_ > 0.0f) {
        fireEmitterEvents();
        if (!data_) return false;
    }
    if (loopForever_) {
        // The overshoot past the end is thrown away and not carried into the next loop, and the
        // emission counters start afresh with it.
        if (elapsed_ > duration_) {
            elapsed_ = 0.0f;
            emitCounter_ = 0.0f;
            burstTimer_ = 0.0f;
        }
    } else if (elapsed_ > duration_) {
        // A paused system counts no loops and keeps its elapsed_ past duration_, which is one of
        // the conditions finishIfDone looks for. The loop counter stops at INT_MAX so that it
        // cannot overflow.
        if (!isPaused()) {
            if (loopsDone_ < INT_MAX) ++loopsDone_;
            elapsed_ = 0.0f;
            burstTimer_ = 0.0f;
        }
        if (loopsDone_ >= loopCount_) pauseEmissions();
    }
    // Taken after the wrap, so a new loop starts from 0 and fireEmitterEvents includes events at
    // its very start.
    previousElapsed_ = elapsed_;
    return true;
}

// Event times are percentages of the duration. The interval leaves out its lower end because an
// event exactly there fired in the update before. The loop tests data_ and the size again on each
// round, since a handler can change both.
void ParticleSystemExtend::fireEmitterEvents() {
    const float p0 = previousElapsed_ * 100.0f / duration_;
    const float p1 = elapsed_ * 100.0f / duration_;
    if (!(p1 > p0)) return;
    // (previous, now], and the loop's first update takes its start too.
    const bool fromStart = previousElapsed_ <= 0.0f;
    for (size_t e = 0; data_ && e < data_->emitterEvents.size(); ++e) {
        const float time = data_->emitterEvents[e].time;
        if (time > p1 || time < p0 || (time == p0 && !fromStart)) continue;
        const cc::EventData event = data_->emitterEvents[e];  // a handler may erase the set
        fireEvent(event, 0.0f, 0.0f);
    }
}

// Takes dt from each remaining life and fires the events whose time, as a percentage of that
// particle's life, was crossed in this step. Returns false when a handler has dropped data_.
// Particles whose life runs out stay in place here, so their last events still have a position to
// fire at.
bool ParticleSystemExtend::ageParticles(float dt) {
    if (data_->particleEvents.empty()) {
        float* lifeLeft = particleData_.lifeLeft;
        float* before = particleData_.lifeLeftBefore;
        for (int i = 0; i < particleCount_; ++i) {
            lifeLeft[i] -= dt;
            // Kept in step even without events, so that events appearing later measure from the
            // present age and not from birth.
            before[i] = lifeLeft[i];
        }
        return true;
    }
    // Handlers may reset, grow or stop the system, or erase its set: everything is read afresh
    // after each event.
    for (int i = 0; i < particleCount_; ++i) {
        const float span = particleData_.lifeSpan[i];
        const float ageBefore = span - particleData_.lifeLeftBefore[i];
        particleData_.lifeLeft[i] -= dt;
        const float age = span - particleData_.lifeLeft[i];
        const bool fromStart = ageBefore <= 0.0f;
        float a0 = 0.0f, a1 = 100.0f;  // a life of 0 passes whole in its first update
        if (span > 0.0f) {
            // A particle with a life of 2 and 1.5 left has an age of 25 percent. A step of 0.1
            // brings it to 30, so an event at 30 fires now, while one at 25 belongs to the step
            // before.
            a0 = ageBefore * 100.0f / span;
            a1 = age * 100.0f / span;
        } else if (!fromStart) {
            a1 = a0;
        }
        if (a1 > a0) {
            for (size_t e = 0; data_ && i < particleCount_ && e < data_->particleEvents.size(); ++e) {
                const float time = data_->particleEvents[e].time;
                if (time > a1 || time < a0 || (time == a0 && !fromStart)) continue;
                const cc::EventData event = data_->particleEvents[e];
                fireEvent(event, particleData_.positionX[i], particleData_.positionY[i]);
            }
            if (!data_) return false;
        }
        // The count is tested again because a handler may have shrunk the system below this slot.
        if (i < particleCount_) particleData_.lifeLeftBefore[i] = particleData_.lifeLeft[i];
    }
    return true;
}

// Removes by moving the last particle into the freed slot, so the order of particles is not kept.
// Trimming the dead tail first makes sure that the one moved in is alive, and the loop can step
// past it. With slots dead, alive, dead, dead, slot 0 triggers the removal of 3 and 2, then slot 1
// moves to 0 and one particle remains.
void ParticleSystemExtend::removeDeadParticles() {
    ParticleDataExtend& p = particleData_;
    for (int i = 0; i < particleCount_; ++i) {
        if (p.lifeLeft[i] > 0.0f) continue;
        // The group has to be spawned while the slot still holds the dead particle's position,
        // before the copy below overwrites it.
        spawnDeathGroup(i);
        // Dead particles at the end leave first, each spawning its own group once.
        while (particleCount_ >= 2 && !(p.lifeLeft[particleCount_ - 1] > 0.0f)) {
            const int last = particleCount_ - 1;
            pauseNested(last);
            // When the trimming reaches slot i itself, its group has already been spawned above
            // and must not be spawned twice.
            if (last != i) spawnDeathGroup(last);
            --particleCount_;
        }
        if (i < particleCount_) {
            const int last = particleCount_ - 1;
            p.copyParticle(i, last);
            // The dead particle's nested emitters stop emitting but are not removed. The swap then
            // sends them to the slot falling free, where their trails can run out, and brings the
            // survivor's own emitters along with it.
            pauseNested(i);
            swapNested(i, last);
            if (batchNode_) p.atlasSlot[last] = p.atlasSlot[i];
            --particleCount_;
        }
    }
}

// Returns true when the update must stop because the system is done. A system with no particles is
// not done by that alone: between bursts or loops it can be empty for a while, so either the loops
// must be over or the system must be inactive.
bool ParticleSystemExtend::finishIfDone() {
    if (particleCount_ != 0) return false;
    const bool loopsOver = !loopForever_ && elapsed_ > duration_ && loopsDone_ >= loopCount_;
    const bool stopped = !active_;
    if (!loopsOver && !stopped) return false;
    // Leaving would cut off the trails of nested systems and the death groups: they end first.
    if (hasLiveOffspring()) return false;
    markFinished();
    if (stopCallback_) {
        const Callback call = stopCallback_;  // may replace itself
        call();
    }
    // Tested again because the stop callback may have dropped data_. The finish callback below
    // runs only for systems set to remove themselves.
    if (!data_ || !data_->autoRemoveOnFinish) return true;
    if (finishCallback_) {
        const Callback call = finishCallback_;
        call();
    }
    if (isNested()) return true;  // its owner's slot keeps it
    // In the editor a finished system stays in the tree and is hidden. Elsewhere it leaves its
    // parent, and the reference held by update keeps the object valid until that call returns.
    if (manager()->editorMode) {
        setVisible(false);
    } else if (getParent()) {
        removeFromParentAndCleanup(true);
    }
    return true;
}

void ParticleSystemExtend::moveParticles(float dt) {
    ParticleDataExtend& p = particleData_;
    const int n = particleCount_;
    const float flip = static_cast<float>(yCoordFlipped_);
    const bool nested = !nestedEmitters_.empty();
    // The placement is built only when there are nested emitters to move, and once for all
    // particles.
    std::optional<Placement> place;
    if (nested) place.emplace(*this);
    // In this mode the position is computed from angle and radius each time, not accumulated. An
    // angle of 0 with a radius of 10 puts the particle at (-10, 0). SpeedScale, a percentage,
    // affects how fast the radius changes but not how fast the particle circles.
    if (emitterMode_ != kGravityMode) {
        for (int i = 0; i < n; ++i) {
            p.orbitAngle[i] += p.orbitSpeed[i] * dt;
            p.orbitRadius[i] += particleValue(Data::SpeedScale, i) / 100.0f * p.orbitRadiusStep[i] * dt;
            p.previousX[i] = p.positionX[i];
            p.previousY[i] = p.positionY[i];
            p.positionX[i] = -std::cos(p.orbitAngle[i]) * p.orbitRadius[i];
            p.positionY[i] = -std::sin(p.orbitAngle[i]) * p.orbitRadius[i] * flip;
            if (nested) moveNested(i, place->at(p, i));
        }
        return;
    }
    const float gx = emitterValue(Data::GravityX), gy = emitterValue(Data::GravityY);
    values_.gravity = engine::Vec2(gx, gy);
    const float radialShare = emitterValue(Data::RadialAccelScale) / 100.0f;
    const float tangentialShare = emitterValue(Data::TangentialAccelScale) / 100.0f;
    const bool turns = hasTimeLine(Data::TurnPerUpdate);
    for (int i = 0; i < n; ++i) {
        const float x = p.positionX[i], y = p.positionY[i];
        float rx = 0.0f, ry = 0.0f;
        const float length = std::sqrt(x * x + y * y);
        // At the centre there is no outward direction. The direction then stays (0, 0), so the
        // particle feels gravity alone, and the division by a length of 0 is avoided.
        if (length >= 2e-37f) {
            rx = x / length;
            ry = y / length;
        }
        const float a = radialShare * p.radialAcceleration[i];
        const float t = tangentialShare * p.tangentialAcceleration[i];
        // The tangential direction is the radial one turned by a quarter: at (3, 4) the radial
        // direction is (0.6, 0.8) and the tangential one (-0.8, 0.6). Both accelerations are first
        // scaled by their percentage curves.
        float vx = p.velocityX[i] + (gx + rx * a - ry * t) * dt;
        float vy = p.velocityY[i] + (gy + ry * a + rx * t) * dt;
        if (gravityRotationIsDir_) p.spin[i] = std::atan2(vy, vx) * kSpinPerRadian;
        // The scale applies to the distance covered in this step and not to the stored velocity,
        // so going back to 100 percent restores the full speed.
        const float share = particleValue(Data::SpeedScale, i) / 100.0f;
        if (turns) {
            const float turn = particleValue(Data::TurnPerUpdate, i);
            // The heading is measured clockwise from the positive y axis, hence the swapped atan2
            // arguments, and a positive turn is clockwise: a velocity of (0, 10) turned by 90 has
            // heading 0 and angle 0, which gives (10, 0). The turn is applied once per update and
            // is not scaled by dt. A turn of 0 is left out because the conversion through 3.14
            // would shift the direction slightly each time.
            if (turn != 0.0f) {
                const float speed = std::sqrt(vx * vx + vy * vy);
                float heading = std::atan2(vx, vy) * kEditorDegreesPerRadian;
                if (heading < 0.0f) heading += 360.0f;
                const float angle = (turn + heading - 90.0f) * kDegreesToRadians;
                vx = speed * std::cos(angle);
                vy = -speed * std::sin(angle);
            }
        }
        p.velocityX[i] = vx;
        p.velocityY[i] = vy;
        p.previousX[i] = x;
        p.previousY[i] = y;
        p.positionX[i] = x + share * vx * dt * flip;
        p.positionY[i] = y + share * vy * dt * flip;
        if (nested) moveNested(i, place->at(p, i));
    }
}

// --- events ------------------------------------------------------------------------------------

engine::Vec2 ParticleSystemExtend::eventPosition(const cc::EventData& event, float x, float y) const {
    if (!rootNode || event.handlerKey() == 0) return engine::Vec2();
    const engine::Vec2 world = convertToWorldSpace(engine::Vec2(x, y));
    engine::Node* parent = rootNode->getParent();
    return parent ? parent->convertToNodeSpace(world) : world;
}

void ParticleSystemExtend::fireEvent(const cc::EventData& event, float x, float y) {
    const engine::Vec2 at = eventPosition(event, x, y);
    manager()->fireEvent(event, this, rootNode, at.x, at.y);
}

// --- emission ----------------------------------------------------------------------------------

engine::Vec2 ParticleSystemExtend::emissionReference() const {
    switch (positionType_) {
        case kPositionFree: return convertToWorldSpace(engine::Vec2());
        case kPositionRelative: return getPosition();
        default: return engine::Vec2();
    }
}

// Fills the slots from the old count up to the new one. The life comes first because the colour,
// size, spin and radius steps are divided by it. The emit functions rely on a count of at least 1,
// which the checks here ensure. One generator is passed by reference through all of them, so the
// order of the draws decides which value each property gets.
void ParticleSystemExtend::addParticles(int count) {
    if (paused_) return;
    count = std::min(count, particleData_.capacity - particleCount_);
    if (count <= 0) return;
    ParticleDataExtend& p = particleData_;
    values_.angle = emitterValue(Data::Angle);
    values_.angleVar = emitterValue(Data::AngleVar);
    ParticleEmissionRandom random{static_cast<uint32_t>(engine::plainRandom())};
    const int first = particleCount_;
    const int end = first + count;
    particleCount_ = end;

    // Life, and the first step of a frame animation.
    values_.life = emitterValue(Data::Life);
    values_.lifeVar = emitterValue(Data::LifeVar);
    for (int i = first; i < end; ++i) {
        const float life = nonNegative(values_.life + random.next() * values_.lifeVar);
        p.lifeLeft[i] = p.lifeLeftBefore[i] = p.lifeSpan[i] = life;
    }
    const cc::ParticleDynamicTextrueData* frames =
        data_ && !data_->dynamicTextureName.empty()
            ? manager()->getParticleDynamicTextrueData(data_->dynamicTextureName)
            : nullptr;
    for (int i = first; i < end; ++i) {
        int slot = 0, hold = 0;
        // With no frame data, or an empty sequence, the particle starts at slot 0 with a hold of
        // 0. Otherwise the hold comes from the step it starts on, which is a random one if the
        // data asks for that.
        if (frames && !frames->sequence.empty()) {
            const int last = static_cast<int>(frames->sequence.size()) - 1;
            slot = frames->randomStartFrame ? engine::randomInt(0, last) : 0;
            hold = frames->sequence[static_cast<size_t>(slot)].holdCount;
        }
        p.frameSlot[i] = slot;
        p.frameHold[i] = hold;
    }

    emitPositions(first, count, random);
    emitColours(first, count, random);
    emitSizes(first, count, random);

    values_.startSpin = emitterValue(Data::StartSpin);
    values_.startSpinVar = emitterValue(Data::StartSpinVar);
    values_.endSpin = emitterValue(Data::EndSpin);
    values_.endSpinVar = emitterValue(Data::EndSpinVar);
    const float spinOffset = emitterValue(Data::SpinOffset), spinOffsetVar = emitterValue(Data::SpinOffsetVar);
    for (int i = first; i < end; ++i) {
        // One draw of the offset serves both the start and the end spin, so it turns the particle
        // without changing how far it spins. An offset of 30 with spins from 0 to 90 over 2
        // seconds starts at 30 and adds 45 per second.
        const float base = spinOffset + random.next() * spinOffsetVar;
        const float spin = base + values_.startSpin + random.next() * values_.startSpinVar;
        const float endSpin = base + values_.endSpin + random.next() * values_.endSpinVar;
        p.spin[i] = spin;
        p.spinStep[i] = perSecond(endSpin - spin, p.lifeLeft[i]);
    }

    const engine::Vec2 reference = emissionReference();
    for (int i = first; i < end; ++i) {
        p.emitX[i] = reference.x;
        p.emitY[i] = reference.y;
    }

    if (emitterMode_ != kGravityMode) {
        values_.startRadius = emitterValue(Data::StartRadius);
        values_.startRadiusVar = emitterValue(Data::StartRadiusVar);
        values_.endRadius = emitterValue(Data::EndRadius);
        values_.endRadiusVar = emitterValue(Data::EndRadiusVar);
        values_.rotatePerSecond = emitterValue(Data::RotatePerSecond);
        values_.rotatePerSecondVar = emitterValue(Data::RotatePerSecondVar);
        const engine::ParticleDefinition& v = values_;
        for (int i = first; i < end; ++i) p.orbitRadius[i] = v.startRadius + random.next() * v.startRadiusVar;
        for (int i = first; i < end; ++i) p.orbitAngle[i] = (v.angle + random.next() * v.angleVar) * kDegreesToRadians;
        for (int i = first; i < end; ++i) {
            p.orbitSpeed[i] = (v.rotatePerSecond + random.next() * v.rotatePerSecondVar) * kDegreesToRadians;
        }
        for (int i = first; i < end; ++i) {
            // An end radius of exactly -1 means that the radius stays as it started. No variance
            // is drawn in that case.
            if (values_.endRadius == -1.0f) {
                p.orbitRadiusStep[i] = 0.0f;
            } else {
                const float radius = values_.endRadius + random.next() * values_.endRadiusVar;
                p.orbitRadiusStep[i] = perSecond(radius - p.orbitRadius[i], p.lifeLeft[i]);
            }
        }
    } else {
        values_.speed = emitterValue(Data::Speed);
        values_.speedVar = emitterValue(Data::SpeedVar);
        values_.radialAccel = emitterValue(Data::RadialAccel);
        values_.radialAccelVar = emitterValue(Data::RadialAccelVar);
        values_.tangentialAccel = emitterValue(Data::TangentialAccel);
        values_.tangentialAccelVar = emitterValue(Data::TangentialAccelVar);
        for (int i = first; i < end; ++i) {
            p.radialAcceleration[i] = values_.radialAccel + random.next() * values_.radialAccelVar;
            p.tangentialAcceleration[i] = values_.tangentialAccel + random.next() * values_.tangentialAccelVar;
        }
        const bool spread = data_ && data_->evenAngleSpread;
        float firstAngle = 0.0f, step = 0.0f, jitter = 0.0f;
        // One draw sets the base direction for the whole emission, and the particles are then
        // spaced evenly around it. The full width is divided by the count, so the far edge is left
        // open: an angle of 90, a half width of 180 and 4 particles give -90, 0, 90 and 180, with
        // no two on the same direction.
        if (spread) {
            firstAngle = values_.angle + random.next() * values_.angleVar;
            const float halfWidth = emitterValue(Data::SpreadHalfWidth);
            jitter = emitterValue(Data::SpreadJitter);
            if (halfWidth > 0.0f) {
                step = 2.0f * halfWidth / static_cast<float>(count);
                firstAngle -= halfWidth;
            }
        }
        for (int i = first; i < end; ++i) {
            float a;
            if (spread) {
                a = (firstAngle + static_cast<float>(i - first) * step + random.next() * jitter) * kDegreesToRadians;
            } else {
                const float r = random.next();
                // The inherited angle is already in radians, as the parent passes it on below. An
                // even spread ignores both the inherited angle and the inherited speed.
                a = inheritAngle_ ? inheritedAngle_ : (values_.angle + r * values_.angleVar) * kDegreesToRadians;
            }
            const float r = random.next();
            const float v = inheritSpeed_ && !spread ? inheritedSpeed_ : values_.speed + r * values_.speedVar;
            p.velocityX[i] = std::cos(a) * v;
            p.velocityY[i] = std::sin(a) * v;
            // This overwrites the spin drawn earlier, so that the particle faces along its path
            // from its first frame.
            if (gravityRotationIsDir_) p.spin[i] = std::atan2(p.velocityY[i], p.velocityX[i]) * kSpinPerRadian;
            for (auto& entry : nestedEmitters_) {
                auto& list = entry.second;
                // Nested lists are indexed by particle slot, and one may be shorter than the
                // number of particles. Slots past its end have no child.
                if (static_cast<size_t>(i) >= list.size()) continue;
                ParticleSystemExtend* child = list[static_cast<size_t>(i)].get();
                const Data* set = child->data_;
                if (!set) continue;
                if (set->inheritParentAngle) child->inheritAngle(a);
                if (set->inheritParentSpeed) child->inheritSpeed(v);
            }
        }
    }

    // Done last, because resumeNested hands on the colours and colour steps that emitColours has
    // just written.
    if (!nestedEmitters_.empty()) {
        for (int i = first; i < end; ++i) resumeNested(i);
    }
}

void ParticleSystemExtend::emitPositions(int first, int count, ParticleEmissionRandom& random) {
    ParticleDataExtend& p = particleData_;
    const int end = first + count;
    const float hw = emitterValue(Data::AreaWidth) * 0.5f;
    const float hh = emitterValue(Data::AreaHeight) * 0.5f;
    halfWidth_ = hw;
    halfHeight_ = hh;
    const int shape = data_ ? data_->emitShape : 0;
    const bool edge = data_ && data_->emitOnEdge;
    // The share of draws that go to the top and bottom edges, in proportion to their length: half
    // sizes of 30 and 10 give 0.75. An area without any size gets 1 instead of a division by 0.
    const float ratio = hw + hh == 0.0f ? 1.0f : hw / (hw + hh);
    const cc::ParticleCustomCreateZoneData* zone = nullptr;
    if (shape == 2 && data_) {
        auto it = manager()->createZones.find(data_->createZoneName);
        if (it != manager()->createZones.end() && !it->second.points.empty()) zone = &it->second;
    }
    if (shape == 0 && !edge) {
        for (int i = first; i < end; ++i) p.positionX[i] = random.next() * hw;
        for (int i = first; i < end; ++i) p.positionY[i] = random.next() * hh;
    } else if (shape == 0) {
        for (int i = first; i < end; ++i) {
            if (std::fabs(random.next()) <= ratio) {  // the top or bottom edge
                p.positionX[i] = random.next() * hw;
                p.positionY[i] = signOf(random.next()) * hh;
            } else {                                  // the left or right edge
                p.positionX[i] = signOf(random.next()) * hw;
                p.positionY[i] = random.next() * hh;
            }
        }
    } else if (shape == 1) {
        for (int i = first; i < end; ++i) {
            float x, y;
            // One coordinate is drawn evenly and the other follows from the ellipse: with half
            // sizes of 30 and 10 and a draw of 0.6, x is 18 and y is 8 or -8. The ratio decides
            // which one is drawn first. If the first axis has no extent, the shape is a line and
            // the other coordinate is spread evenly along it.
            bool xFirst = std::fabs(random.next()) <= ratio;
            if (xFirst) {
                const float r2 = random.next(), r3 = random.next();
                x = r2 * hw;
                y = hw == 0.0f ? r3 * hh : signOf(r3) * hh * std::sqrt(nonNegative(1.0f - r2 * r2));
            } else {
                const float r2 = random.next(), r3 = random.next();
                y = r2 * hh;
                x = hh == 0.0f ? r3 * hw : signOf(r3) * hw * std::sqrt(nonNegative(1.0f - r2 * r2));
            }
            if (!edge) {
                // Filled: toward the centre by a draw; the other coordinate follows the first
                // unless the first is 0.
                const float k = random.next();
                float& drawnFirst = xFirst ? x : y;
                float& other = xFirst ? y : x;
                const bool firstIsZero = drawnFirst == 0.0f;
                drawnFirst *= k;
                if (!firstIsZero) other *= k;
            }
            p.positionX[i] = x;
            p.positionY[i] = y;
        }
    } else if (zone) {
        const int last = static_cast<int>(zone->points.size()) - 1;
        for (int i = first; i < end; ++i) {
            // A random point of the zone, taken relative to the zone's offset and with y turned
            // over: a point (12, 5) with an offset of (10, 10) becomes (2, 5). The area's half
            // sizes then scatter the particle around it.
            const int32_t point = zone->points[static_cast<size_t>(engine::randomInt(0, last))];
            const float r1 = random.next(), r2 = random.next();
            p.positionX[i] = (cc::ParticleCustomCreateZoneData::pointX(point) - zone->offsetX) + r1 * hw;
            p.positionY[i] = -(cc::ParticleCustomCreateZoneData::pointY(point) - zone->offsetY) + r2 * hh;
        }
    } else {
        // No usable zone, or a shape without a rule: the particles start at the centre.
        for (int i = first; i < end; ++i) p.positionX[i] = p.positionY[i] = 0.0f;
    }
    // The previous position starts equal to the present one, so a new particle has no movement
    // behind it.
    std::copy(p.positionX + first, p.positionX + end, p.previousX + first);
    std::copy(p.positionY + first, p.positionY + end, p.previousY + first);
}

void ParticleSystemExtend::emitColours(int first, int count, ParticleEmissionRandom& random) {
    ParticleDataExtend& p = particleData_;
    const int end = first + count;
    // Without a StartRed time line the particles are plain white, with no variance and no change
    // over their life.
    if (!hasTimeLine(Data::StartRed)) {
        values_.startColor = values_.endColor = engine::Color4F(1, 1, 1, 1);
        values_.startColorVar = values_.endColorVar = engine::Color4F(0, 0, 0, 0);
    } else {
        float v[16];
        // The sixteen time lines have to stay consecutive in the enum, in this order: start, start
        // variance, end and end variance, each as red, green, blue and alpha.
        for (int k = 0; k < 16; ++k) v[k] = emitterValue(static_cast<TimeLineType>(Data::StartRed + k)) / 255.0f;
        values_.startColor = engine::Color4F(v[0], v[1], v[2], v[3]);
        values_.startColorVar = engine::Color4F(v[4], v[5], v[6], v[7]);
        values_.endColor = engine::Color4F(v[8], v[9], v[10], v[11]);
        values_.endColorVar = engine::Color4F(v[12], v[13], v[14], v[15]);
    }
    float* values[4] = {p.red, p.green, p.blue, p.alpha};
    float* steps[4] = {p.redStep, p.greenStep, p.blueStep, p.alphaStep};
    auto channels = [](const engine::Color4F& c, float* out) {
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        out[3] = c.a;
    };
    float start[4], startVar[4], finish[4], finishVar[4];
    channels(values_.startColor, start);
    channels(values_.startColorVar, startVar);
    channels(values_.endColor, finish);
    channels(values_.endColorVar, finishVar);
    const bool shared = data_ && data_->sharedStartColor;
    // With a shared start colour, each channel is drawn once for the whole emission and copied to
    // the rest. Otherwise every particle has its own draw.
    for (int c = 0; c < 4; ++c) {
        const float firstValue = clamp01(start[c] + random.next() * startVar[c]);
        values[c][first] = firstValue;
        for (int i = first + 1; i < end; ++i) {
            values[c][i] = shared ? firstValue : clamp01(start[c] + random.next() * startVar[c]);
        }
    }
    // Which channels change over the life: all (0), none (1), alpha only (2), colour only (3).
    const int mode = data_ ? data_->colorMode : 0;
    const bool changes[4] = {mode == 0 || mode == 3, mode == 0 || mode == 3, mode == 0 || mode == 3,
                             mode == 0 || mode == 2};
    for (int c = 0; c < 4; ++c) {
        if (!changes[c]) {
            std::fill(steps[c] + first, steps[c] + end, 0.0f);
            continue;
        }
        for (int i = first; i < end; ++i) {
            const float target = clamp01(finish[c] + random.next() * finishVar[c]);
            // Both ends are clamped before the step is taken, so the change aims at a reachable
            // value: from 1 to 0.2 over a life of 4 seconds the step is -0.2 per second.
            steps[c][i] = perSecond(target - values[c][i], p.lifeLeft[i]);
        }
    }
    // Comes last because it replaces both the values and the steps worked out above. All particles
    // of this emission then start with the parent particle's colour and change at its rate,
    // whatever their own life.
    if (inheritColor_) {
        float colour[4], change[4];
        channels(inheritedColor_, colour);
        channels(inheritedColorStep_, change);
        for (int c = 0; c < 4; ++c) {
            std::fill(values[c] + first, values[c] + end, colour[c]);
            std::fill(steps[c] + first, steps[c] + end, change[c]);
        }
    }
}

void ParticleSystemExtend::emitSizes(int first, int count, ParticleEmissionRandom& random) {
    ParticleDataExtend& p = particleData_;
    const int end = first + count;
    const bool shared = data_ && data_->sharedStartSize;
    const bool constant = data_ && data_->constantSize;
    if (!separateXYSize_) {
        values_.startSize = emitterValue(Data::StartSize);
        values_.startSizeVar = emitterValue(Data::StartSizeVar);
        values_.endSize = emitterValue(Data::EndSize);
        values_.endSizeVar = emitterValue(Data::EndSizeVar);
        const float firstSize = nonNegative(values_.startSize + random.next() * values_.startSizeVar);
        p.side[first] = firstSize;
        for (int i = first + 1; i < end; ++i) {
            p.side[i] = shared ? firstSize : nonNegative(values_.startSize + random.next() * values_.startSizeVar);
        }
        for (int i = first; i < end; ++i) {
            // An end size of exactly -1 keeps the start size, like the end radius. With separate
            // width and height this value has no such meaning, and only the constant flag stops
            // the change.
            if (values_.endSize == -1.0f || constant) {
                p.sideStep[i] = 0.0f;
            } else {
                const float target = nonNegative(values_.endSize + random.next() * values_.endSizeVar);
                p.sideStep[i] = perSecond(target - p.side[i], p.lifeLeft[i]);
            }
        }
        return;
    }
    const float startW = emitterValue(Data::StartWidth), startWVar = emitterValue(Data::StartWidthVar);
    const float endW = emitterValue(Data::EndWidth), endWVar = emitterValue(Data::EndWidthVar);
    const float startH = emitterValue(Data::StartHeight), startHVar = emitterValue(Data::StartHeightVar);
    const float endH = emitterValue(Data::EndHeight), endHVar = emitterValue(Data::EndHeightVar);
    for (int i = first; i < end; ++i) {
        // Slot first is drawn before the others, so its width and height are ready to be copied.
        if (shared && i > first) {
            p.width[i] = p.width[first];
            p.height[i] = p.height[first];
            continue;
        }
        p.width[i] = nonNegative(startW + random.next() * startWVar);
        p.height[i] = nonNegative(startH + random.next() * startHVar);
    }
    for (int i = first; i < end; ++i) {
        if (constant) {
            p.widthStep[i] = p.heightStep[i] = 0.0f;
            continue;
        }
        const float targetW = nonNegative(endW + random.next() * endWVar);
        const float targetH = nonNegative(endH + random.next() * endHVar);
        p.widthStep[i] = perSecond(targetW - p.width[i], p.lifeLeft[i]);
        p.heightStep[i] = perSecond(targetH - p.height[i], p.lifeLeft[i]);
    }
}

// --- nested emitters of a slot, death groups ---------------------------------------------------

void ParticleSystemExtend::pauseNested(int slot) {
    for (auto& entry : nestedEmitters_) {
        auto& list = entry.second;
        if (static_cast<size_t>(slot) < list.size()) list[static_cast<size_t>(slot)]->pauseEmissions();
    }
}

void ParticleSystemExtend::swapNested(int slot, int other) {
    if (slot == other) return;
    // Both slots must exist in a list before its entries are exchanged. A list too short for
    // either one is left as it is.
    const size_t needed = static_cast<size_t>(std::max(slot, other)) + 1;
    for (auto& entry : nestedEmitters_) {
        auto& list = entry.second;
        if (list.size() >= needed) list[static_cast<size_t>(slot)].swap(list[static_cast<size_t>(other)]);
    }
}

void ParticleSystemExtend::moveNested(int slot, const engine::Vec2& at) {
    for (auto& entry : nestedEmitters_) {
        auto& list = entry.second;
        if (static_cast<size_t>(slot) < list.size()) list[static_cast<size_t>(slot)]->setPosition(at);
    }
}

void ParticleSystemExtend::resumeNested(int slot) {
    const ParticleDataExtend& p = particleData_;
    for (auto& entry : nestedEmitters_) {
        auto& list = entry.second;
        if (static_cast<size_t>(slot) >= list.size()) continue;
        ParticleSystemExtend* child = list[static_cast<size_t>(slot)].get();
        // The emitter in this slot may have been paused when an earlier particle here died, so it
        // is started again for the new one.
        child->resumeEmissions();
        if (child->data_ && child->data_->inheritParentColor) {
            const engine::Color4F colour(p.red[slot], p.green[slot], p.blue[slot], p.alpha[slot]);
            const engine::Color4F change(p.redStep[slot], p.greenStep[slot], p.blueStep[slot], p.alphaStep[slot]);
            child->inheritColor(colour, change);
        }
    }
}

// Adds the group named by the data as a child at the dead particle's position. It does nothing if
// no name is set or no group can be created. The slot must still hold the dead particle when this
// is called.
void ParticleSystemExtend::spawnDeathGroup(int slot) {
    if (!data_ || data_->deathGroupName.empty()) return;
    cc::ExtendParticleDataManager* effects = manager();
    const std::string name = data_->deathGroupName;
    cc::ParticleGroup* group = effects->createSpawnedGroup(name, this);
    if (!group) return;
    if (effects->editorMode) {
        // Finished death groups are only hidden in editor mode: each spawn clears them away.
        const std::vector<engine::Node*> children = getChildren();
        // The loop runs over a copy of the child list, since removeChild changes the list itself.
        // Only hidden particle groups carrying the death group tag are removed, so groups still
        // playing and other children stay.
        for (engine::Node* child : children) {
            if (!child->isVisible() && child->getTag() == kDeathGroupTag && dynamic_cast<cc::ParticleGroup*>(child)) {
                removeChild(child, true);
            }
        }
    }
    addChild(group);
    group->setPosition(Placement(*this).at(particleData_, slot));
}
