#pragma once

#include <memory>
#include <type_traits>

namespace eng {

/// A reference to a scene object or component that goes stale safely: it answers null once the
/// target is destroyed (from the moment Destroy is asked for), never a dangling pointer.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* raw) { Reset(raw); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>> Ref(const Ref<U>& o) {
        Reset(o.Get());
    }

    void Reset(T* raw = nullptr) {
        if (!raw) {
            ptr_.reset();
            return;
        }
        ptr_ = std::static_pointer_cast<T>(raw->SharedSelf());
    }
    T* Get() const {
        auto s = ptr_.lock();
        if (!s || s->IsDestroyed())
            return nullptr;
        return s.get();
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }

private:
    std::weak_ptr<T> ptr_;
};

} // namespace eng
