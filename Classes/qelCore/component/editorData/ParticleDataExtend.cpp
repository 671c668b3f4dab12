/*
 * Runs each operation on the particle arrays by expanding the header's three attribute lists, so
 * an attribute added to a list is allocated, freed, copied, counted and swapped without an edit
 * here. init() begins with release() and ends with either a full set and its capacity or no arrays
 * at all; the header's move operations rest on swap().
 */
#include "qelCore/component/editorData/ParticleDataExtend.h"

#include <cstddef>
#include <new>
#include <utility>

namespace {

template <class T>
bool allocateArray(T*& array, int n) {
    // The closing () zeroes the elements, and nothrow turns a failed allocation into null. With n
    // 0 the result is still a non-null pointer, so init(0) succeeds.
    array = new (std::nothrow) T[static_cast<std::size_t>(n)]();
    return array != nullptr;
}

template <class T>
void freeArray(T*& array) {
    delete[] array;
    array = nullptr;
}

}  // namespace

bool ParticleDataExtend::init(int n) {
    release();
    capacity = 0;
    if (n < 0) return false;
    bool ok = true;
// Once ok is false no further array is allocated; the rest stay null, which release() can delete.
#define QEL_ALLOCATE(name) ok = ok && allocateArray(name, n);
    QEL_PARTICLE_FLOAT_ARRAYS(QEL_ALLOCATE)
    QEL_PARTICLE_INT_ARRAYS(QEL_ALLOCATE)
    QEL_PARTICLE_MOTION_ARRAYS(QEL_ALLOCATE)
#undef QEL_ALLOCATE
    if (!ok) {
        release();
        return false;
    }
    capacity = n;
    return true;
}

void ParticleDataExtend::release() {
#define QEL_FREE(name) freeArray(name);
    QEL_PARTICLE_FLOAT_ARRAYS(QEL_FREE)
    QEL_PARTICLE_INT_ARRAYS(QEL_FREE)
    QEL_PARTICLE_MOTION_ARRAYS(QEL_FREE)
#undef QEL_FREE
}

void ParticleDataExtend::copyParticle(int to, int from) {
    if (to == from || to < 0 || from < 0 || to >= capacity || from >= capacity) return;
// release() keeps the capacity, so slots can pass the range test while the arrays are null.
#define QEL_COPY(name) \
    if (name) name[to] = name[from];
    QEL_PARTICLE_FLOAT_ARRAYS(QEL_COPY)
    QEL_PARTICLE_INT_ARRAYS(QEL_COPY)
    QEL_PARTICLE_MOTION_ARRAYS(QEL_COPY)
#undef QEL_COPY
}

int ParticleDataExtend::allocatedArrays() const {
    int count = 0;
#define QEL_COUNT(name) count += name != nullptr;
    QEL_PARTICLE_FLOAT_ARRAYS(QEL_COUNT)
    QEL_PARTICLE_INT_ARRAYS(QEL_COUNT)
    QEL_PARTICLE_MOTION_ARRAYS(QEL_COUNT)
#undef QEL_COUNT
    return count;
}

void ParticleDataExtend::swap(ParticleDataExtend& other) noexcept {
#define QEL_SWAP(name) std::swap(name, other.name);
    QEL_PARTICLE_FLOAT_ARRAYS(QEL_SWAP)
    QEL_PARTICLE_INT_ARRAYS(QEL_SWAP)
    QEL_PARTICLE_MOTION_ARRAYS(QEL_SWAP)
#undef QEL_SWAP
    std::swap(capacity, other.capacity);
}
