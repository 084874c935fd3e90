/*
 * Maps registered behaviour types to functions that each build a fresh instance. The table is
 * created on first use, so registrations from static initialisers work in whatever order those
 * run.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <unordered_map>

namespace engine {
namespace {
// Filled by static initialisers; describes code, so it is never reset.
std::unordered_map<std::type_index, std::function<std::unique_ptr<StateMachineBehaviour>()>>& Factories() {
    static std::unordered_map<std::type_index, std::function<std::unique_ptr<StateMachineBehaviour>()>> table;
    return table;
}
}  // namespace

void StateMachineBehaviour::AddFactory(std::type_index type,
                                       std::function<std::unique_ptr<StateMachineBehaviour>()> make) {
    Factories()[type] = std::move(make);
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(std::type_index type) {
    auto& table = Factories();
    auto it = table.find(type);
    // An unregistered type gives nullptr, which callers have to handle.
    return it == table.end() ? nullptr : it->second();
}

}  // namespace engine

ENGINE_REFLECT(engine::StateMachineBehaviour, "engine.StateMachineBehaviour") {}
