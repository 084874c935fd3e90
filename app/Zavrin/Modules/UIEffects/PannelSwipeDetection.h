#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
}
}  // namespace engine

// A page carousel: advances a page every toggleInterval seconds, forever, and turns a page on a
// horizontal swipe over its target image. Exactly one page and its dot are shown; pages without
// a dot show none.
class PannelSwipeDetection : public engine::Behaviour {
public:
    enum class Direction { Left = 0, Right = 1 };

    // Least press-to-release distance in screen pixels, and time in seconds, of a swipe.
    static constexpr float MinDistanceForSwipe = 1.0f;
    static constexpr float MinDurationForSwipe = 0.1f;

    // Screen pixels, origin bottom-left.
    engine::Vector2 _fingerDownPosition{0.0f, 0.0f};
    engine::Vector2 _fingerUpPosition{0.0f, 0.0f};
    float _fingerDownTime = 0.0f;  // game time of the press
    int _swipeCount = 0;           // the page shown
    float toggleInterval = 3.0f;   // seconds
    std::vector<engine::Ref<engine::GameObject>> _gameScreens;
    std::vector<engine::Ref<engine::GameObject>> _dotScroll;
    engine::Ref<engine::ui::Image> _targetImage;

    void Start() override;
    void Update() override;

private:
    engine::Routine AutoAdvance();
    bool PointerOverTarget(engine::Vector2 screenPosition) const;
    void TestSwipe();
    void Show(int index);
};
