/*
 * Keeps callbacks in one static list sorted by order across the phases, and runs those of a single
 * phase on request.
 */
#include "engine/core/FrameHooks.h"

#include <algorithm>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
struct Hook {
    int id;
    FramePhase phase;
    int order;
    std::string name;
    std::function<void()> call;
};
std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks;
    return hooks;
}
int nextId = 0;
}  // namespace

int FrameHooks::Add(FramePhase phase, std::function<void()> hook, int order, std::string name) {
    auto& hooks = Hooks();
    Hook entry{++nextId, phase, order, std::move(name), std::move(hook)};
    // upper_bound lands after entries of equal order, so ties keep registration order: adding
    // order 0 to 0, 0, 5 inserts at index 2.
    auto at = std::upper_bound(hooks.begin(), hooks.end(), entry,
                               [](const Hook& a, const Hook& b) { return a.order < b.order; });
    hooks.insert(at, std::move(entry));
    return nextId;
}

void FrameHooks::Remove(int id) {
    auto& hooks = Hooks();
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [id](const Hook& h) { return h.id == id; }), hooks.end());
}

void FrameHooks::Run(FramePhase phase) {
    // The copy lets a hook call Add or Remove without invalidating the loop; a hook removed
    // meanwhile still runs in this pass.
    std::vector<Hook> snapshot;
    for (auto& hook : Hooks()) {
        if (hook.phase == phase) snapshot.push_back(hook);
    }
    for (auto& hook : snapshot) {
        const char* context = hook.name.empty() ? "frame hook" : hook.name.c_str();
        Guarded(context, nullptr, hook.call);
    }
}

}  // namespace engine
