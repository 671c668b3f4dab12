#pragma once
// Random numbers. Two sources, as the game uses both:
//  - the engine's shared Mersenne Twister (std::mt19937), for uniform picks and draws;
//  - the platform's plain pseudo-random function (std::rand), 0 to kPlainRandomMax.
// Both are process-wide and meant for the engine thread only.
#include <cstdint>
#include <cstdlib>
#include <random>

namespace engine {

// The shared Mersenne Twister. Call it for raw 32-bit outputs or hand it to a distribution.
std::mt19937& randomEngine();
void seedRandom(uint32_t seed);
uint32_t randomU32();

// Uniform integer in [min, max], both included (the bounds are swapped when given reversed).
int randomInt(int min, int max);
// Uniform float in [min, max) (min when the range is empty or not finite).
float randomFloat(float min, float max);
// Uniform float in [0, 1).
inline float random01() { return randomFloat(0.0f, 1.0f); }

// The plain pseudo-random function.
constexpr int kPlainRandomMax = RAND_MAX;
inline int plainRandom() { return std::rand(); }
inline void seedPlainRandom(unsigned seed) { std::srand(seed); }

}  // namespace engine
