#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Value.h"

namespace engine {

enum class BindMode { Void, Constant, Dynamic };

// A listener that scene data binds: call `method` on `target` with no argument, with the
// binding's own `arg`, or with the event's argument (dynamic; `argType` picks the overload).
struct SceneBinding {
    Ref<Object> target;
    std::string method;
    BindMode mode = BindMode::Void;
    reflect::ArgType argType = reflect::ArgType::None;
    reflect::Value arg;
};

namespace detail {
// Calls a binding through the type registry; a binding on a destroyed target is skipped.
// Exceptions from the operation propagate to the caller.
void InvokeBinding(const SceneBinding& binding, const reflect::Value* dynamicArg);
}  // namespace detail

// An event with scene-bound listeners and code listeners. Invoke calls scene-bound listeners,
// then code listeners, over a snapshot taken when it starts. An exception in a listener
// propagates out of Invoke (the remaining listeners do not run). Main thread only.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Adds a code listener; returns an id for RemoveListener.
    int AddListener(Listener listener) { return AddEntry(std::move(listener), {}); }
    // A code listener that is skipped, and dropped, once `owner` is destroyed; use it for lambdas
    // that capture the owner.
    int AddListener(const Object& owner, Listener listener) {
        return AddEntry(std::move(listener), Ref<Object>(const_cast<Object*>(&owner)));
    }
    void RemoveListener(int id) {
        for (auto it = code_.begin(); it != code_.end(); ++it) {
            if (it->id == id) {
                code_.erase(it);
                return;
            }
        }
    }
    // Removes code listeners only; scene-bound ones stay.
    void RemoveAllListeners() { code_.clear(); }

    void Invoke(Args... args) {
        std::vector<SceneBinding> bindings = bindings_;
        std::vector<Entry> code = code_;
        if (!bindings.empty()) {
            reflect::Value dynamicArg;
            if constexpr (sizeof...(Args) == 1) {
                dynamicArg = MakeValue(args...);
            }
            for (auto& binding : bindings) detail::InvokeBinding(binding, &dynamicArg);
        }
        for (auto& entry : code) {
            if (entry.owner.IsAssigned() && !entry.owner) continue;
            entry.listener(args...);
        }
    }

    void AddBinding(SceneBinding binding) { bindings_.push_back(std::move(binding)); }
    std::vector<SceneBinding>& bindings() { return bindings_; }
    const std::vector<SceneBinding>& bindings() const { return bindings_; }
    int GetPersistentEventCount() const { return int(bindings_.size()); }
    size_t listenerCount() const { return code_.size(); }

private:
    struct Entry {
        int id;
        Listener listener;
        Ref<Object> owner;
    };
    int AddEntry(Listener listener, Ref<Object> owner) {
        int id = ++nextId_;
        code_.push_back({id, std::move(listener), std::move(owner)});
        return id;
    }
    template <class A>
    static reflect::Value MakeValue(const A& a) {
        if constexpr (reflect::IsValueConvertible<A>) return reflect::ToValue(a);
        else return reflect::Value();
    }

    std::vector<SceneBinding> bindings_;
    std::vector<Entry> code_;
    int nextId_ = 0;
};


}  // namespace engine
