#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Zavrin {

// A shell module's own route to a sibling module it only needs to reach (the touch blocker): found
// once, on the asking module's object first (the hub's object holds the shell's modules) and else
// anywhere in the run, and kept as a Ref, so such calls need not pass through the hub. A sibling
// that goes is looked for again on the next use.
template <class T>
class ShellSibling {
public:
    T* Find(const engine::Component* self = nullptr) {
        if (!ref_) {
            T* found = self ? self->gameObject().GetComponent<T>() : nullptr;
            if (!found) found = engine::Object::FindObjectOfType<T>(true);
            ref_ = engine::Ref<T>(found);
        }
        return ref_.get();
    }

private:
    engine::Ref<T> ref_;
};

}  // namespace Zavrin
