/*
 * Computes the easing curves as stateless functions of t. The plain power curves from quad to
 * quint work directly in float, because their formulas give exactly 0 and 1 at the ends; the
 * others compute in double and pass their result through pinned. Free rates and periods are
 * checked first, so an unusable one falls back to a default instead of spreading NaN.
 */
#include "engine/actions/TweenFunctions.h"

#include <cmath>

namespace engine {
namespace tween {
namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr double kBack = 1.70158;           // overshoot of the back curves
constexpr double kBackInOut = kBack * 1.525;  // the same overshoot spread over half the time

// The curves below are computed in double; the ends are pinned so that rounding never leaves an
// eased action a hair short of its target.
float pinned(float t, double value) {
    // For some curves this corrects more than rounding: the formula of expoIn gives 2^-10, about
    // 0.001, at t = 0.
    if (t == 0.0f) return 0.0f;
    if (t == 1.0f) return 1.0f;
    return static_cast<float>(value);
}

// A negative base with a fractional exponent would give NaN; this can come up when t lies outside
// [0, 1].
double powPos(double base, double exponent) { return base <= 0 ? 0.0 : std::pow(base, exponent); }

// NaN fails the comparison, so it also gets rate 1, which makes the power curves linear.
double sanitizeRate(float rate) { return rate > 0 && std::isfinite(rate) ? rate : 1.0; }
double sanitizePeriod(float period) {
    return period > 0 && std::isfinite(period) ? period : kDefaultElasticPeriod;
}

// Each branch shifts t to the lowest point of its parabola. As n1 is d1 squared, the first one
// reaches 1 at t = 1 / d1, and the later ones start and end at 1 with lows of 0.75, 0.9375 and
// 0.984375.
double bounceOutD(double t) {
    constexpr double n1 = 7.5625, d1 = 2.75;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5 / d1;
        return n1 * t * t + 0.75;
    }
    if (t < 2.5 / d1) {
        t -= 2.25 / d1;
        return n1 * t * t + 0.9375;
    }
    t -= 2.625 / d1;
    return n1 * t * t + 0.984375;
}

}  // namespace

float linear(float t) { return t; }

float easeIn(float t, float rate) { return pinned(t, powPos(t, sanitizeRate(rate))); }
float easeOut(float t, float rate) { return pinned(t, 1 - powPos(1.0 - t, sanitizeRate(rate))); }
float easeInOut(float t, float rate) {
    double r = sanitizeRate(rate), d = t;
    // With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875; the halves meet at 0.5.
    double v = d < 0.5 ? 0.5 * powPos(2 * d, r) : 1 - 0.5 * powPos(2 * (1 - d), r);
    return pinned(t, v);
}

float quadIn(float t) { return t * t; }
float quadOut(float t) { float u = 1 - t; return 1 - u * u; }
float quadInOut(float t) {
    // Half of (2t)^2 is 2t^2. The same step gives the factors 4, 8 and 16 in the cubic, quartic
    // and quintic versions.
    if (t < 0.5f) return 2 * t * t;
    float u = 1 - t;
    return 1 - 2 * u * u;
}

float cubicIn(float t) { return t * t * t; }
float cubicOut(float t) { float u = 1 - t; return 1 - u * u * u; }
float cubicInOut(float t) {
    if (t < 0.5f) return 4 * t * t * t;
    float u = 1 - t;
    return 1 - 4 * u * u * u;
}

float quartIn(float t) { return t * t * t * t; }
float quartOut(float t) { float u = 1 - t; return 1 - u * u * u * u; }
float quartInOut(float t) {
    if (t < 0.5f) return 8 * t * t * t * t;
    float u = 1 - t;
    return 1 - 8 * u * u * u * u;
}

float quintIn(float t) { return t * t * t * t * t; }
float quintOut(float t) { float u = 1 - t; return 1 - u * u * u * u * u; }
float quintInOut(float t) {
    if (t < 0.5f) return 16 * t * t * t * t * t;
    float u = 1 - t;
    return 1 - 16 * u * u * u * u * u;
}

float sineIn(float t) { return pinned(t, 1 - std::cos(t * kPiD / 2)); }
float sineOut(float t) { return pinned(t, std::sin(t * kPiD / 2)); }
float sineInOut(float t) { return pinned(t, 0.5 * (1 - std::cos(t * kPiD))); }

float expoIn(float t) { return pinned(t, std::exp2(10.0 * t - 10)); }
float expoOut(float t) { return pinned(t, 1 - std::exp2(-10.0 * t)); }
float expoInOut(float t) {
    double d = t;
    // Both branches give 0.5 at d = 0.5, so the curve has no jump there.
    return pinned(t, d < 0.5 ? std::exp2(20 * d - 10) / 2 : (2 - std::exp2(10 - 20 * d)) / 2);
}

// fmax keeps the square root from a negative argument, and so from NaN, when t is outside [0, 1].
float circIn(float t) { double d = t; return pinned(t, 1 - std::sqrt(std::fmax(0.0, 1 - d * d))); }
float circOut(float t) { double u = t - 1.0; return pinned(t, std::sqrt(std::fmax(0.0, 1 - u * u))); }
float circInOut(float t) {
    double d = 2.0 * t;
    if (d < 1) return pinned(t, (1 - std::sqrt(std::fmax(0.0, 1 - d * d))) / 2);
    double u = d - 2;
    return pinned(t, (std::sqrt(std::fmax(0.0, 1 - u * u)) + 1) / 2);
}

// The wave starts a quarter period late so that it meets the envelope's end at its crest.
float elasticIn(float t, float period) {
    double p = sanitizePeriod(period), s = p / 4, u = t - 1.0;
    // At t = 1 the sine is sin(-pi/2) = -1, and the leading minus turns it into 1.
    return pinned(t, -std::exp2(10 * u) * std::sin((u - s) * 2 * kPiD / p));
}
float elasticOut(float t, float period) {
    double p = sanitizePeriod(period), s = p / 4, d = t;
    return pinned(t, std::exp2(-10 * d) * std::sin((d - s) * 2 * kPiD / p) + 1);
}
float elasticInOut(float t, float period) {
    double p = sanitizePeriod(period), s = p / 4, u = 2.0 * t - 1;
    double wave = std::sin((u - s) * 2 * kPiD / p);
    // At u = 0 the wave is -1, so this branch approaches 0.5 and the next one starts there.
    if (u < 0) return pinned(t, -0.5 * std::exp2(10 * u) * wave);
    return pinned(t, 0.5 * std::exp2(-10 * u) * wave + 1);
}

float backIn(float t) {
    double d = t;
    // Negative while d is below kBack / (kBack + 1), about 0.63; at d = 0.5 it is about -0.088.
    return pinned(t, d * d * ((kBack + 1) * d - kBack));
}
float backOut(float t) {
    double u = t - 1.0;
    return pinned(t, 1 + u * u * ((kBack + 1) * u + kBack));
}
float backInOut(float t) {
    double d = 2.0 * t;
    if (d < 1) return pinned(t, d * d * ((kBackInOut + 1) * d - kBackInOut) / 2);
    double u = d - 2;
    return pinned(t, (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2);
}

float bounceOut(float t) { return pinned(t, bounceOutD(t)); }
float bounceIn(float t) { return pinned(t, 1 - bounceOutD(1.0 - t)); }
float bounceInOut(float t) {
    double d = t;
    // Each half runs a full bounce at double speed and half height, and both give 0.5 in the
    // middle.
    return pinned(t, d < 0.5 ? (1 - bounceOutD(1 - 2 * d)) / 2 : (1 + bounceOutD(2 * d - 1)) / 2);
}

}  // namespace tween
}  // namespace engine
