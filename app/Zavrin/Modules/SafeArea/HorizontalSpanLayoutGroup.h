#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

// Lays its children out in columns from the top-left, top to bottom, starting a new column when
// a child would end below the group's bottom edge, and sizes its own width to the columns. The
// children are expected to be anchored at the group's top-left with their pivot at their centre.
// Inactive children take their place too. Canvas units throughout.
class HorizontalSpanLayoutGroup : public engine::Behaviour {
public:
    // Gap between children, vertically and between columns.
    float spacing = 0.0f;
    // x = left, y = top, z = right padding.
    engine::Vector3 padding{0.0f, 0.0f, 0.0f};

    void Start() override;
    void Update() override;
    void Layout();
};
