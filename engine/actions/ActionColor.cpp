/*
 * Blends opacity and colour from values read off the node at the start, and switches visibility
 * for blinking. Each update computes its value from the stored start and the progress rather than
 * from the node's current value, so rounding doesn't build up over the frames. Because the start
 * is read in startWithTarget(), an action that is run again begins from what the node shows then.
 * FadeTo and TintTo have no reverse, as the value they began from isn't known in advance.
 */
#include "engine/actions/ActionColor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {
namespace {

// Rounds first and clamps after, so an overshoot stays at the end of the range instead of wrapping
// round: 0 to 255 gives 128 at t = 0.5, and 255 at t = 1.1, where the blend is 280.5.
uint8_t toByte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }
// Exact at t = 1 (where rounding could not miss anyway) and rounded in between.
uint8_t mix(int a, int b, float t) { return t == 1.0f ? toByte(b) : toByte(a + (b - a) * double(t)); }

// A tint's channels at the start: the node's colour.
void readChannels(const Node& node, int (&channels)[3]) {
    const Color3B& c = node.getColor();
    channels[0] = c.r;
    channels[1] = c.g;
    channels[2] = c.b;
}

// The ends are plain ints because a TintBy may aim outside the byte range; only the blended result
// is clamped.
Color3B mixChannels(const int (&from)[3], const int (&to)[3], float t) {
    return Color3B(mix(from[0], to[0], t), mix(from[1], to[1], t), mix(from[2], to[2], t));
}

}  // namespace

// --- FadeTo / FadeIn / FadeOut ---------------------------------------------------------------

FadeTo* FadeTo::create(float duration, int opacity) { return createWithInit<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, int opacity) {
    end_ = std::clamp(opacity, 0, 255);
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(mix(start_, end_, t));
}

FadeTo* FadeTo::clone() const { return create(duration_, end_); }

// Fixes just the end value. The fade begins at the node's present opacity, so a node that is
// already opaque doesn't change.
FadeIn* FadeIn::create(float duration) { return createWithInit<FadeIn>(duration, 255); }
FadeIn* FadeIn::clone() const { return create(duration_); }
// Goes to opacity 0, not back to the opacity that the fade in began from.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) { return createWithInit<FadeOut>(duration, 0); }
FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// --- TintTo / TintBy -------------------------------------------------------------------------

TintTo* TintTo::create(float duration, int red, int green, int blue) {
    return createWithInit<TintTo>(duration, red, green, blue);
}

bool TintTo::init(float duration, int red, int green, int blue) {
    end_[0] = std::clamp(red, 0, 255);
    end_[1] = std::clamp(green, 0, 255);
    end_[2] = std::clamp(blue, 0, 255);
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) readChannels(*target, start_);
}

void TintTo::update(float t) {
    if (target_) target_->setColor(mixChannels(start_, end_, t));
}

TintTo* TintTo::clone() const { return create(duration_, end_[0], end_[1], end_[2]); }

TintBy* TintBy::create(float duration, int deltaRed, int deltaGreen, int deltaBlue) {
    return createWithInit<TintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::init(float duration, int deltaRed, int deltaGreen, int deltaBlue) {
    delta_[0] = std::clamp(deltaRed, -255, 255);
    delta_[1] = std::clamp(deltaGreen, -255, 255);
    delta_[2] = std::clamp(deltaBlue, -255, 255);
    return initWithDuration(duration);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) readChannels(*target, start_);
}

void TintBy::update(float t) {
    if (!target_) return;
    // The end is left unclamped to keep the rate of change: from 200 with a delta of 100 the
    // channel is 250 at t = 0.5, gets to 255 at t = 0.55 and stays there.
    const int end[3] = {start_[0] + delta_[0], start_[1] + delta_[1], start_[2] + delta_[2]};
    target_->setColor(mixChannels(start_, end, t));
}

TintBy* TintBy::clone() const { return create(duration_, delta_[0], delta_[1], delta_[2]); }
TintBy* TintBy::reverse() const { return create(duration_, -delta_[0], -delta_[1], -delta_[2]); }

// --- Blink -----------------------------------------------------------------------------------

Blink* Blink::create(float duration, int blinks) { return createWithInit<Blink>(duration, blinks); }

bool Blink::init(float duration, int blinks) {
    // With no blinks, update() leaves the visibility alone for the whole duration.
    blinks_ = std::max(blinks, 0);
    return initWithDuration(duration);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) originalVisible_ = target->isVisible();
}

void Blink::stop() {
    // Covers a blink cut short in its hidden half; it needs target_, which the base stop() clears.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!target_ || blinks_ == 0) return;
    // At the end the phase is a whole number, which the rule below would take for the hidden half.
    if (t >= 1.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    // With 3 blinks, t = 0.25 gives phase 0.75, shown, and t = 0.375 gives 1.125, hidden. Taking
    // the floor keeps the fraction in 0 to 1 for a negative t too.
    double phase = double(t) * blinks_;
    target_->setVisible(phase - std::floor(phase) >= 0.5);
}

Blink* Blink::clone() const { return create(duration_, blinks_); }
Blink* Blink::reverse() const { return create(duration_, blinks_); }

}  // namespace engine
