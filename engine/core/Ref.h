#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "engine/base/Error.h"

namespace engine {

class Object;

namespace detail {
// Shared between an object and every Ref to it; the object clears it when it dies, so a Ref
// notices a dead target without touching freed memory.
struct Anchor {
    Object* object = nullptr;
};
std::shared_ptr<Anchor> AnchorOf(const Object* object);
[[noreturn]] void ThrowDeadRef(bool assigned, const char* typeName);
}  // namespace detail

// A weak, checked reference to an engine object (GameObject, component or asset). It reads as
// null once the target is destroyed; dereferencing a dead Ref throws MissingReferenceError, an
// unassigned one NullReferenceError. Main thread only.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : anchor_(object ? detail::AnchorOf(static_cast<const Object*>(object)) : nullptr) {}
    Ref(T& object) : anchor_(detail::AnchorOf(static_cast<const Object*>(&object))) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {
        if (!other.get()) anchor_ = other.anchor();
    }

    // The live target, or nullptr when unassigned or destroyed.
    T* get() const {
        if (!anchor_ || !anchor_->object) return nullptr;
        return static_cast<T*>(anchor_->object);
    }
    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }
    explicit operator bool() const { return get() != nullptr; }

    // True when the Ref was ever pointed at an object, even one that is gone now.
    bool IsAssigned() const { return anchor_ != nullptr; }
    // True when the Ref was assigned and its target has been destroyed since.
    bool IsDestroyed() const { return anchor_ && !anchor_->object; }
    void Reset() { anchor_.reset(); }

    // The same target as Ref<U>, or null when it is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T& Deref() const {
        T* target = get();
        if (!target) detail::ThrowDeadRef(anchor_ != nullptr, typeid(T).name());
        return *target;
    }
    template <class U>
    friend class Ref;
    std::shared_ptr<detail::Anchor> anchor_;
};

}  // namespace engine
