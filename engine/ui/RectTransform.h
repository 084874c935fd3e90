#pragma once
#include <array>
#include <map>

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The transform of a UI object: a rectangle placed relative to its parent's rectangle. Anchors
// (0..1 over the parent's rect) say which parent points the rect's corners follow; the pivot
// (0..1 over this rect) is the point the local position, rotation and scale act about;
// anchoredPosition is the pivot's offset from the anchor reference point and sizeDelta is the
// size beyond the anchors' span. Lengths are in the parent's local units (canvas units under a
// canvas; screen pixels times the canvas scale factor). The local position's x and y follow from
// these and are rewritten whenever the parent's rect changes; moving the object through the
// plain Transform operations moves its anchoredPosition. A parent that is not a RectTransform
// counts as a rect of size zero at its origin.
class RectTransform : public Transform {
public:
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform();
    ~RectTransform() override;

    Vector2 anchorMin() const;
    void SetAnchorMin(Vector2 value);
    Vector2 anchorMax() const;
    void SetAnchorMax(Vector2 value);
    Vector2 pivot() const;
    // Changes the pivot only: anchoredPosition stays, so the rect moves around the pivot.
    void SetPivot(Vector2 value);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);
    // anchoredPosition with the local z.
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 value);
    Vector2 sizeDelta() const;
    void SetSizeDelta(Vector2 value);
    // The lower-left and upper-right corners' offsets from their anchors; setting one moves only
    // that corner.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 value);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 value);

    // The rectangle in this object's local space: the pivot is at (0, 0).
    Rect rect() const;
    // Corners in local (z 0) or world space, in the order bottom-left, top-left, top-right,
    // bottom-right.
    void GetLocalCorners(std::array<Vector3, 4>& corners) const;
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;

    // Sets the size along one axis keeping the anchors: sizeDelta becomes size minus the anchors'
    // span of the parent.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rect to one parent edge (both anchors on that edge along its axis) and places it
    // `inset` units inside that edge with `size` along the axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Re-derives the local position from the parent's rect now (it is kept up to date anyway).
    void ForceUpdateRectTransforms();

    // Scene data reading ("rect" fields): values of one object's data are applied together in a
    // fixed order (anchors, pivot, size, position, then offsets), whatever order the file lists
    // them in. Any later run-time setter ends that batch.
    enum class DataField { AnchorMin, AnchorMax, Pivot, SizeDelta, AnchoredPosition, OffsetMin, OffsetMax };
    void ReadDataField(DataField field, Vector2 value);
    // Copies the whole rect layout of `other` (Instantiate).
    void CopyLayoutFrom(const RectTransform& other);

    void Awake() override;
    void OnTransformParentChanged() override;

protected:
    void CopyPlacementFrom(const Transform& other) override;

private:
    struct Layout {
        Vector2 anchorMin{0.5f, 0.5f};
        Vector2 anchorMax{0.5f, 0.5f};
        Vector2 pivot{0.5f, 0.5f};
        Vector2 anchoredPosition{0.0f, 0.0f};
        Vector2 sizeDelta{100.0f, 100.0f};
    };
    static void SetOffsetMin(Layout& layout, Vector2 value);
    static void SetOffsetMax(Layout& layout, Vector2 value);
    Rect ParentRect() const;
    Vector2 AnchorReference() const;
    Rect ComputeRect() const;
    // Picks up moves made through the plain Transform operations and parent changes.
    void Sync() const;
    // Brings the local position up to date before a read (a parent change, a plain move).
    void Refresh() const;
    // Writes the local position from the layout and passes a changed rect on to the children.
    void Apply();
    void EndBatch() { batchOpen_ = false; }

    mutable Layout layout_;
    // What Apply last wrote and relative to which reference point and parent.
    mutable Vector2 written_{0.0f, 0.0f};
    mutable Vector2 writtenReference_{0.0f, 0.0f};
    mutable const Transform* knownParent_ = nullptr;
    // Set when this replaced a plain transform: its first sync keeps the object where it is.
    mutable bool adoptPlacement_ = false;
    Rect lastRect_;
    bool haveLastRect_ = false;
    bool batchOpen_ = false;
    Layout batchBase_;
    Vector2 batchResultPosition_;
    std::map<DataField, Vector2> batch_;
};

}  // namespace engine
