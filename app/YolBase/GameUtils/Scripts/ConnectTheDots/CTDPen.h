#pragma once
#include <vector>

#include "app/YolBase/GameUtils/Scripts/Basic/Draggable.h"
#include "app/YolBase/GameUtils/Scripts/Basic/HoverAction/TimerHoverAction.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/LineRenderer.h"

namespace YolBase::GameUtils::Connect_The_Dots::Scripts {

// The connect-the-dots pen: a draggable that draws the line through the dots reached so far
// and a rubber band from the last one to itself, and scatters shines along the middle of each
// new segment. The game adds the dots; with none added yet the rubber band is left alone.
class CTDPen : public GameUtils::Scripts::Basic::Draggable {
public:
    engine::Ref<engine::LineRenderer> completedLineRenderer;
    engine::Ref<engine::LineRenderer> currentLineRenderer;
    // World positions of the reached dots, in order.
    std::vector<engine::Vector3> completedPositions;
    std::vector<engine::Ref<engine::GameObject>> _shineForLinerendererLst;
    engine::Ref<GameUtils::Scripts::Basic::HoverAction::TimerHoverAction> hoverAction;

    void Update() override;

    // Fades both lines in from transparent to their authored colours over 0.6 s after
    // `initialDelay` seconds.
    void RendererInit(float initialDelay);
    void AddCompletedPosition(engine::Vector3 position);
    // The dot's world position; the form scene data binds.
    void AddCompletedPosition(engine::Transform* dot);
    // Shines on the middle 40 % of the segment from pos2 (the previous dot) to pos1 (the new
    // one): none under 0.5 units, one at random up to 4, else one per 2.5 units, evenly spaced.
    // Each is a copy of a random template, a child of the pen's parent.
    void AddShineBetweenPositions(engine::Vector3 pos1, engine::Vector3 pos2);

protected:
    void OnCreated() override;

private:
    struct AuthoredColors {
        engine::Color start{1, 1, 1, 1};
        engine::Color end{1, 1, 1, 1};
    };
    void FadeIn(engine::LineRenderer& line, AuthoredColors colors, float initialDelay);

    AuthoredColors _completedColors;
    AuthoredColors _currentColors;
};

}  // namespace YolBase::GameUtils::Connect_The_Dots::Scripts
