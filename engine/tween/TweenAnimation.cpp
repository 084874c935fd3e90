/*
 * Builds a tween from a component's reflected fields and lets other code control it. A shared
 * table maps each animation kind to builder functions; the transform kinds are added during static
 * initialization, and RegisterBuilder accepts more. Start calls CreateTween, which picks a
 * builder, applies the common options and stores the handle in tween_, which the control methods
 * then act on. Builders read the fields when they run, so a later field change shows only once the
 * tween is created again.
 */
#include "engine/tween/TweenAnimation.h"

#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenControl.h"

namespace engine::tween {

namespace {
// Several entries may share a type; CreateTween tries the latest one first.
struct BuilderEntry {
    TweenAnimationType type;
    TweenAnimation::Builder builder;
};
// A function-local static is constructed on first use, so registrations made by static
// initializers in other source files work whatever order those files are initialized in.
std::vector<BuilderEntry>& Builders() {
    static std::vector<BuilderEntry> builders;
    return builders;
}

// Used for the error text in CreateTween. NAMES is indexed by the enum's number, so its order must
// match the values reflected below: 11 gives "Color". A number outside the table gives "?" instead
// of reading past its end.
const char* KindName(TweenAnimationType type) {
    static const char* const NAMES[] = {
        "Move",          "LocalMove",  "Rotate",           "LocalRotate",   "Scale",      "PunchPosition",
        "PunchRotation", "PunchScale", "ShakePosition",    "ShakeRotation", "ShakeScale", "Color",
        "Fade",          "FillAmount", "AnchoredPosition", "SizeDelta",     "Volume"};
    const int index = int(type);
    return index >= 0 && index < int(std::size(NAMES)) ? NAMES[index] : "?";
}

Transform& TransformOf(TweenAnimation& a) {
    return a.TargetComponent().transform();
}

void RegisterTransformBuilders() {
    using T = TweenAnimationType;
    TweenAnimation::RegisterBuilder(
        T::Move, [](TweenAnimation& a) { return MoveTo(TransformOf(a), a.endValueV3, a.duration); });
    TweenAnimation::RegisterBuilder(T::LocalMove, [](TweenAnimation& a) {
        return LocalMoveTo(TransformOf(a), a.endValueV3, a.duration);
    });
    TweenAnimation::RegisterBuilder(T::Rotate, [](TweenAnimation& a) {
        return RotateTo(TransformOf(a), a.endValueV3, a.duration, a.rotateMode);
    });
    TweenAnimation::RegisterBuilder(T::LocalRotate, [](TweenAnimation& a) {
        return LocalRotateTo(TransformOf(a), a.endValueV3, a.duration, a.rotateMode);
    });
    TweenAnimation::RegisterBuilder(T::Scale, [](TweenAnimation& a) {
        // The uniform case reads endValueFloat and the other endValueV3, so only one of the two
        // fields matters for a given setting.
        return a.uniformScale ? ScaleTo(TransformOf(a), a.endValueFloat, a.duration)
                              : ScaleTo(TransformOf(a), a.endValueV3, a.duration);
    });
    // For punches endValueV3 is the swing away from the start value, not a value to end at.
    TweenAnimation::RegisterBuilder(T::PunchPosition, [](TweenAnimation& a) {
        return PunchPosition(TransformOf(a), a.endValueV3, a.duration, a.vibrato, a.elasticity, a.snapping);
    });
    TweenAnimation::RegisterBuilder(T::PunchRotation, [](TweenAnimation& a) {
        return PunchRotation(TransformOf(a), a.endValueV3, a.duration, a.vibrato, a.elasticity);
    });
    TweenAnimation::RegisterBuilder(T::PunchScale, [](TweenAnimation& a) {
        return PunchScale(TransformOf(a), a.endValueV3, a.duration, a.vibrato, a.elasticity);
    });
    // For shakes uniformScale selects the strength: an endValueFloat of 0.5 becomes (0.5, 0.5,
    // 0.5), otherwise endValueV3 gives one strength per axis. The builders below capture this
    // lambda by copy because they stay in the table after this function has returned.
    auto strength = [](const TweenAnimation& a) {
        return a.uniformScale ? Vector3{a.endValueFloat, a.endValueFloat, a.endValueFloat} : a.endValueV3;
    };
    TweenAnimation::RegisterBuilder(T::ShakePosition, [strength](TweenAnimation& a) {
        return ShakePosition(TransformOf(a), a.duration, strength(a), a.vibrato, a.randomness, a.snapping,
                             a.fadeOut, a.shakeRandomnessMode);
    });
    TweenAnimation::RegisterBuilder(T::ShakeRotation, [strength](TweenAnimation& a) {
        return ShakeRotation(TransformOf(a), a.duration, strength(a), a.vibrato, a.randomness, a.fadeOut,
                             a.shakeRandomnessMode);
    });
    TweenAnimation::RegisterBuilder(T::ShakeScale, [strength](TweenAnimation& a) {
        return ShakeScale(TransformOf(a), a.duration, strength(a), a.vibrato, a.randomness, a.fadeOut,
                          a.shakeRandomnessMode);
    });
}
// The comma expression runs the registration while this constant is initialized, before any
// component needs the table; the value true itself is not used.
[[maybe_unused]] const bool TRANSFORM_BUILDERS = (RegisterTransformBuilders(), true);
}  // namespace

// Adds to the table without replacing earlier entries of the same type. The result is the total
// number of entries for all types, and having a result lets a static variable's initializer make
// the call.
int TweenAnimation::RegisterBuilder(TweenAnimationType type, Builder builder) {
    Builders().push_back({type, std::move(builder)});
    return int(Builders().size());
}

// Falls back to this object's own transform when no target is held, so callers always get a
// component.
Component& TweenAnimation::TargetComponent() const {
    if (Component* component = target.get()) return *component;
    return transform();
}

void TweenAnimation::CreateTween(bool regenerate, bool andPlay) {
    // A live tween is kept unless regenerate is set. When replaced it is killed first, so the old
    // and the new tween never drive the same value together.
    if (tween_.IsActive()) {
        if (!regenerate) return;
        tween_.Kill();
    }
    // Tested before building, because TargetComponent would otherwise fall back to this object's
    // own transform and animate the wrong thing.
    if (target.IsDestroyed()) {
        Log::Error("TweenAnimation on " + gameObject().HierarchyPath() + ": its target was destroyed");
        return;
    }
    Tween built;
    const auto& builders = Builders();
    // Walks from the newest entry to the oldest and stops at the first builder that returns a live
    // tween. A builder can decline by returning an inactive Tween, which passes the work to an
    // older one. Testing i-- > 0 ends the unsigned count at zero without using a wrapped index.
    for (size_t i = builders.size(); i-- > 0 && !built.IsActive();) {
        if (builders[i].type != animationType) continue;
        // Copied because a builder that registers another one could make the vector reallocate,
        // which would destroy the function object while it runs.
        Builder builder = builders[i].builder;
        Guarded("TweenAnimation builder", this, [&] { built = builder(*this); });
    }
    if (!built.IsActive()) {
        Log::Error("TweenAnimation on " + gameObject().HierarchyPath() + ": no tween of kind " +
                   KindName(animationType) + " can be built for its target");
        return;
    }
    // Tween::SetEase throws on an unknown ease, so it is checked here and reported as a log error.
    // The tween already exists by now and must be killed, or it would run without its options.
    if (!IsValidEase(ease)) {
        Log::Error("TweenAnimation on " + gameObject().HierarchyPath() + ": unknown ease " +
                   std::to_string(int(ease)));
        built.Kill();
        return;
    }
    // The link ties the tween to this component as well as to its target, which may belong to
    // another object. Delay, loops and speed must be set now, since they are refused once the
    // tween has started.
    built.SetLink(*this)
        .SetDelay(delay)
        .SetEase(ease)
        .SetLoops(loops, loopType)
        .SetUpdate(isIndependentUpdate)
        .SetSpeedBased(isSpeedBased)
        .SetAutoKill(autoKill);
    if (!id.empty()) built.SetId(id);
    // From takes the relative flag itself, so SetRelative is called only without it. With a
    // current value of 1 and an end value of 2: plain runs 1 to 2, relative 1 to 3, from 2 to 1,
    // and relative from 3 to 1.
    if (isFrom)
        built.From(isRelative);
    else if (isRelative)
        built.SetRelative();
    // Capturing `this` is safe: the link kills the tween with this component.
    if (hasOnStart) built.OnStart([this] { onStart.Invoke(); });
    // The flag is read only here; setting it later has no effect until the tween is created again.
    if (hasOnComplete) built.OnComplete([this] { onComplete.Invoke(); });
    // Either andPlay or autoPlay is enough to leave the tween playing.
    if (!andPlay && !autoPlay) built.Pause();
    // Stored before the event fires, so its listeners can already control the new tween through
    // this component.
    tween_ = built;
    if (hasOnTweenCreated) onTweenCreated.Invoke();
}

void TweenAnimation::Play() {
    tween_.Play();
}
void TweenAnimation::Pause() {
    tween_.Pause();
}
// With no live tween, for example after auto-kill, a new one is built from the current fields and
// plays whatever autoPlay says. A live one is rewound, delay included.
void TweenAnimation::Restart() {
    if (!tween_.IsActive())
        CreateTween(false, true);
    else
        tween_.Restart();
}
void TweenAnimation::Complete() {
    tween_.Complete();
}
void TweenAnimation::KillTween() {
    tween_.Kill();
}
// Reaches tweens by id, not just the one held here. The tween:: qualifier is needed because the
// member function of the same name hides the free one.
void TweenAnimation::PlayById(const std::string& tweenId) {
    tween::PlayById(TweenId(tweenId));
}
void TweenAnimation::RestartById(const std::string& tweenId) {
    tween::RestartById(TweenId(tweenId));
}

void TweenAnimation::Start() {
    CreateTween();
}
// The link would end the tween too, but silently; an explicit Kill also fires OnKill if the tween
// is still alive.
void TweenAnimation::OnDestroy() {
    tween_.Kill();
}

// These numbers must stay in step with the order of NAMES in KindName, so a new kind has to be
// added in both places.
ENGINE_REFLECT_ENUM(TweenAnimationType, "engine.TweenAnimationType",
                    {{"Move", 0},
                     {"LocalMove", 1},
                     {"Rotate", 2},
                     {"LocalRotate", 3},
                     {"Scale", 4},
                     {"PunchPosition", 5},
                     {"PunchRotation", 6},
                     {"PunchScale", 7},
                     {"ShakePosition", 8},
                     {"ShakeRotation", 9},
                     {"ShakeScale", 10},
                     {"Color", 11},
                     {"Fade", 12},
                     {"FillAmount", 13},
                     {"AnchoredPosition", 14},
                     {"SizeDelta", 15},
                     {"Volume", 16}});
ENGINE_REFLECT_ENUM(LoopType, "engine.LoopType", {{"Restart", 0}, {"Yoyo", 1}, {"Incremental", 2}});
ENGINE_REFLECT_ENUM(RotateMode, "engine.RotateMode",
                    {{"Fast", 0}, {"FastBeyond360", 1}, {"WorldAxisAdd", 2}, {"LocalAxisAdd", 3}});
ENGINE_REFLECT_ENUM(ShakeRandomnessMode, "engine.ShakeRandomnessMode", {{"Full", 0}, {"Harmonic", 1}});

// Names are registered as strings separate from the member pointers, so renaming a C++ member does
// not change the name it is reflected under.
ENGINE_REFLECT(TweenAnimation, "engine.TweenAnimation") {
    using A = TweenAnimation;
    type.Base<Behaviour>();
    type.Field("animationType", &A::animationType);
    type.Field("target", &A::target);
    type.Field("duration", &A::duration);
    type.Field("delay", &A::delay);
    type.Field("ease", &A::ease);
    type.Field("loops", &A::loops);
    type.Field("loopType", &A::loopType);
    type.Field("id", &A::id);
    type.Field("isRelative", &A::isRelative);
    type.Field("isFrom", &A::isFrom);
    type.Field("isIndependentUpdate", &A::isIndependentUpdate);
    type.Field("isSpeedBased", &A::isSpeedBased);
    type.Field("autoPlay", &A::autoPlay);
    type.Field("autoKill", &A::autoKill);
    type.Field("endValueV3", &A::endValueV3);
    type.Field("endValueFloat", &A::endValueFloat);
    // None of the transform builders above reads this field; it is there for builders of other
    // kinds.
    type.Field("endValueColor", &A::endValueColor);
    type.Field("uniformScale", &A::uniformScale);
    type.Field("rotateMode", &A::rotateMode);
    type.Field("vibrato", &A::vibrato);
    type.Field("elasticity", &A::elasticity);
    type.Field("randomness", &A::randomness);
    type.Field("snapping", &A::snapping);
    type.Field("fadeOut", &A::fadeOut);
    type.Field("shakeRandomnessMode", &A::shakeRandomnessMode);
    type.Field("hasOnStart", &A::hasOnStart);
    type.Field("onStart", &A::onStart);
    type.Field("hasOnComplete", &A::hasOnComplete);
    type.Field("onComplete", &A::onComplete);
    type.Field("hasOnTweenCreated", &A::hasOnTweenCreated);
    type.Field("onTweenCreated", &A::onTweenCreated);
    type.Method("RecreateTween", &A::RecreateTween);
    type.Method("RecreateTweenAndPlay", &A::RecreateTweenAndPlay);
    type.Method("Play", &A::Play);
    type.Method("Pause", &A::Pause);
    type.Method("Restart", &A::Restart);
    type.Method("Complete", &A::Complete);
    type.Method("KillTween", &A::KillTween);
    type.Method("PlayById", &A::PlayById);
    type.Method("RestartById", &A::RestartById);
}

}  // namespace engine::tween
