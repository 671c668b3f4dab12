#pragma once
// Actions over time on a node's opacity, colour and visibility.
//
// Values that come from outside (opacities, colour channels) are clamped to their byte range, and
// so are the in-between values that back and elastic eases push past the ends.
#include "engine/actions/Action.h"
#include "engine/base/Color.h"

namespace engine {

// Fades from the opacity at the start to a fixed one (0 to 255).
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, int opacity);
    bool init(float duration, int opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    int start_ = 255;
    int end_ = 255;
};

// Fades to fully opaque.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;  // FadeOut
};

// Fades to fully transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;  // FadeIn
};

// Tints from the colour at the start to a fixed one.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, int red, int green, int blue);
    static TintTo* create(float duration, const Color3B& color) { return create(duration, color.r, color.g, color.b); }
    bool init(float duration, int red, int green, int blue);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;

private:
    int start_[3] = {255, 255, 255};
    int end_[3] = {255, 255, 255};
};

// Adds signed amounts (-255 to 255) to the colour channels at the start.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int deltaRed, int deltaGreen, int deltaBlue);
    bool init(float duration, int deltaRed, int deltaGreen, int deltaBlue);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintBy* clone() const override;
    TintBy* reverse() const override;

private:
    int start_[3] = {255, 255, 255};
    int delta_[3] = {0, 0, 0};
};

// Blinks a number of times: each blink spends the first half of its slot hidden and the second
// half shown. The node gets back the visibility it had at the start when the blink ends or stops.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);
    bool init(float duration, int blinks);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Blink* clone() const override;
    Blink* reverse() const override;  // the same blinking

private:
    int blinks_ = 0;
    bool originalVisible_ = true;
};

}  // namespace engine
