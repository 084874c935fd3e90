/*
 * Places children in columns and then sets the group's own width to match. The whole layout is
 * computed afresh on start and on every update, with no state kept between passes, so changes to
 * children, spacing or padding show up on the next pass. The group's height is only read.
 */
#include "app/Zavrin/Modules/SafeArea/HorizontalSpanLayoutGroup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

void HorizontalSpanLayoutGroup::Start() {
    Layout();
}

void HorizontalSpanLayoutGroup::Update() {
    Layout();
}

void HorizontalSpanLayoutGroup::Layout() {
    auto* group = GetComponent<engine::RectTransform>();
    if (!group) return;
    const float groupHeight = group->rect().height;
    std::vector<engine::RectTransform*> children;
    for (int i = 0; i < transform().childCount(); ++i) {
        if (auto* rect = transform().GetChild(i).gameObject().GetComponent<engine::RectTransform>())
            children.push_back(rect);
    }
    const auto width = [](const engine::RectTransform* r) { return r->rect().width; };
    const auto height = [](const engine::RectTransform* r) { return r->rect().height; };
    const float top = -padding.y;
    float x = padding.x;
    float y = top;
    bool previousStartedColumn = true;
    for (size_t i = 0; i < children.size(); ++i) {
        engine::RectTransform* c = children[i];
        bool startsColumn = i == 0;
        if (i > 0) {
            engine::RectTransform* p = children[i - 1];
            // y is the previous child's top edge, negative downwards. In a group 100 high with
            // spacing 10 and children 40 high, the second child ends at 0 - 40 - 40 - 10 = -90 and
            // stays; the third would end at -140 and starts a new column. Ending exactly on the
            // edge still fits.
            if (y - height(p) - height(c) - spacing < -groupHeight) {
                float advance = width(p);
                // A wide child above the previous one sets the column's width.
                if (!previousStartedColumn) {
                    // The previous child did not start its column, so it is at least the second
                    // child and i - 2 is a valid index.
                    engine::RectTransform* q = children[i - 2];
                    if (width(q) > height(q)) advance = width(q);
                }
                x += advance + spacing;
                y = top;
                startsColumn = true;
            } else {
                y -= height(p) + spacing;
            }
        }
        // The position is that of the child's centre, hence half its size is added to the top-left
        // corner.
        c->SetAnchoredPosition({x + width(c) / 2.0f, y - height(c) / 2.0f});
        previousStartedColumn = startsColumn;
    }
    const float groupWidth =
        children.empty() ? padding.x + padding.z : x + width(children.back()) + padding.z;
    group->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, groupWidth);
}

ENGINE_REFLECT(HorizontalSpanLayoutGroup, "HorizontalSpanLayoutGroup") {
    type.Base<engine::Behaviour>();
    type.Field("spacing", &HorizontalSpanLayoutGroup::spacing);
    type.Field("padding", &HorizontalSpanLayoutGroup::padding);
    type.Method("Layout", &HorizontalSpanLayoutGroup::Layout);
}
