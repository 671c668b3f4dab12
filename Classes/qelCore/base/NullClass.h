#pragma once
// Lifetime tokens. Every framework element owns a shared empty object; a closure that may run
// after the element is gone (a stored reward, an HTTP completion) keeps a weak reference and does
// nothing once it has expired.
#include <memory>
#include <utility>

namespace cc {

struct NullClass {};

using LifeToken = std::shared_ptr<NullClass>;
using LifeGuard = std::weak_ptr<NullClass>;

// Wraps fn so that calling the result does nothing once the guard has expired.
template <class Fn>
auto guarded(LifeGuard guard, Fn fn) {
    return [guard = std::move(guard), fn = std::move(fn)](auto&&... args) {
        if (guard.expired()) return;
        fn(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace cc
