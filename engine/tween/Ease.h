#pragma once
#include <functional>
#include <limits>
#include <optional>
#include <string_view>

namespace engine::tween {

// Easing curves: a plain function of normalised time t in [0, 1] that maps 0 to 0 and 1 to 1
// (Back and Elastic leave 0..1 on the way). Robert Penner's set, plus the flash family, which
// blinks between start and end. Data files spell them by name ("OutBack").
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

// The ease of a tween when none is set.
inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;
// Pass for a parameter to take the ease's own default.
inline constexpr float EASE_DEFAULT_PARAM = std::numeric_limits<float>::quiet_NaN();
// A custom curve; called with t in [0, 1] on every tween update.
using EaseFunction = std::function<float(float)>;

// The eased value at t (t is clamped to [0, 1]). The two parameters mean, by family:
// - Back: overshoot (default 1.70158; InOutBack scales it by 1.525); `period` unused.
// - Elastic: amplitude (default 1; below 1 counts as 1) and period (default 0.3, InOutElastic
//   0.45), as in Penner's equations.
// - Flash: the number of flashes (default 1, rounded, at least 1: an odd count ends at 1, an
//   even one back at 0) and power in [-1, 1] (default 0: every flash full; 1 weakens the flashes
//   with time, -1 starts them weak). Each flash runs linearly (Flash), accelerating (InFlash),
//   decelerating (OutFlash) or both (InOutFlash).
// An ease outside the enumeration throws ArgumentOutOfRangeError.
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = EASE_DEFAULT_PARAM,
                   float period = EASE_DEFAULT_PARAM);

// "OutQuad" -> Ease::OutQuad; nullopt for an unknown name (case-sensitive).
std::optional<Ease> EaseFromName(std::string_view name);
// The data name of an ease; "" for a value outside the enumeration.
std::string_view EaseName(Ease ease);
// Whether the value is one of the enumeration's members.
bool IsValidEase(Ease ease);

}  // namespace engine::tween
