#include "engine/actions/ActionEase.h"

#include "engine/actions/TweenFunctions.h"

namespace engine {
namespace {

template <class Ease, class... Params>
ActionEase* easeReversed(const ActionInterval* inner, Params... params) {
    ActionInterval* r = inner->reverse();
    return r ? Ease::create(r, params...) : nullptr;
}

}  // namespace

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { inner_->update(ease(t)); }

// --- rate curves -------------------------------------------------------------------------------

EaseIn* EaseIn::create(ActionInterval* action, float rate) { return createWithInit<EaseIn>(action, rate); }
bool EaseIn::init(ActionInterval* action, float rate) {
    rate_ = rate;
    return initWithAction(action);
}
float EaseIn::ease(float t) const { return tween::easeIn(t, rate_); }
EaseIn* EaseIn::clone() const { return create(inner_->clone(), rate_); }
ActionEase* EaseIn::reverse() const { return easeReversed<EaseOut>(inner_.get(), rate_); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) { return createWithInit<EaseOut>(action, rate); }
bool EaseOut::init(ActionInterval* action, float rate) {
    rate_ = rate;
    return initWithAction(action);
}
float EaseOut::ease(float t) const { return tween::easeOut(t, rate_); }
EaseOut* EaseOut::clone() const { return create(inner_->clone(), rate_); }
ActionEase* EaseOut::reverse() const { return easeReversed<EaseIn>(inner_.get(), rate_); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) { return createWithInit<EaseInOut>(action, rate); }
bool EaseInOut::init(ActionInterval* action, float rate) {
    rate_ = rate;
    return initWithAction(action);
}
float EaseInOut::ease(float t) const { return tween::easeInOut(t, rate_); }
EaseInOut* EaseInOut::clone() const { return create(inner_->clone(), rate_); }
ActionEase* EaseInOut::reverse() const { return easeReversed<EaseInOut>(inner_.get(), rate_); }

// --- elastic -----------------------------------------------------------------------------------

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    return createWithInit<EaseElasticIn>(action, period);
}
bool EaseElasticIn::init(ActionInterval* action, float period) {
    period_ = period;
    return initWithAction(action);
}
float EaseElasticIn::ease(float t) const { return tween::elasticIn(t, period_); }
EaseElasticIn* EaseElasticIn::clone() const { return create(inner_->clone(), period_); }
ActionEase* EaseElasticIn::reverse() const { return easeReversed<EaseElasticOut>(inner_.get(), period_); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return createWithInit<EaseElasticOut>(action, period);
}
bool EaseElasticOut::init(ActionInterval* action, float period) {
    period_ = period;
    return initWithAction(action);
}
float EaseElasticOut::ease(float t) const { return tween::elasticOut(t, period_); }
EaseElasticOut* EaseElasticOut::clone() const { return create(inner_->clone(), period_); }
ActionEase* EaseElasticOut::reverse() const { return easeReversed<EaseElasticIn>(inner_.get(), period_); }

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
    return createWithInit<EaseElasticInOut>(action, period);
}
bool EaseElasticInOut::init(ActionInterval* action, float period) {
    period_ = period;
    return initWithAction(action);
}
float EaseElasticInOut::ease(float t) const { return tween::elasticInOut(t, period_); }
EaseElasticInOut* EaseElasticInOut::clone() const { return create(inner_->clone(), period_); }
ActionEase* EaseElasticInOut::reverse() const { return easeReversed<EaseElasticInOut>(inner_.get(), period_); }

// --- fixed curves ------------------------------------------------------------------------------

#define ENGINE_DEFINE_EASE(Name, curve, Reversed)                                                  \
    Name* Name::create(ActionInterval* action) { return createWithInit<Name>(action); }            \
    float Name::ease(float t) const { return tween::curve(t); }                                    \
    Name* Name::clone() const { return create(inner_->clone()); }                                  \
    ActionEase* Name::reverse() const { return easeReversed<Reversed>(inner_.get()); }

ENGINE_DEFINE_EASE(EaseExponentialIn, expoIn, EaseExponentialOut)
ENGINE_DEFINE_EASE(EaseExponentialOut, expoOut, EaseExponentialIn)
ENGINE_DEFINE_EASE(EaseExponentialInOut, expoInOut, EaseExponentialInOut)
ENGINE_DEFINE_EASE(EaseSineIn, sineIn, EaseSineOut)
ENGINE_DEFINE_EASE(EaseSineOut, sineOut, EaseSineIn)
ENGINE_DEFINE_EASE(EaseSineInOut, sineInOut, EaseSineInOut)
ENGINE_DEFINE_EASE(EaseBounceIn, bounceIn, EaseBounceOut)
ENGINE_DEFINE_EASE(EaseBounceOut, bounceOut, EaseBounceIn)
ENGINE_DEFINE_EASE(EaseBounceInOut, bounceInOut, EaseBounceInOut)
ENGINE_DEFINE_EASE(EaseBackIn, backIn, EaseBackOut)
ENGINE_DEFINE_EASE(EaseBackOut, backOut, EaseBackIn)
ENGINE_DEFINE_EASE(EaseBackInOut, backInOut, EaseBackInOut)
ENGINE_DEFINE_EASE(EaseCircleActionIn, circIn, EaseCircleActionOut)
ENGINE_DEFINE_EASE(EaseCircleActionOut, circOut, EaseCircleActionIn)
ENGINE_DEFINE_EASE(EaseCircleActionInOut, circInOut, EaseCircleActionInOut)
ENGINE_DEFINE_EASE(EaseQuadraticActionIn, quadIn, EaseQuadraticActionOut)
ENGINE_DEFINE_EASE(EaseQuadraticActionOut, quadOut, EaseQuadraticActionIn)
ENGINE_DEFINE_EASE(EaseQuadraticActionInOut, quadInOut, EaseQuadraticActionInOut)
ENGINE_DEFINE_EASE(EaseCubicActionIn, cubicIn, EaseCubicActionOut)
ENGINE_DEFINE_EASE(EaseCubicActionOut, cubicOut, EaseCubicActionIn)
ENGINE_DEFINE_EASE(EaseCubicActionInOut, cubicInOut, EaseCubicActionInOut)
ENGINE_DEFINE_EASE(EaseQuarticActionIn, quartIn, EaseQuarticActionOut)
ENGINE_DEFINE_EASE(EaseQuarticActionOut, quartOut, EaseQuarticActionIn)
ENGINE_DEFINE_EASE(EaseQuarticActionInOut, quartInOut, EaseQuarticActionInOut)
ENGINE_DEFINE_EASE(EaseQuinticActionIn, quintIn, EaseQuinticActionOut)
ENGINE_DEFINE_EASE(EaseQuinticActionOut, quintOut, EaseQuinticActionIn)
ENGINE_DEFINE_EASE(EaseQuinticActionInOut, quintInOut, EaseQuinticActionInOut)

#undef ENGINE_DEFINE_EASE

}  // namespace engine
