#pragma once
// Intrusive reference counting with deferred release.
//
// Engine objects are made by static factories (Node::create(), ...) that return an object whose
// count is 1 with one deferred drop queued: the caller (or a parent node) retains it to keep it,
// and the pool drains once per frame, so an object nobody retained goes away at the end of the
// frame in which it was made. Objects never live on the stack and are never deleted directly.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    void retain() { ++refCount_; }
    // Drops one reference; the object deletes itself when the count reaches 0.
    void release();
    // Queues one release for the next drain of the pool. Returns this for chaining.
    Ref* autorelease();
    uint32_t referenceCount() const { return refCount_; }

protected:
    Ref() = default;
    virtual ~Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

private:
    uint32_t refCount_ = 1;
};

// The pool of deferred releases. One per process; Director::mainLoop drains it at the end of
// every frame step. Objects queued while draining are released in the same drain.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* object) { objects_.push_back(object); }
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// A strong pointer that retains what it holds. Use it where a plain object keeps an engine object.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
    bool operator==(const T* o) const { return p_ == o; }
    bool operator!=(const T* o) const { return p_ != o; }

private:
    T* p_ = nullptr;
};

// The end of a static create(): when ok (its init succeeded) hands object to deferred release and
// returns it, otherwise releases it and returns null. For inits of other names than init():
//   auto* system = new ParticleSystem();
//   return autoreleaseIf(system, system->initWithFile(plistFile));
template <class T>
T* autoreleaseIf(T* object, bool ok) {
    if (ok) {
        object->autorelease();
        return object;
    }
    object->release();
    return nullptr;
}

// Makes a T with `new`, runs its init(args...) and hands it to deferred release; null when init
// fails. The shape every static create() of the engine follows; T's constructor must be
// reachable from here (public, or this function befriended).
template <class T, class... Args>
T* createWithInit(Args&&... args) {
    T* object = new T();
    return autoreleaseIf(object, object->init(std::forward<Args>(args)...));
}

}  // namespace engine
