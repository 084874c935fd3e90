/*
 * Draws the lines of a connect-the-dots pen: a completed line through the dots reached so far, and
 * a current line from the last dot to the pen. AddCompletedPosition extends the first and scatters
 * shines along the new segment, while Update keeps the second attached to the pen. OnCreated must
 * come before RendererInit, because it saves the colours that the fade clears and then restores.
 */
#include "app/YolBase/GameUtils/Scripts/ConnectTheDots/CTDPen.h"

#include <cmath>

#include "engine/base/Random.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/GenericTweens.h"

namespace YolBase::GameUtils::Connect_The_Dots::Scripts {

void CTDPen::OnCreated() {
    Draggable::OnCreated();
    if (auto* line = currentLineRenderer.get()) {
        // Update writes exactly two points, indices 0 and 1.
        line->SetPositionCount(2);
        _currentColors = {line->startColor, line->endColor};
    }
    if (auto* line = completedLineRenderer.get()) _completedColors = {line->startColor, line->endColor};
    hoverAction = engine::Ref<GameUtils::Scripts::Basic::HoverAction::TimerHoverAction>(
        gameObject().GetComponent<GameUtils::Scripts::Basic::HoverAction::TimerHoverAction>());
}

void CTDPen::Update() {
    engine::LineRenderer* line = currentLineRenderer.get();
    // Until a first dot is completed the current line has no start, so it is left as it is.
    if (!line || completedPositions.empty()) return;
    line->SetPosition(0, completedPositions.back());
    line->SetPosition(1, transform().position());
}

// Clears the line at once, so it is invisible during the delay. A single progress value from 0 to
// 1 then drives both ends: at 0.5, a saved (1, 0, 0, 1) shows as (0.5, 0, 0, 0.5).
void CTDPen::FadeIn(engine::LineRenderer& line, AuthoredColors colors, float initialDelay) {
    const engine::Color clear{0, 0, 0, 0};
    line.startColor = clear;
    line.endColor = clear;
    engine::tween::To(
        line, [] { return 0.0f; },
        [&line, colors, clear](float t) {
            line.startColor = engine::Color::Lerp(clear, colors.start, t);
            line.endColor = engine::Color::Lerp(clear, colors.end, t);
        },
        1.0f, 0.6f)
        .SetDelay(initialDelay);
}

void CTDPen::RendererInit(float initialDelay) {
    if (auto* line = completedLineRenderer.get()) FadeIn(*line, _completedColors, initialDelay);
    if (auto* line = currentLineRenderer.get()) FadeIn(*line, _currentColors, initialDelay);
}

void CTDPen::AddCompletedPosition(engine::Vector3 position) {
    completedPositions.push_back(position);
    if (auto* line = completedLineRenderer.get()) {
        // The count has to grow before the point is set: the third dot needs count 3 for index 2.
        line->SetPositionCount(int(completedPositions.size()));
        line->SetPosition(int(completedPositions.size()) - 1, position);
    }
    // The first dot has no segment yet.
    if (completedPositions.size() > 1)
        AddShineBetweenPositions(completedPositions.back(),
                                 completedPositions[completedPositions.size() - 2]);
}

void CTDPen::AddCompletedPosition(engine::Transform* dot) {
    if (dot) AddCompletedPosition(dot->position());
}

// Places shines on the middle 40% of the segment. For length 10 the two ends lie 3 and 7 from
// pos2, a gap of 4, which gives one shine at a random spot.
void CTDPen::AddShineBetweenPositions(engine::Vector3 pos1, engine::Vector3 pos2) {
    if (_shineForLinerendererLst.empty()) return;
    const engine::Vector3 delta = pos1 - pos2;
    const float length = delta.magnitude();
    // Coinciding dots would divide by zero; a zero unit makes the gap 0, and the method returns
    // below.
    const engine::Vector3 unit = length <= 0.00001f ? engine::Vector3(0, 0, 0) : delta / length;
    const engine::Vector3 newEnd = pos1 - unit * (0.7f * length);
    const engine::Vector3 previousEnd = pos2 + unit * (0.7f * length);
    const float gap = (newEnd - previousEnd).magnitude();
    std::vector<engine::Vector3> points;
    if (gap < 0.5f) return;
    if (gap <= 4.0f) {
        points.push_back(previousEnd + (newEnd - previousEnd) * engine::Random::Range(0.0f, 1.0f));
    } else {
        // For length 20 the stretch runs from 14 down to 6 from pos2. The gap of 8 gives 3 shines,
        // at 14, about 11.3 and about 8.7; the end at 6 gets none, since i / count stays below 1.
        const int count = int(std::floor(gap / 2.5f));
        for (int i = 0; i < count; ++i)
            points.push_back(previousEnd + (newEnd - previousEnd) * (float(i) / count));
    }
    engine::Transform* parent = transform().parent();
    for (const engine::Vector3& point : points) {
        const auto& choice =
            _shineForLinerendererLst[size_t(engine::Random::Range(0, int(_shineForLinerendererLst.size())))];
        // An empty list slot leaves its point without a shine.
        if (!choice) continue;
        auto& shine = engine::Object::Instantiate(*choice, point, engine::Quaternion::identity);
        // Attached to the pen's parent, not the pen, so that shines stay put while the pen is
        // dragged.
        shine.transform().SetParent(parent, true);
    }
}

ENGINE_REFLECT(CTDPen, "YolBase.GameUtils.Connect_The_Dots.Scripts.CTDPen") {
    using T = CTDPen;
    type.Base<GameUtils::Scripts::Basic::Draggable>();
    type.Field("completedLineRenderer", &T::completedLineRenderer);
    type.Field("currentLineRenderer", &T::currentLineRenderer);
    type.Field("completedPositions", &T::completedPositions);
    type.Field("_shineForLinerendererLst", &T::_shineForLinerendererLst);
    type.Field("hoverAction", &T::hoverAction);
    type.Method("RendererInit", &T::RendererInit);
    type.Method("AddCompletedPosition",
                static_cast<void (T::*)(engine::Transform*)>(&T::AddCompletedPosition));
}

}  // namespace YolBase::GameUtils::Connect_The_Dots::Scripts
