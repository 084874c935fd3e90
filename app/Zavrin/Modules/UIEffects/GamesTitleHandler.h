#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

// Title objects that show only when the system language is English.
class GamesTitleHandler : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> _gameTitleObject;

    void Start() override;
    void ShowOnlyForEnglishContries();
};
