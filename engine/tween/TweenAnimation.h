#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

namespace engine::tween {

// What a TweenAnimation animates. The Transform kinds are built here; the others belong to
// modules that own those components (renderers, UI) and register a builder for them.
enum class TweenAnimationType {
    Move,
    LocalMove,
    Rotate,
    LocalRotate,
    Scale,
    PunchPosition,
    PunchRotation,
    PunchScale,
    ShakePosition,
    ShakeRotation,
    ShakeScale,
    Color,
    Fade,
    FillAmount,
    AnchoredPosition,
    SizeDelta,
    Volume,
};

// A tween authored in scene data ("engine.TweenAnimation"): the kind, its target, end value,
// duration, ease, loops, delay and id are fields. Its tween is built when the component starts,
// paused unless `autoPlay`; scene bindings and code then play it, by id through the global
// PlayById, or rebuild it (after changing `endValueV3`, say) and play it again. The tween dies
// with this component and with its target.
class TweenAnimation : public Behaviour {
public:
    // --- data ------------------------------------------------------------------------------
    TweenAnimationType animationType = TweenAnimationType::Move;
    // The component to animate; unset: this object's transform (Transform kinds) or the
    // component the kind's builder looks for on this object.
    Ref<Component> target;
    float duration = 1.0f;  // seconds (a speed, units per second, with isSpeedBased)
    float delay = 0.0f;     // seconds
    Ease ease = DEFAULT_EASE;
    int loops = 1;  // -1: infinite
    LoopType loopType = LoopType::Restart;
    std::string id;  // empty: none
    bool isRelative = false;
    bool isFrom = false;
    bool isIndependentUpdate = false;  // real time
    bool isSpeedBased = false;
    bool autoPlay = false;
    bool autoKill = true;
    // End values: vector kinds read endValueV3 (world units, degrees, scale factors; punch and
    // shake read it as their strength), Scale with uniformScale and the number kinds (Fade,
    // FillAmount, Volume, shake strength with uniformScale) read endValueFloat, Color endValueColor.
    Vector3 endValueV3;
    float endValueFloat = 0.0f;
    Color endValueColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool uniformScale = false;
    RotateMode rotateMode = RotateMode::Fast;
    // Punch and shake.
    int vibrato = 10;
    float elasticity = 1.0f;
    float randomness = 90.0f;  // degrees
    bool snapping = false;
    bool fadeOut = true;
    ShakeRandomnessMode shakeRandomnessMode = ShakeRandomnessMode::Full;
    // Events; each fires only while its switch is on, read when the tween is built.
    bool hasOnStart = false;
    Event<> onStart;  // the tween started (after its delay)
    bool hasOnComplete = false;
    Event<> onComplete;
    bool hasOnTweenCreated = false;
    Event<> onTweenCreated;  // a tween was built; tween() already returns it

    // --- operations (bindable) -------------------------------------------------------------
    // Builds the tween when there is none (or always, with regenerate, killing the old one);
    // it plays with `andPlay` or autoPlay, else waits paused.
    void CreateTween(bool regenerate = false, bool andPlay = false);
    void RecreateTween() { CreateTween(true, false); }
    void RecreateTweenAndPlay() { CreateTween(true, true); }
    void Play();
    void Pause();
    // From the start values; builds the tween first when there is none.
    void Restart();
    void Complete();
    // Kills the current tween without completing it.
    void KillTween();
    // Global by-id controls (every tween with that id, whoever made it).
    void PlayById(const std::string& tweenId);
    void RestartById(const std::string& tweenId);

    // The current tween (inactive before Start, after kill or auto-kill).
    Tween tween() const { return tween_; }
    // The component a builder should animate: `target`, else this object's transform.
    Component& TargetComponent() const;

    // Builds the tween of one kind for an animation, or returns an inactive Tween to let an
    // earlier builder try (say, a Move builder that handles only rect transforms). The builder
    // reads the end values and its target; CreateTween applies the common options afterwards.
    using Builder = std::function<Tween(TweenAnimation& animation)>;
    // Later registrations are tried first. Call from a static initialiser; returns an id.
    static int RegisterBuilder(TweenAnimationType type, Builder builder);

    void Start() override;
    void OnDestroy() override;

private:
    Tween tween_;
};

}  // namespace engine::tween
