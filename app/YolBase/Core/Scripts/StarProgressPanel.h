#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/event/Event.h"

namespace YolBase::Core::Scripts {

// A row of stars filling up towards TargetStars. Each slot holds a not-earned and an earned copy
// of the star templates, children of starsParent in that order. Writing CurrentProgress does not
// refresh the row; the operations do.
class StarProgressPanel : public engine::Behaviour {
public:
    // Negative values count as 0.
    int TargetStars = 0;
    engine::Event<> onTargetReached;
    engine::Ref<engine::GameObject> initialStarTemplate;
    engine::Ref<engine::GameObject> completedStarTemplate;
    engine::Ref<engine::Transform> starsParent;
    int CurrentProgress = 0;

    void Awake() override;

    // Rebuilds the row and sets the progress to 0.
    void ResetProgress();
    // One more star (clamped at the target); raises onTargetReached on every call at the target.
    void IncreaseProgress();
    // One star less, clamped at 0; raises nothing.
    void DecreaseProgress();

    const std::vector<engine::Ref<engine::GameObject>>& initialStars() const { return _initialStars; }
    const std::vector<engine::Ref<engine::GameObject>>& completedStars() const { return _completedStars; }

private:
    int Target() const { return TargetStars < 0 ? 0 : TargetStars; }
    void RebuildStars();
    void RefreshView();

    std::vector<engine::Ref<engine::GameObject>> _initialStars;
    std::vector<engine::Ref<engine::GameObject>> _completedStars;
    bool _built = false;
};

}  // namespace YolBase::Core::Scripts
