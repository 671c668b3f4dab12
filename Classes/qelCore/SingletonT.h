#pragma once
// The framework's singleton: one instance of T, built on first use as a function-local static and
// destroyed at process exit. Used only on the engine thread.
//
// Either reach it as cc::SingletonT<T>::getInstance(), or derive T from cc::SingletonT<T> and call
// T::getInstance().
namespace cc {

template <class T>
class SingletonT {
public:
    static T* getInstance() {
        static T instance;
        return &instance;
    }

protected:
    SingletonT() = default;
    ~SingletonT() = default;
};

}  // namespace cc
