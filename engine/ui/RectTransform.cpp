/*
 * Keeps the anchored layout as the source from which the local x and y are derived. Getters first
 * call Refresh, which compares the transform with what was last written to notice plain moves and
 * parent changes; setters refresh, close any data batch, edit layout_ and call Apply. Apply writes
 * the position, updates child rects when this rect changed, and tells components when the size
 * changed. Scene data goes through ReadDataField, which replays the fields read so far in a fixed
 * order.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {
// Exact comparison: any difference from the last written position, however small, counts as a
// move.
bool SameXY(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

RectTransform::RectTransform() = default;
RectTransform::~RectTransform() = default;

// --- state ----------------------------------------------------------------------------------

Rect RectTransform::ParentRect() const {
    // Calling the parent's rect() refreshes the parent too, so a read here brings the chain of
    // rect transforms above up to date.
    auto* parentRect = dynamic_cast<const RectTransform*>(parent());
    return parentRect ? parentRect->rect() : Rect(0.0f, 0.0f, 0.0f, 0.0f);
}

// The point in the parent's space from which anchoredPosition is measured. For a parent spanning x
// -100 to 100, anchors 0.25 to 0.75 and pivot 0, the anchor point is 0.25 and the reference is
// -100 + 200 * 0.25 = -50.
Vector2 RectTransform::AnchorReference() const {
    Rect parentRect = ParentRect();
    Vector2 anchorPoint = layout_.anchorMin + Mul(layout_.anchorMax - layout_.anchorMin, layout_.pivot);
    return parentRect.min() + Mul(parentRect.size(), anchorPoint);
}

// A parent width of 200 with anchors 0.25 to 0.75 spans 100; sizeDelta 20 makes the width 120, and
// pivot 0.5 puts x at -60.
Rect RectTransform::ComputeRect() const {
    Vector2 size = Mul(ParentRect().size(), layout_.anchorMax - layout_.anchorMin) + layout_.sizeDelta;
    return Rect(-layout_.pivot.x * size.x, -layout_.pivot.y * size.y, size.x, size.y);
}

// Folds outside changes into layout_ without moving the object; placing it is left to Apply.
void RectTransform::Sync() const {
    Vector3 local = localPosition();
    Vector2 now(local.x, local.y);
    if (parent() != knownParent_ || adoptPlacement_) {
        // A new parent: SetParent(..., false) leaves the local position alone, so the anchored
        // one is kept; a move that kept the world placement (or a replaced plain transform)
        // keeps the object where it is.
        if (adoptPlacement_ || !SameXY(now, written_)) {
            layout_.anchoredPosition = now - AnchorReference();
            written_ = now;
            writtenReference_ = AnchorReference();
        }
        knownParent_ = parent();
        adoptPlacement_ = false;
    } else if (!SameXY(now, written_)) {
        // Measured from the reference in force at the last write, since the parent's rect may have
        // changed since. If 10 was written against reference 0 and a plain move made it 15,
        // anchoredPosition becomes 15; with the reference now at 50, Apply then places the object
        // at 65.
        layout_.anchoredPosition = now - writtenReference_;
        written_ = now;
    }
}

// Does nothing while parent and position match the last write. Otherwise even a const getter can
// move the object and run dimension callbacks through Apply.
void RectTransform::Refresh() const {
    Vector3 local = localPosition();
    if (parent() != knownParent_ || adoptPlacement_ || !SameXY(Vector2(local.x, local.y), written_) ||
        !haveLastRect_) {
        const_cast<RectTransform*>(this)->Apply();
    }
}

void RectTransform::Apply() {
    // Must come first: a plain move not yet folded into anchoredPosition would be overwritten
    // below.
    Sync();
    const Vector2 reference = AnchorReference();
    const Vector2 target = reference + layout_.anchoredPosition;
    const Vector3 local = localPosition();
    written_ = target;
    writtenReference_ = reference;
    if (!SameXY(Vector2(local.x, local.y), target))
        Transform::SetLocalPosition(Vector3(target.x, target.y, local.z));

    const Rect now = ComputeRect();
    const bool sizeChanged = !haveLastRect_ || now.width != lastRect_.width || now.height != lastRect_.height;
    // A pivot change shifts x and y but not the size: children are placed again because their
    // reference moved, yet no dimension callback runs.
    const bool rectChanged = sizeChanged || now.x != lastRect_.x || now.y != lastRect_.y;
    // Stored before the children are applied, because they call back into this rect(); with
    // haveLastRect_ still false, that would start Apply again without end.
    lastRect_ = now;
    haveLastRect_ = true;
    if (rectChanged) {
        // Handles are copied because a child's callbacks may reparent or destroy siblings.
        std::vector<Ref<Transform>> kids(children().begin(), children().end());
        for (auto& child : kids) {
            if (auto* rect = dynamic_cast<RectTransform*>(child.get())) rect->Apply();
        }
    }
    if (sizeChanged && gameObject().activeInHierarchy()) {
        // Children are already placed when these callbacks run. The list is a snapshot, and a
        // component destroyed by an earlier callback is skipped.
        std::vector<Ref<Component>> listeners;
        for (auto& component : gameObject().components()) {
            if (component->awoken()) listeners.emplace_back(component.get());
        }
        for (auto& listener : listeners) {
            if (Component* c = listener.get()) {
                Guarded("OnRectTransformDimensionsChange", c, [&] { c->OnRectTransformDimensionsChange(); });
            }
        }
    }
}

void RectTransform::Awake() {
    Apply();
}
void RectTransform::OnTransformParentChanged() {
    // Without this the new parent would take effect only at the next read or write.
    Apply();
}
void RectTransform::ForceUpdateRectTransforms() {
    Apply();
}

void RectTransform::CopyPlacementFrom(const Transform& other) {
    Transform::CopyPlacementFrom(other);
    if (auto* rect = dynamic_cast<const RectTransform*>(&other)) {
        CopyLayoutFrom(*rect);
    } else {
        // A plain transform has no layout to copy, so the next Sync derives anchoredPosition from
        // the position instead of moving the object to the default layout.
        adoptPlacement_ = true;
    }
}

void RectTransform::CopyLayoutFrom(const RectTransform& other) {
    // Takes in pending plain moves of the original, so that its layout_ and written_ agree with
    // its position before they are copied.
    other.Sync();
    layout_ = other.layout_;
    // The copy stands where the original stands relative to the original's parent; its first
    // refresh under its own parent keeps anchoredPosition (as Instantiate with a parent does).
    Vector3 local = localPosition();
    Vector3 from = other.localPosition();
    if (!SameXY(Vector2(local.x, local.y), Vector2(from.x, from.y))) {
        Transform::SetLocalPosition(Vector3(from.x, from.y, local.z));
    }
    written_ = other.written_;
    writtenReference_ = other.writtenReference_;
    // Recording the original's parent makes a different parent show up as a parent change. As the
    // position equals written_, Sync then keeps anchoredPosition.
    knownParent_ = other.parent();
    adoptPlacement_ = false;
    // Forces the next Refresh to run Apply even when the copy has the same parent and position.
    haveLastRect_ = false;
}

// --- properties -----------------------------------------------------------------------------

Vector2 RectTransform::anchorMin() const {
    Refresh();
    return layout_.anchorMin;
}
Vector2 RectTransform::anchorMax() const {
    Refresh();
    return layout_.anchorMax;
}
Vector2 RectTransform::pivot() const {
    Refresh();
    return layout_.pivot;
}
Vector2 RectTransform::anchoredPosition() const {
    Refresh();
    return layout_.anchoredPosition;
}
Vector3 RectTransform::anchoredPosition3D() const {
    Refresh();
    return Vector3(layout_.anchoredPosition.x, layout_.anchoredPosition.y, localPosition().z);
}
Vector2 RectTransform::sizeDelta() const {
    Refresh();
    return layout_.sizeDelta;
}
// With anchoredPosition 10, sizeDelta 100 and pivot 0.5 this is 10 - 50 = -40, and offsetMax is
// 60.
Vector2 RectTransform::offsetMin() const {
    Refresh();
    return layout_.anchoredPosition - Mul(layout_.sizeDelta, layout_.pivot);
}
Vector2 RectTransform::offsetMax() const {
    Refresh();
    return layout_.anchoredPosition + Mul(layout_.sizeDelta, Vector2::one - layout_.pivot);
}
// Computed afresh instead of returning lastRect_, so the parent's current size counts.
Rect RectTransform::rect() const {
    Refresh();
    return ComputeRect();
}

// Refresh has to precede the assignment: otherwise the Sync inside Apply could find an earlier
// plain move and overwrite a new anchoredPosition with it.
#define RECT_SETTER(Name, member)             \
    void RectTransform::Name(Vector2 value) { \
        Refresh();                            \
        EndBatch();                           \
        layout_.member = value;               \
        Apply();                              \
    }
RECT_SETTER(SetAnchorMin, anchorMin)
RECT_SETTER(SetAnchorMax, anchorMax)
RECT_SETTER(SetPivot, pivot)
RECT_SETTER(SetAnchoredPosition, anchoredPosition)
RECT_SETTER(SetSizeDelta, sizeDelta)
#undef RECT_SETTER

void RectTransform::SetAnchoredPosition3D(Vector3 value) {
    Refresh();
    EndBatch();
    layout_.anchoredPosition = Vector2(value.x, value.y);
    Vector3 local = localPosition();
    // The z is not part of the layout, so it is written directly. Keeping the old x and y stops
    // Sync from taking this write for a plain move.
    if (local.z != value.z) Transform::SetLocalPosition(Vector3(local.x, local.y, value.z));
    Apply();
}

// Changes size and position together so the upper-right corner stays. With anchoredPosition 10,
// sizeDelta 100 and pivot 0.5, moving the offset from -40 to -20 gives sizeDelta 80 and
// anchoredPosition 20, and offsetMax is still 60.
void RectTransform::SetOffsetMin(Layout& layout, Vector2 value) {
    Vector2 change = value - (layout.anchoredPosition - Mul(layout.sizeDelta, layout.pivot));
    layout.sizeDelta = layout.sizeDelta - change;
    layout.anchoredPosition = layout.anchoredPosition + Mul(change, Vector2::one - layout.pivot);
}

// The mirror case: from the same start, raising the offset from 60 to 80 gives sizeDelta 120 and
// anchoredPosition 20, and offsetMin is still -40.
void RectTransform::SetOffsetMax(Layout& layout, Vector2 value) {
    Vector2 change = value - (layout.anchoredPosition + Mul(layout.sizeDelta, Vector2::one - layout.pivot));
    layout.sizeDelta = layout.sizeDelta + change;
    layout.anchoredPosition = layout.anchoredPosition + Mul(change, layout.pivot);
}

void RectTransform::SetOffsetMin(Vector2 value) {
    Refresh();
    EndBatch();
    SetOffsetMin(layout_, value);
    Apply();
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Refresh();
    EndBatch();
    SetOffsetMax(layout_, value);
    Apply();
}

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& corners) const {
    Rect r = rect();
    corners[0] = Vector3(r.xMin(), r.yMin(), 0.0f);
    corners[1] = Vector3(r.xMin(), r.yMax(), 0.0f);
    corners[2] = Vector3(r.xMax(), r.yMax(), 0.0f);
    corners[3] = Vector3(r.xMax(), r.yMin(), 0.0f);
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    // Goes before the matrix is read, because its refresh may rewrite the local position the
    // matrix depends on.
    GetLocalCorners(corners);
    Matrix4x4 toWorld = localToWorldMatrix();
    for (auto& corner : corners) corner = toWorld.MultiplyPoint3x4(corner);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Refresh();
    EndBatch();
    const int i = int(axis);
    Vector2 parentSize = ParentRect().size();
    // For a parent 200 wide and anchors 0.25 to 0.75, a size of 150 gives sizeDelta 150 - 100 =
    // 50.
    layout_.sizeDelta[i] = size - parentSize[i] * (layout_.anchorMax[i] - layout_.anchorMin[i]);
    Apply();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Refresh();
    EndBatch();
    // Only the edge's own axis is changed; the other keeps its anchors, size and position.
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    layout_.anchorMin[i] = anchor;
    layout_.anchorMax[i] = anchor;
    layout_.sizeDelta[i] = size;
    // The pivot's distance from the edge. With inset 10, size 50 and pivot 0.5 it is 35 from the
    // left edge and -35 from the right, where the rect then covers -60 to -10.
    layout_.anchoredPosition[i] =
        fromEnd ? -inset - size * (1.0f - layout_.pivot[i]) : inset + size * layout_.pivot[i];
    Apply();
}

// --- scene data -----------------------------------------------------------------------------

void RectTransform::ReadDataField(DataField field, Vector2 value) {
    Refresh();
    // The first field of a batch saves the layout that all later replays start from.
    if (!batchOpen_) {
        batchOpen_ = true;
        batch_.clear();
        batchBase_ = layout_;
    } else if (!SameXY(layout_.anchoredPosition, batchResultPosition_)) {
        // Moved through a plain transform field of the same data in between.
        batchBase_.anchoredPosition = layout_.anchoredPosition;
    }
    batch_[field] = value;
    // Each call rebuilds from the saved layout, because offsets depend on pivot, size and
    // position. If offsetMin is read before pivot, the second call applies pivot first and
    // offsetMin after it.
    Layout layout = batchBase_;
    // The map iterates in DataField's declaration order, so reordering that enum changes the
    // result.
    for (auto& [which, v] : batch_) {
        switch (which) {
            case DataField::AnchorMin:
                layout.anchorMin = v;
                break;
            case DataField::AnchorMax:
                layout.anchorMax = v;
                break;
            case DataField::Pivot:
                layout.pivot = v;
                break;
            case DataField::SizeDelta:
                layout.sizeDelta = v;
                break;
            case DataField::AnchoredPosition:
                layout.anchoredPosition = v;
                break;
            case DataField::OffsetMin:
                SetOffsetMin(layout, v);
                break;
            case DataField::OffsetMax:
                SetOffsetMax(layout, v);
                break;
        }
    }
    layout_ = layout;
    // Applied after every field, so no closing call is needed when the data ends.
    Apply();
    // Lets the next call tell a plain move made in between from this batch's own result.
    batchResultPosition_ = layout_.anchoredPosition;
}

}  // namespace engine

namespace {
using engine::RectTransform;
// Builds the field by hand instead of binding a member, so reading goes through ReadDataField and
// its batch.
void RectField(engine::reflect::TypeBuilder<RectTransform>& type, const char* name,
               RectTransform::DataField which, bool copiesLayout) {
    engine::reflect::FieldInfo field;
    field.name = name;
    field.read = [which](void* self, const nlohmann::json& value, engine::reflect::ReadContext& context) {
        engine::Vector2 v;
        engine::reflect::Codec<engine::Vector2>::Read(value, v, context);
        static_cast<RectTransform*>(self)->ReadDataField(which, v);
    };
    // One field copies the whole layout; the others are views of the same state.
    field.clone = [copiesLayout](const void* source, void* destination, engine::reflect::CloneContext&) {
        if (copiesLayout) {
            static_cast<RectTransform*>(destination)
                ->CopyLayoutFrom(*static_cast<const RectTransform*>(source));
        }
    };
    type.info().fields.push_back(std::move(field));
}
}  // namespace

ENGINE_REFLECT(engine::RectTransform, "engine.RectTransform") {
    using F = RectTransform::DataField;
    type.Base<engine::Transform>();
    // Exactly one field passes true: with none a clone would lose its layout, with more the same
    // copy would be repeated.
    RectField(type, "anchorMin", F::AnchorMin, true);
    RectField(type, "anchorMax", F::AnchorMax, false);
    RectField(type, "pivot", F::Pivot, false);
    RectField(type, "sizeDelta", F::SizeDelta, false);
    RectField(type, "anchoredPosition", F::AnchoredPosition, false);
    RectField(type, "offsetMin", F::OffsetMin, false);
    RectField(type, "offsetMax", F::OffsetMax, false);
}
