#pragma once
// Easing curves: pure functions of a progress t in [0, 1] returning the eased progress.
//
// Every curve maps 0 to exactly 0 and 1 to exactly 1, so an eased action starts and ends where its
// plain version does; back and elastic curves leave [0, 1] in between (overshoot). "Out" curves
// are the mirror of the "in" ones, out(t) = 1 - in(1 - t), and "in-out" curves run the in curve
// over the first half and the out curve over the second.
namespace engine {
namespace tween {

float linear(float t);

// Power curves with a free exponent: in = t^rate, out = 1 - (1 - t)^rate.
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);

float quadIn(float t);
float quadOut(float t);
float quadInOut(float t);

float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);

float quartIn(float t);
float quartOut(float t);
float quartInOut(float t);

float quintIn(float t);
float quintOut(float t);
float quintInOut(float t);

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

// Exponential: 2^(10 (t - 1)) and its mirror.
float expoIn(float t);
float expoOut(float t);
float expoInOut(float t);

// Circular: 1 - sqrt(1 - t^2) and its mirror.
float circIn(float t);
float circOut(float t);
float circInOut(float t);

// A spring: the sine wave of the given period (in units of t) under an exponential envelope.
// A period that is not positive takes the default.
constexpr float kDefaultElasticPeriod = 0.3f;
float elasticIn(float t, float period = kDefaultElasticPeriod);
float elasticOut(float t, float period = kDefaultElasticPeriod);
float elasticInOut(float t, float period = kDefaultElasticPeriod);

// Backs up before going (overshoot constant 1.70158, about 10 %).
float backIn(float t);
float backOut(float t);
float backInOut(float t);

// A ball dropped on the floor: four parabolic hops of falling height.
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);

}  // namespace tween
}  // namespace engine
