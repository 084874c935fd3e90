/*
 * Keeps reset callbacks in registration order in a function-local vector, so static initialisers
 * in other files can register whatever order the files are initialised in.
 */
#include "engine/base/Statics.h"

#include <vector>

namespace engine {
namespace {
std::vector<std::pair<std::string, std::function<void()>>>& Resets() {
    static std::vector<std::pair<std::string, std::function<void()>>> resets;
    return resets;
}
}  // namespace

void Statics::Register(const std::string& name, std::function<void()> reset) {
    Resets().emplace_back(name, std::move(reset));
}

void Statics::ResetAll() {
    for (auto& [name, reset] : Resets()) reset();
}

}  // namespace engine
