/*
 * Bends the progress of an interval action with a curve before the action receives it. Start and
 * stop are passed on to the inner action, while update turns the incoming progress into ease(t)
 * and hands over the result. The concrete classes differ only in their curve, their mirrored
 * partner and an optional parameter, so two macros generate them. A successful init has to come
 * before anything else, since the other methods use the inner action without a null check.
 */
#include "engine/actions/ActionEase.h"

#include "engine/actions/TweenFunctions.h"

namespace engine {
namespace {

// Ease is the mirror of the caller's own curve, and params carry its rate or period over
// unchanged. With rate 2, EaseIn at t = 0.25 gives 0.0625; its reverse, an EaseOut at 0.75, gives
// 1 - 0.0625 = 0.9375 on the reversed action, which is the same point of the motion played
// backwards.
template <class Ease, class... Params>
ActionEase* easeReversed(const ActionInterval* inner, Params... params) {
    ActionInterval* r = inner->reverse();
    return r ? Ease::create(r, params...) : nullptr;
}

}  // namespace

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    // The duration is read once, here; a later change to the inner action's duration does not
    // reach the ease.
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

// Undoes startWithTarget in the opposite order: the inner action stops while the ease itself is
// still started.
void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// The eased value is not clamped. Back and elastic curves leave [0, 1] on the way, so the inner
// action must accept progress below 0 or above 1.
void ActionEase::update(float t) { inner_->update(ease(t)); }

// --- curves with a rate or a period ------------------------------------------------------------

#define ENGINE_DEFINE_EASE_WITH(Name, curve, Reversed, member)                                     \
    Name* Name::create(ActionInterval* action, float value) {                                      \
        return createWithInit<Name>(action, value);                                                \
    }                                                                                              \
    bool Name::init(ActionInterval* action, float value) {                                         \
        member = value;                                                                            \
        return initWithAction(action);                                                             \
    }                                                                                              \
    float Name::ease(float t) const { return tween::curve(t, member); }                            \
    Name* Name::clone() const { return create(inner_->clone(), member); }                          \
    ActionEase* Name::reverse() const { return easeReversed<Reversed>(inner_.get(), member); }

// The third argument names the class reverse() builds. Partners must name each other so that
// reversing twice returns to the first curve; an in-out curve names itself. The last argument is
// the field init fills and clone and reverse pass on.
ENGINE_DEFINE_EASE_WITH(EaseIn, easeIn, EaseOut, rate_)
ENGINE_DEFINE_EASE_WITH(EaseOut, easeOut, EaseIn, rate_)
ENGINE_DEFINE_EASE_WITH(EaseInOut, easeInOut, EaseInOut, rate_)
ENGINE_DEFINE_EASE_WITH(EaseElasticIn, elasticIn, EaseElasticOut, period_)
ENGINE_DEFINE_EASE_WITH(EaseElasticOut, elasticOut, EaseElasticIn, period_)
ENGINE_DEFINE_EASE_WITH(EaseElasticInOut, elasticInOut, EaseElasticInOut, period_)

#undef ENGINE_DEFINE_EASE_WITH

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
