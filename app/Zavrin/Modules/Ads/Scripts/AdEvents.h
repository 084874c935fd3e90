#pragma once
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/routine/MainThreadDispatcher.h"

namespace Zavrin::Modules::Ads::Scripts {

// Runs `work` on the main thread while `owner` lives: at once when called there, else posted.
// The first network raises its events on the main thread only after its start-up module has
// asked it to; this keeps a viewer safe if an event comes before that.
template <class T>
void OnMainThread(const engine::Ref<T>& owner, std::function<void(T&)> work) {
    if (engine::MainThreadDispatcher::IsMainThread()) {
        if (owner) work(*owner.get());
        return;
    }
    engine::MainThreadDispatcher::Post([owner, work = std::move(work)] {
        if (owner) work(*owner.get());
    });
}

// A number in the invariant culture, shortest form that reads back the same ("10", "89.9").
std::string InvariantNumber(float value);
std::string InvariantNumber(double value);

}  // namespace Zavrin::Modules::Ads::Scripts
