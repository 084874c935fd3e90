#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of an object and its place in the hierarchy. Conventions are
// those of engine/math/Units.h: left-handed, y up, +z forward, Euler degrees in Z, X, Y order.
class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    Vector3 position() const;
    void SetPosition(const Vector3& worldPosition);
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& value);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& worldRotation);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& value);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& value);
    // World scale, ignoring rotation skew.
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void SetForward(const Vector3& direction);
    void SetUp(const Vector3& direction);
    void SetRight(const Vector3& direction);

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& localPoint) const;
    Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
    Vector3 TransformDirection(const Vector3& localDirection) const;
    Vector3 InverseTransformDirection(const Vector3& worldDirection) const;
    Vector3 TransformVector(const Vector3& localVector) const;
    Vector3 InverseTransformVector(const Vector3& worldVector) const;

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Translate(const Vector3& translation, const Transform& relativeTo);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angleDegrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angleDegrees);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up);

    // Hierarchy. parent() is nullptr at the root.
    Transform* parent() const { return parent_; }
    // Moves this transform under `parent` (nullptr: to the root of its scene). With
    // worldPositionStays the world placement is kept, else the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root() const;
    int childCount() const { return int(children_.size()); }
    Transform& GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;
    // A direct child by name, or a path "a/b/c" below this transform.
    Transform* Find(const std::string& path) const;
    void DetachChildren();

    bool hasChanged = true;
    // Copies local placement (and a subtype's extra layout state) from another transform.
    void CopyPlacement(const Transform& other) {
        CopyPlacementFrom(other);
        MarkDirty();
    }

protected:
    // Subtypes (RectTransform) copy their extra state when they replace a plain transform.
    virtual void CopyPlacementFrom(const Transform& other);

private:
    friend class GameObject;
    friend class Runtime;
    void MarkDirty();
    void Recompute() const;
    void SetParentInternal(Transform* parent, int siblingIndex);

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable bool dirty_ = true;
    mutable Matrix4x4 localToWorld_;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
};

}  // namespace engine
