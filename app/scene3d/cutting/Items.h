#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/render/Material.h"

namespace engine {
class Collider;
}

namespace CuttingGame {

// Marks an item the knife cuts; its inside material caps the cut.
class SliceableItem : public engine::Behaviour {
public:
    engine::Ref<engine::Material> _insideMaterial;
    std::string _tag = "normal";

    engine::Material* GetInsideMaterial() const { return _insideMaterial.get(); }
    const std::string& GetTag() const { return _tag; }
};

// Marks an item the knife must not cut: the first hit raises OnCut, later ones nothing.
class NonSliceableItem : public engine::Behaviour {
public:
    std::string _tag = "normal";
    engine::Event<> OnCut;
    bool _invoke = false;

    const std::string& GetTag() const { return _tag; }
    bool isInvoked() const { return _invoke; }
    void Cut();
};

// A trigger at the end of the belt: whatever enters it is destroyed.
class Destroyer : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace CuttingGame
