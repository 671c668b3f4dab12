#pragma once
// A list of handlers called in the order they were added. Calling the delegate walks a copy, so a
// handler may add handlers (they run from the next call) or clear the list.
#include <functional>
#include <utility>
#include <vector>

namespace cc {

template <class... Args>
class Delegate {
public:
    using Handler = std::function<void(Args...)>;

    void add(Handler handler) {
        if (handler) handlers_.push_back(std::move(handler));
    }
    Delegate& operator+=(Handler handler) {
        add(std::move(handler));
        return *this;
    }
    void clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    size_t size() const { return handlers_.size(); }

    void operator()(Args... args) const {
        std::vector<Handler> copy = handlers_;
        for (auto& h : copy) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace cc
