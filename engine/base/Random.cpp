#include "engine/base/Random.h"

#include <cmath>
#include <utility>

namespace engine {

std::mt19937& randomEngine() {
    // Default seed of mt19937 so that runs repeat unless someone seeds; the host seeds at start.
    static std::mt19937 engine;
    return engine;
}

void seedRandom(uint32_t seed) { randomEngine().seed(seed); }

uint32_t randomU32() { return static_cast<uint32_t>(randomEngine()()); }

int randomInt(int min, int max) {
    if (min > max) std::swap(min, max);
    std::uniform_int_distribution<int> pick(min, max);
    return pick(randomEngine());
}

float randomFloat(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) return min;
    if (min > max) std::swap(min, max);
    if (min == max) return min;
    // Drawn in double: a float distribution can round up to `max` itself.
    std::uniform_real_distribution<double> draw(min, max);
    float v = static_cast<float>(draw(randomEngine()));
    if (v >= max) v = std::nextafter(max, min);
    if (v < min) v = min;
    return v;
}

}  // namespace engine
