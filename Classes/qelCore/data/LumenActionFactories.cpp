// The data-driven action factories, keys 0 to 59, registered by LumenActionCreater::init.
// Each entry is (key, factory); keep the table in increasing key order.
//
//   0 to 27   composite and interval actions
//   28 to 42  eases of child 0
//   43 to 59  instant actions that call into the game, the UI framework or the sound manager
//
// Parameters come from the store's typed pools; an index the pool lacks reads as zero or as the
// empty string, so damaged data builds a harmless action instead of failing. Factories that wrap
// child 0 need it to be an interval action and give null otherwise. The instant actions copy
// their parameters when they are built and act when they run.
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "qelCore/data/LumenActionCreater.h"
#include "qelCore/sound/SoundManager.h"
#include "qelCore/ui/UIManager.h"

namespace cc {
namespace {

using engine::FiniteTimeAction;
using engine::Vec2;
using Children = std::vector<FiniteTimeAction*>;
using Factory = LumenActionDataManager::ActionCreaterFunc;

LumenActionDataManager* store() { return LumenActionDataManager::getInstance(); }

float f(const ActionData& d, size_t i) { return store()->getFloatParam(d, i, 0.0f); }
int n(const ActionData& d, size_t i) { return store()->getIntParam(d, i, 0); }
int count(const ActionData& d, size_t i) { return std::max(0, n(d, i)); }
Vec2 v2(const ActionData& d, size_t i) { return store()->getVec2Param(d, i, {}); }
engine::Vec3 v3(const ActionData& d, size_t i) { return store()->getVec3Param(d, i, {}); }
std::string s(const ActionData& d, size_t i) { return store()->getStringParam(d, i, {}); }

// Child 0 as an interval action, or null.
engine::ActionInterval* interval0(const Children& c) {
    return c.empty() ? nullptr : dynamic_cast<engine::ActionInterval*>(c[0]);
}

// --- repeat bound ----------------------------------------------------------------------------
// A repeat runs every pass that the frame's time reaches in one step, and a pass of an action
// that takes (almost) no time is reached at once: a huge count, or repeats nested in repeats,
// would stall the frame. One full run of a repeat is therefore kept below kMaxRepeatWork updates
// of the actions inside it.
constexpr uint64_t kMaxRepeatWork = 100000;

uint64_t updateWork(const engine::Action* a, int depth = 0);

// A sequence or spawn: one update of its own plus those of its actions.
template <class Composite>
uint64_t compositeWork(const Composite* c, int depth) {
    uint64_t w = 1;
    for (size_t i = 0; i < c->getActionCount() && w < kMaxRepeatWork; ++i) w += updateWork(c->getAction(i), depth + 1);
    return std::min(w, kMaxRepeatWork);
}

uint64_t updateWork(const engine::Action* a, int depth) {
    if (!a || depth > 128) return 1;
    if (auto* seq = dynamic_cast<const engine::Sequence*>(a)) return compositeWork(seq, depth);
    if (auto* spawn = dynamic_cast<const engine::Spawn*>(a)) return compositeWork(spawn, depth);
    if (auto* r = dynamic_cast<const engine::Repeat*>(a))
        return std::min(kMaxRepeatWork, 1 + uint64_t(r->getTimes()) * updateWork(r->getInnerAction(), depth + 1));
    if (auto* r = dynamic_cast<const engine::RepeatForever*>(a)) return 1 + updateWork(r->getInnerAction(), depth + 1);
    if (auto* e = dynamic_cast<const engine::ActionEase*>(a)) return 1 + updateWork(e->getInnerAction(), depth + 1);
    return 1;
}

int boundedTimes(int times, const FiniteTimeAction* inner) {
    const uint64_t perPass = std::max<uint64_t>(1, updateWork(inner));
    const uint64_t most = std::max<uint64_t>(1, kMaxRepeatWork / perPass);
    return static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(std::max(0, times)), most));
}

// --- start budget ----------------------------------------------------------------------------
// Instants that start further actions or forms (keys 44, 49, 58) may start themselves again; data
// where one run starts two more would double every frame. At most kMaxStartsPerFrame such
// starts happen in one frame; the rest are skipped.
constexpr int kMaxStartsPerFrame = 1000;

bool takeStart() {
    static uint64_t frame = UINT64_MAX;
    static int used = 0;
    const uint64_t now = engine::Director::getInstance()->getTotalFrames();
    if (now != frame) {
        frame = now;
        used = 0;
    }
    if (used >= kMaxStartsPerFrame) return false;
    ++used;
    return true;
}

// --- instants --------------------------------------------------------------------------------

// An instant that calls fn(target) with the node running it. The target is held for the call:
// several instants close or remove the very node or form that runs them.
template <class Fn>
FiniteTimeAction* instant(Fn fn) {
    return engine::CallFuncN::create([fn = std::move(fn)](engine::Node* target) {
        engine::RefPtr<engine::Node> keep(target);
        fn(target);
    });
}

void runOutAction(UIBase* form) {
    if (!form) return;
    engine::RefPtr<UIBase> keep(form);
    form->runOutAction();
}

// Close a main form: forget it, then take it out of the tree.
void closeMainForm(const std::string& name) {
    UIManager* ui = UIManager::getInstance();
    engine::RefPtr<UIBase> form(ui->getFormByName(name, 0));
    ui->removeExistFormFromMapByName(name, 0);
    if (form && form->getParent()) form->removeFromParent();
}

void closeTargetPopUp(engine::Node* target) {
    UIManager* ui = UIManager::getInstance();
    if (auto* element = dynamic_cast<UIBase*>(target)) ui->removePopUpFormByName(element->getLayoutName());
    else ui->removePopUpForm();
}

void targetPopUpOut(engine::Node* target) {
    UIManager* ui = UIManager::getInstance();
    if (auto* element = dynamic_cast<UIBase*>(target)) runOutAction(ui->getPopUpForm(element->getLayoutName()));
    else runOutAction(ui->getTopPopUpForm());
}

void runOnFormChild(int mode, const std::string& formName, const std::string& child, int actionId) {
    UIManager* ui = UIManager::getInstance();
    UIBase* form = mode == 1 ? ui->getPopUpForm(formName) : mode == 0 ? ui->getFormByName(formName, 0) : nullptr;
    if (!form) return;
    UIBase* element = form->findChildByName(form->getLayoutName(), child);
    if (element && takeStart()) store()->runActionByNode(element, actionId, -1);
}

// --- splines ---------------------------------------------------------------------------------

// The ten point parameters from position first; a point with x or y equal to -1 is an empty slot.
std::vector<Vec2> splinePoints(const ActionData& d, size_t first) {
    std::vector<Vec2> points;
    for (size_t i = first; i < first + 10; ++i) {
        const Vec2 p = v2(d, i);
        if (p.x != -1.0f && p.y != -1.0f) points.push_back(p);
    }
    return points;
}

template <class Spline>
FiniteTimeAction* cardinal(const ActionData& d) {
    std::vector<Vec2> points = splinePoints(d, 2);
    return points.empty() ? nullptr : Spline::create(f(d, 0), points, f(d, 1));
}

template <class Spline>
FiniteTimeAction* catmullRom(const ActionData& d) {
    std::vector<Vec2> points = splinePoints(d, 1);
    return points.empty() ? nullptr : Spline::create(f(d, 0), points);
}

template <class Ease>
Factory ease() {
    return [](const ActionData&, const Children& c) -> FiniteTimeAction* {
        engine::ActionInterval* inner = interval0(c);
        return inner ? Ease::create(inner) : nullptr;
    };
}

engine::BezierConfig bezier(const ActionData& d) { return {v2(d, 1), v2(d, 2), v2(d, 3)}; }

}  // namespace

const std::vector<std::pair<int, LumenActionDataManager::ActionCreaterFunc>>& LumenActionCreater::factoryTable() {
    using namespace engine;
    static const std::vector<std::pair<int, Factory>> table = {
        // --- composites and intervals ----------------------------------------------------
        {0, [](const ActionData&, const Children& c) -> FiniteTimeAction* { return Sequence::create(c); }},
        {1, [](const ActionData&, const Children& c) -> FiniteTimeAction* { return Spawn::create(c); }},
        {2, [](const ActionData&, const Children& c) -> FiniteTimeAction* {
             ActionInterval* inner = interval0(c);
             return inner ? RepeatForever::create(inner) : nullptr;
         }},
        {3, [](const ActionData& d, const Children& c) -> FiniteTimeAction* {
             ActionInterval* inner = interval0(c);
             return inner ? Repeat::create(inner, boundedTimes(n(d, 0), inner)) : nullptr;
         }},
        {4, [](const ActionData& d, const Children&) -> FiniteTimeAction* { return MoveTo::create(f(d, 0), v2(d, 1)); }},
        {5, [](const ActionData& d, const Children&) -> FiniteTimeAction* { return MoveBy::create(f(d, 0), v2(d, 1)); }},
        {6, [](const ActionData& d, const Children&) -> FiniteTimeAction* {
             return ScaleTo::create(f(d, 0), f(d, 1), f(d, 2));
         }},
        {7, [](const ActionData& d, const Children&) -> FiniteTimeAction* {
             return ScaleBy::create(f(d, 0), f(d, 1), f(d, 2));
         }},
        {8, [](const ActionData& d, const Children&) -> FiniteTimeAction* { return RotateTo::create(f(d, 0), v3(d, 1)); }},
        {9, [](const ActionData& d, const Children&) -> FiniteTimeAction* { return RotateBy::create(f(d, 0), v3(d, 1)); }},
        {10, [](const ActionData& d, const Children&) -> FiniteTimeAction* {
             return SkewTo::create(f(d, 0), f(d, 1), f(d, 2));
         }},
        {11, [](const ActionData& d, const Children&) -> FiniteTimeAction* {
             return SkewBy::create(f(d, 0), f(d, 1), f(d, 2));
         }},
        {12, [](const ActionData& d, const Children&) -> FiniteTimeAction* {
             return JumpTo::create(f(d, 0), v2(d, 1), f(d, 2), count(d, 3));
         }},
        {13, [](const ActionData& d, const Children&) -> FiniteTimeAction* {
             return JumpBy::create(f(d, 0), v2(d, 1), f(d, 2), count(d, 3));
         }},
        {14, [](const ActionData& d, const Children&) -> FiniteTimeAction* { return BezierTo::create(f(d, 0), bezier(d)); }},
        {15, [](const ActionData& d, const Children&) -> FiniteTimeAction* { return BezierBy::create(f(d, 0), bezier(d)); }},
        {16, [](const ActionData& d, const Children&) -> FiniteTimeAction* { return FadeIn::create(f(d, 0)); }},
        {17, [](const ActionData& d, const Children&) -> FiniteTimeAction* { return FadeOut::create(f(d, 0)); }},
        {18, [](const ActionData& d, const Children&) -> FiniteTimeAction* {
             return FadeTo::create(f(d, 0), std::clamp(n(d, 1), 0, 255));
         }},
        {19, [](const ActionData& d, const Children&) -> FiniteTimeAction* {
             return TintTo::create(f(d, 0), std::clamp(n(d, 1), 0, 255), std::clamp(n(d, 2), 0, 255),
                                   std::clamp(n(d, 3), 0, 255));
         }},
        {20, [](const ActionData& d, const Children&) -> FiniteTimeAction* {
             return TintBy::create(f(d, 0), std::clamp(n(d, 1), -255, 255), std::clamp(n(d, 2), -255, 255),
                                   std::clamp(n(d, 3), -255, 255));
         }},
        {21, [](const ActionData& d, const Children&) -> FiniteTimeAction* { return Blink::create(f(d, 0), count(d, 1)); }},
        {22, [](const ActionData& d, const Children&) -> FiniteTimeAction* { return DelayTime::create(f(d, 0)); }},
        {23, [](const ActionData& d, const Children&) -> FiniteTimeAction* {
             return OrbitCamera::create(f(d, 0), f(d, 1), f(d, 2), f(d, 3), f(d, 4), f(d, 5), f(d, 6));
         }},
        {24, [](const ActionData& d, const Children&) { return cardinal<CardinalSplineTo>(d); }},
        {25, [](const ActionData& d, const Children&) { return cardinal<CardinalSplineBy>(d); }},
        {26, [](const ActionData& d, const Children&) { return catmullRom<CatmullRomTo>(d); }},
        {27, [](const ActionData& d, const Children&) { return catmullRom<CatmullRomBy>(d); }},

        // --- eases of child 0 ------------------------------------------------------------
        {28, ease<EaseBounceIn>()},
        {29, ease<EaseBounceOut>()},
        {30, ease<EaseBounceInOut>()},
        {31, ease<EaseBackIn>()},
        {32, ease<EaseBackOut>()},
        {33, ease<EaseBackInOut>()},
        {34, ease<EaseElasticIn>()},  // period 0.3, the engine's default
        {35, ease<EaseElasticOut>()},
        {36, ease<EaseElasticInOut>()},
        {37, ease<EaseExponentialIn>()},
        {38, ease<EaseExponentialOut>()},
        {39, ease<EaseExponentialInOut>()},
        {40, ease<EaseSineIn>()},
        {41, ease<EaseSineOut>()},
        {42, ease<EaseSineInOut>()},

        // --- instants --------------------------------------------------------------------
        {43, [](const ActionData& d, const Children&) {
             return instant([value = n(d, 0)](Node*) {
                 auto callback = LumenActionCreater::getInstance()->actionCallback;  // it may replace itself
                 if (callback) callback(value);
             });
         }},
        {44, [](const ActionData& d, const Children&) {
             return instant([id = n(d, 0)](Node* target) {
                 if (target && takeStart()) store()->runActionByNode(target, id, -1);
             });
         }},
        {45, [](const ActionData& d, const Children&) {
             return instant([name = s(d, 0)](Node*) { closeMainForm(name); });
         }},
        {46, [](const ActionData& d, const Children&) {
             return instant([name = s(d, 0)](Node*) { UIManager::getInstance()->runWithFormByName(name, 0); });
         }},
        {47, [](const ActionData&, const Children&) { return instant(closeTargetPopUp); }},
        {48, [](const ActionData&, const Children&) { return instant(targetPopUpOut); }},
        {49, [](const ActionData& d, const Children&) {
             return instant([name = s(d, 0)](Node*) {
                 if (takeStart()) UIManager::getInstance()->popUpFormByName(name, false);
             });
         }},
        {50, [](const ActionData&, const Children&) -> FiniteTimeAction* { return Hide::create(); }},
        {51, [](const ActionData&, const Children&) -> FiniteTimeAction* { return Show::create(); }},
        {52, [](const ActionData& d, const Children&) {
             return instant([file = s(d, 0)](Node* target) {
                 if (target && target->isVisible()) SoundManager::getInstance()->playSound(file, false, 1.0f);
             });
         }},
        {53, [](const ActionData&, const Children&) -> FiniteTimeAction* { return RemoveSelf::create(true); }},
        {54, [](const ActionData& d, const Children&) {
             return instant([name = s(d, 0)](Node*) { UIManager::getInstance()->removePopUpFormByName(name); });
         }},
        {55, [](const ActionData& d, const Children&) {
             return instant([name = s(d, 0)](Node*) { runOutAction(UIManager::getInstance()->getPopUpForm(name)); });
         }},
        {56, [](const ActionData& d, const Children&) {
             return instant([file = s(d, 0)](Node* target) {
                 if (!target || !target->isVisible()) return;
                 if (file.empty()) SoundManager::getInstance()->setMusicStop();
                 else SoundManager::getInstance()->playMusic(file, true, 1.0f);
             });
         }},
        {57, [](const ActionData& d, const Children&) {
             return instant([on = n(d, 0)](Node* target) {
                 auto* element = dynamic_cast<UIBase*>(target);
                 if (element && (on == 0 || on == 1)) element->setEnableUserTouch(on == 1);
             });
         }},
        {58, [](const ActionData& d, const Children&) {
             return instant([mode = n(d, 0), form = s(d, 1), child = s(d, 2), id = n(d, 3)](Node*) {
                 runOnFormChild(mode, form, child, id);
             });
         }},
        {59, [](const ActionData& d, const Children&) {
             return instant([z = n(d, 0)](Node* target) {
                 if (target) target->setLocalZOrder(z);
             });
         }},
    };
    return table;
}

}  // namespace cc
