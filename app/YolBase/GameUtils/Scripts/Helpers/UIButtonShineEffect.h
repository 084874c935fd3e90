#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/tween/Sequence.h"

// A looping shine across a UI button: its image gets its own copy of its material (owned here
// and freed with this component), whose "_ShineLocation" sweeps 0 to 1 in 1 s with a scale
// punch, then rests 2 s.
class UIButtonShineEffect : public engine::Behaviour {
public:
    static inline const std::string SHINE_PROPERTY = "_ShineLocation";
    static constexpr float ANIM_DURATION = 1.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Restarts the loop, delay included, or builds and plays it.
    void Animate();

    engine::Material* material() const { return _newMaterial.get(); }

private:
    static const int _shineLocation;

    std::shared_ptr<engine::Material> _newMaterial;
    engine::tween::Sequence _animSequence;
};
