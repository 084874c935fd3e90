#pragma once
#include "engine/core/Behaviour.h"

// A marker without behaviour that scene objects carry.
class TouchHandler : public engine::Behaviour {};
