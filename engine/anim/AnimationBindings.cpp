#include "engine/anim/AnimationBindings.h"

#include <map>

namespace engine {
namespace {
// Filled by static initialisers and never reset: the table describes code, not run state.
std::map<std::string, AnimationBindings::Setter>& Table() {
    static std::map<std::string, AnimationBindings::Setter> table;
    return table;
}
}  // namespace

void AnimationBindings::Add(const std::string& key, Setter setter) {
    Table()[key] = std::move(setter);
}

const AnimationBindings::Setter* AnimationBindings::Find(const std::string& key) {
    auto& table = Table();
    auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace engine
