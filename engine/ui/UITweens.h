#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Graphic;
class RawImage;
class RectTransform;
class ScrollRect;
class Text;
namespace ui {
class Image;
}
}  // namespace engine

// Tweens of UI values, on the tween library's generic helpers: each tween's target is the
// component it animates (kill or complete by that component), and it dies with it. Durations
// are seconds; positions and sizes canvas units.
namespace engine::tween {

Tween ColorTo(Graphic& graphic, Color endValue, float seconds);
Tween FadeTo(Graphic& graphic, float endAlpha, float seconds);
Tween FadeTo(CanvasGroup& group, float endAlpha, float seconds);
Tween FillAmountTo(ui::Image& image, float endValue, float seconds);
Tween AnchorPosTo(RectTransform& rect, Vector2 endValue, float seconds);
Tween AnchorPosX(RectTransform& rect, float endValue, float seconds);
Tween AnchorPosY(RectTransform& rect, float endValue, float seconds);
Tween SizeDeltaTo(RectTransform& rect, Vector2 endValue, float seconds);
Tween NormalizedPosTo(ScrollRect& scroll, Vector2 endValue, float seconds);
Tween HorizontalNormalizedPosTo(ScrollRect& scroll, float endValue, float seconds);
Tween VerticalNormalizedPosTo(ScrollRect& scroll, float endValue, float seconds);

}  // namespace engine::tween
