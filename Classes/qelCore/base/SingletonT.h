#pragma once
// The framework's singletons: one instance per class, built on first use, destroyed at process
// exit, used on the engine thread only.
//
// A class may derive from SingletonT<T> (and befriend it when its constructor is private), or be
// reached as SingletonT<T>::getInstance() without deriving from it.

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
    SingletonT(const SingletonT&) = delete;
    SingletonT& operator=(const SingletonT&) = delete;
};

}  // namespace cc
