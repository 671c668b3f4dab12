#pragma once
// Eases: an interval action run through an easing curve (see TweenFunctions.h). The ease has the
// inner action's duration and hands it the eased progress; every curve starts at exactly 0 and
// ends at exactly 1, so the inner action begins and lands where it would without the ease.
//
// Each ease is built with Name::create(innerAction) (plus a rate or a period where it has one)
// and gives null for a null inner action. reverse() eases the reversed inner action with the
// mirrored curve (in <-> out; in-out stays), or gives null when the inner action has no reverse.
#include "engine/actions/Action.h"
#include "engine/actions/TweenFunctions.h"
#include "engine/base/Ref.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;

    // The eased progress for a progress t.
    virtual float ease(float t) const = 0;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    bool initWithAction(ActionInterval* action);

    RefPtr<ActionInterval> inner_;
};

// --- power curves with a rate: in t^rate, out 1 - (1 - t)^rate ----------------------------------

class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);
    float ease(float t) const override;
    EaseIn* clone() const override;
    ActionEase* reverse() const override;  // EaseOut, same rate
    float getRate() const { return rate_; }

private:
    float rate_ = 1;
};

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);
    float ease(float t) const override;
    EaseOut* clone() const override;
    ActionEase* reverse() const override;  // EaseIn, same rate
    float getRate() const { return rate_; }

private:
    float rate_ = 1;
};

class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);
    float ease(float t) const override;
    EaseInOut* clone() const override;
    ActionEase* reverse() const override;
    float getRate() const { return rate_; }

private:
    float rate_ = 1;
};

// --- elastic, with a period (default 0.3 of the duration) --------------------------------------

class EaseElasticIn : public ActionEase {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = tween::kDefaultElasticPeriod);
    bool init(ActionInterval* action, float period);
    float ease(float t) const override;
    EaseElasticIn* clone() const override;
    ActionEase* reverse() const override;
    float getPeriod() const { return period_; }

private:
    float period_ = tween::kDefaultElasticPeriod;
};

class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = tween::kDefaultElasticPeriod);
    bool init(ActionInterval* action, float period);
    float ease(float t) const override;
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;
    float getPeriod() const { return period_; }

private:
    float period_ = tween::kDefaultElasticPeriod;
};

class EaseElasticInOut : public ActionEase {
public:
    static EaseElasticInOut* create(ActionInterval* action, float period = tween::kDefaultElasticPeriod);
    bool init(ActionInterval* action, float period);
    float ease(float t) const override;
    EaseElasticInOut* clone() const override;
    ActionEase* reverse() const override;
    float getPeriod() const { return period_; }

private:
    float period_ = tween::kDefaultElasticPeriod;
};

// --- fixed curves ------------------------------------------------------------------------------

#define ENGINE_DECLARE_EASE(Name)                                                 \
    class Name : public ActionEase {                                              \
    public:                                                                       \
        static Name* create(ActionInterval* action);                              \
        bool init(ActionInterval* action) { return initWithAction(action); }      \
        float ease(float t) const override;                                       \
        Name* clone() const override;                                             \
        ActionEase* reverse() const override;                                     \
    };

ENGINE_DECLARE_EASE(EaseExponentialIn)
ENGINE_DECLARE_EASE(EaseExponentialOut)
ENGINE_DECLARE_EASE(EaseExponentialInOut)
ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseSineInOut)
ENGINE_DECLARE_EASE(EaseBounceIn)
ENGINE_DECLARE_EASE(EaseBounceOut)
ENGINE_DECLARE_EASE(EaseBounceInOut)
ENGINE_DECLARE_EASE(EaseBackIn)
ENGINE_DECLARE_EASE(EaseBackOut)
ENGINE_DECLARE_EASE(EaseBackInOut)
ENGINE_DECLARE_EASE(EaseCircleActionIn)
ENGINE_DECLARE_EASE(EaseCircleActionOut)
ENGINE_DECLARE_EASE(EaseCircleActionInOut)
ENGINE_DECLARE_EASE(EaseQuadraticActionIn)
ENGINE_DECLARE_EASE(EaseQuadraticActionOut)
ENGINE_DECLARE_EASE(EaseQuadraticActionInOut)
ENGINE_DECLARE_EASE(EaseCubicActionIn)
ENGINE_DECLARE_EASE(EaseCubicActionOut)
ENGINE_DECLARE_EASE(EaseCubicActionInOut)
ENGINE_DECLARE_EASE(EaseQuarticActionIn)
ENGINE_DECLARE_EASE(EaseQuarticActionOut)
ENGINE_DECLARE_EASE(EaseQuarticActionInOut)
ENGINE_DECLARE_EASE(EaseQuinticActionIn)
ENGINE_DECLARE_EASE(EaseQuinticActionOut)
ENGINE_DECLARE_EASE(EaseQuinticActionInOut)

#undef ENGINE_DECLARE_EASE

}  // namespace engine
