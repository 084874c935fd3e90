#pragma once
#include "engine/core/Behaviour.h"

namespace YolBase::Core::Scripts {

// A marker that scene objects carry; it has no behaviour.
class UniqueIDHelper : public engine::Behaviour {};

}  // namespace YolBase::Core::Scripts
