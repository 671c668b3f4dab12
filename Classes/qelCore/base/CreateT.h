#pragma once
// Static factories for framework classes, in the engine's two-phase shape: construct, run the
// virtual init(), and on success hand the object to deferred release (a parent or owner must
// retain it); on failure drop it and return null.
//
//   class GameScene : public cc::CreateT<GameScene, cc::BaseScene> { ... };      // GameScene::create()
//   class MyForm : public cc::CreateSimpleT<MyForm, cc::UICustomBase> { ... };   // MyForm::create(params)
//
// Both inherit the base's constructors, so a chain (MyForm -> FormBase -> UICustomBase) keeps the
// constructors of every level reachable.
#include <new>
#include <utility>

namespace cc {

template <class Derived, class Base>
class CreateT : public Base {
public:
    using Base::Base;

    template <class... Args>
    static Derived* create(Args&&... args) {
        Derived* object = new (std::nothrow) Derived(std::forward<Args>(args)...);
        if (!object) return nullptr;
        if (object->init()) {
            object->autorelease();
            return object;
        }
        object->release();
        return nullptr;
    }
};

// The same factory under the name used for forms and controls.
template <class Derived, class Base>
class CreateSimpleT : public CreateT<Derived, Base> {
public:
    using CreateT<Derived, Base>::CreateT;
};

}  // namespace cc
