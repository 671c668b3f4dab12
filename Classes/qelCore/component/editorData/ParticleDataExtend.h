#pragma once
// The per-particle storage of the extended particle system: one array per attribute, indexed by
// particle slot (a structure of arrays, so the update's passes stream through contiguous floats).
// Slots 0 to live count - 1 hold the live particles; the system (ParticleSystemExtend) owns one
// by value.
//
//   ParticleDataExtend data;
//   if (!data.init(64)) return false;   // 36 arrays of 64 elements, contents undefined
//   data.lifeLeft[3] -= dt;
//   data.copyParticle(3, count - 1);    // a dying particle's slot takes the last live one
//
// Positions are relative to the emission reference (emitX, emitY) for the free and relative
// position types; colours run from 0 to 1; angles of spin are degrees, orbit angles radians.
//
// Growing: init() allocates fresh arrays and frees what the object held before; the system makes
// a new object and moves it in, so a failed allocation leaves the old arrays untouched.
#include <cstdint>

// The float arrays and the int arrays, in the order of the record.
#define QEL_PARTICLE_FLOAT_ARRAYS(X)                                                                     \
    X(previousX) X(previousY) X(positionX) X(positionY) X(emitX) X(emitY) X(red) X(green) X(blue)      \
    X(alpha) X(redStep) X(greenStep) X(blueStep) X(alphaStep) X(width) X(height) X(widthStep)          \
    X(heightStep) X(side) X(sideStep) X(spin) X(spinStep) X(lifeLeft) X(lifeLeftBefore) X(lifeSpan)
#define QEL_PARTICLE_INT_ARRAYS(X) X(atlasSlot) X(frameSlot) X(frameHold)
#define QEL_PARTICLE_MOTION_ARRAYS(X)                                                                    \
    X(velocityX) X(velocityY) X(radialAcceleration) X(tangentialAcceleration) X(orbitAngle)            \
    X(orbitSpeed) X(orbitRadius) X(orbitRadiusStep)

struct ParticleDataExtend {
#define QEL_FLOAT_FIELD(name) float* name = nullptr;
#define QEL_INT_FIELD(name) int32_t* name = nullptr;
    QEL_PARTICLE_FLOAT_ARRAYS(QEL_FLOAT_FIELD)
    QEL_PARTICLE_INT_ARRAYS(QEL_INT_FIELD)
    QEL_PARTICLE_MOTION_ARRAYS(QEL_FLOAT_FIELD)
#undef QEL_FLOAT_FIELD
#undef QEL_INT_FIELD
    int capacity = 0;

    static constexpr int kArrayCount = 36;

    ParticleDataExtend() = default;
    ~ParticleDataExtend() { release(); }
    ParticleDataExtend(const ParticleDataExtend&) = delete;
    ParticleDataExtend& operator=(const ParticleDataExtend&) = delete;
    ParticleDataExtend(ParticleDataExtend&& other) noexcept { swap(other); }
    ParticleDataExtend& operator=(ParticleDataExtend&& other) noexcept {
        if (this != &other) {
            release();
            swap(other);
        }
        return *this;
    }

    // Frees what is held, then allocates every array with n elements; true only when every
    // allocation succeeded (on failure nothing is held and the capacity is 0). n below 0 fails.
    bool init(int n);
    // Frees every allocated array and marks it none; the capacity stays.
    void release();
    // Copies element `from` of all 36 arrays over element `to`; the same slot, or a slot outside
    // the capacity, changes nothing.
    void copyParticle(int to, int from);
    // How many of the 36 arrays are allocated now.
    int allocatedArrays() const;

    void swap(ParticleDataExtend& other) noexcept;
};
