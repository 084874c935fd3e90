/*
 * Stores a changed enabled flag before telling the runtime, which can then read the new value.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Runtime::Get().OnBehaviourEnabledChanged(*this);
}

}  // namespace engine
