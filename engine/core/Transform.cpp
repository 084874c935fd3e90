/*
 * Local position, rotation and scale are the stored truth here, and world values are derived from
 * them on demand. Setters that take world values convert them into the parent's space, store the
 * local result and mark the subtree dirty; world getters refresh the cached matrix, position and
 * rotation through the parent chain first. Hierarchy edits keep parent_, children_ and the
 * container's root list in step, move ownership when the container changes, and then tell awoken
 * components.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <functional>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {
// Zero maps to zero, so undoing a flattened axis gives 0 instead of infinity: 0.5 becomes 2, 0
// stays 0.
float SafeInverse(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }
Vector3 SafeInverse(const Vector3& v) { return {SafeInverse(v.x), SafeInverse(v.y), SafeInverse(v.z)}; }
Vector3 Mul(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// Reaches the parent's own components, not its descendants. Components that have not awoken are
// skipped, so assembling a sleeping tree raises no callbacks.
void NotifyChildrenChanged(Transform& parent) {
    for (auto& component : parent.gameObject().components()) {
        Component* c = component.get();
        if (c->awoken()) Guarded("OnTransformChildrenChanged", c, [&] { c->OnTransformChildrenChanged(); });
    }
}
}  // namespace

Transform::Transform() = default;
Transform::~Transform() = default;

// Only invalidates; nothing is computed until a world value is read. Descendants get hasChanged as
// well, because their world placement moves with this one.
void Transform::MarkDirty() {
    hasChanged = true;
    if (dirty_) {
        // Descendants may still be clean if they were read since; walk them anyway.
    }
    dirty_ = true;
    for (Transform* child : children_) child->MarkDirty();
}

// Const because it only fills the mutable caches. A clean flag can be trusted without looking at
// the ancestors, since any change above has marked this transform dirty through MarkDirty.
void Transform::Recompute() const {
    if (!dirty_) return;
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // The parent has to be current before its cached matrix and rotation are read. The
        // recursion ends at the first clean ancestor or at the root.
        parent_->Recompute();
        // The local matrix acts first, then the parent's: under an unrotated parent at x = 10 with
        // scale 2, a local x of 1 lands at 10 + 2 * 1 = 12.
        localToWorld_ = parent_->localToWorld_ * local;
        // Rotation is multiplied separately from the matrix, so scale never mixes into it, and
        // normalizing stops rounding errors from growing down a deep chain.
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    worldPosition_ = localToWorld_.MultiplyPoint3x4(Vector3::zero);
    dirty_ = false;
}

Vector3 Transform::position() const {
    Recompute();
    return worldPosition_;
}

void Transform::SetPosition(const Vector3& worldPosition) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
    MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& value) {
    localPosition_ = value;
    MarkDirty();
}

Quaternion Transform::rotation() const {
    Recompute();
    return worldRotation_;
}

// World rotation is parent * local, so the local value is the parent's inverse times the wanted
// world rotation, in that order.
void Transform::SetRotation(const Quaternion& worldRotation) {
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * worldRotation).normalized()
                             : worldRotation.normalized();
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& value) {
    localRotation_ = value.normalized();
    MarkDirty();
}

Vector3 Transform::eulerAngles() const { return rotation().eulerAngles(); }
void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
Vector3 Transform::localEulerAngles() const { return localRotation_.eulerAngles(); }
void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

void Transform::SetLocalScale(const Vector3& value) {
    localScale_ = value;
    MarkDirty();
}

// Multiplied axis by axis up to the root on each call, without a cache: a scale of 0.5 under a
// parent of 2 gives 1.
Vector3 Transform::lossyScale() const {
    return parent_ ? Mul(parent_->lossyScale(), localScale_) : localScale_;
}

// The position is converted through the parent and not through this transform's own rotation, so
// the two steps do not affect each other.
void Transform::SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation) {
    SetRotation(worldRotation);
    SetPosition(worldPosition);
}

Vector3 Transform::forward() const { return rotation() * Vector3::forward; }
Vector3 Transform::right() const { return rotation() * Vector3::right; }
Vector3 Transform::up() const { return rotation() * Vector3::up; }
void Transform::SetForward(const Vector3& direction) { SetRotation(Quaternion::LookRotation(direction)); }
void Transform::SetUp(const Vector3& direction) { SetRotation(Quaternion::FromToRotation(Vector3::up, direction)); }
void Transform::SetRight(const Vector3& direction) {
    SetRotation(Quaternion::FromToRotation(Vector3::right, direction));
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Recompute();
    return localToWorld_;
}

// A local matrix scales, then rotates, then translates, so the inverse undoes translation first
// and scale last. It is rebuilt up the whole chain on each call.
Matrix4x4 Transform::worldToLocalMatrix() const {
    // Built from inverted parts so that a zero scale inverts to 0, never NaN.
    Matrix4x4 inverseLocal = Matrix4x4::Scale(SafeInverse(localScale_)) *
                             Matrix4x4::Rotate(Quaternion::Inverse(localRotation_)) *
                             Matrix4x4::Translate(-localPosition_);
    // The parent's inverse stands on the right so that it acts first and brings the world point
    // into parent space.
    return parent_ ? inverseLocal * parent_->worldToLocalMatrix() : inverseLocal;
}

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
    return localToWorldMatrix().MultiplyPoint3x4(localPoint);
}

// Works from the root downwards, undoing one level at a time. With a parentless, unrotated
// transform at x = 10 and scale 2, world x = 14 becomes (14 - 10) / 2 = 2. An axis with zero scale
// yields 0.
Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(worldPoint) : worldPoint;
    return Mul(SafeInverse(localScale_), Quaternion::Inverse(localRotation_) * (inParent - localPosition_));
}

// Uses rotation alone, so the length is kept; TransformVector goes through the matrix and so takes
// in scale as well.
Vector3 Transform::TransformDirection(const Vector3& localDirection) const { return rotation() * localDirection; }
Vector3 Transform::InverseTransformDirection(const Vector3& worldDirection) const {
    return Quaternion::Inverse(rotation()) * worldDirection;
}
Vector3 Transform::TransformVector(const Vector3& localVector) const {
    return localToWorldMatrix().MultiplyVector(localVector);
}
// The same descent as InverseTransformPoint without subtracting localPosition_, because a vector
// has no place, only direction and length.
Vector3 Transform::InverseTransformVector(const Vector3& worldVector) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(worldVector) : worldVector;
    return Mul(SafeInverse(localScale_), Quaternion::Inverse(localRotation_) * inParent);
}

// Self follows this transform's axes but still measures in world units: (0, 0, 1) on an object of
// scale 2 moves it 1 unit, not 2.
void Transform::Translate(const Vector3& translation, Space relativeTo) {
    if (relativeTo == Space::World) SetPosition(position() + translation);
    else SetPosition(position() + TransformDirection(translation));
}

void Transform::Translate(const Vector3& translation, const Transform& relativeTo) {
    SetPosition(position() + relativeTo.TransformDirection(translation));
}

// The side of the multiplication picks the axes: delta on the right turns about the object's own
// axes, delta on the left about the world's.
void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    Quaternion delta = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * delta);
    else SetRotation(delta * rotation());
}

void Transform::Rotate(const Vector3& axis, float angleDegrees, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angleDegrees, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angleDegrees, axis) * rotation());
    }
}

// The offset from the point is turned first, then the object itself by the same delta, so it keeps
// the same side towards the point. Half a turn about y around the origin takes (1, 0, 0) to (-1,
// 0, 0).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angleDegrees) {
    Quaternion delta = Quaternion::AngleAxis(angleDegrees, axis);
    SetPosition(point + delta * (position() - point));
    SetRotation(delta * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 direction = worldPosition - position();
    // The limit is on the squared length, so targets closer than about 1e-6 units leave the
    // rotation as it was; such a short direction gives no usable heading.
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) { LookAt(target.position(), worldUp); }

Transform& Transform::root() const {
    const Transform* at = this;
    while (at->parent_) at = at->parent_;
    return const_cast<Transform&>(*at);
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) {
        throw ArgumentOutOfRangeError("Transform child out of bounds: " + std::to_string(index));
    }
    return *children_[size_t(index)];
}

// For a root, the siblings are the container's other roots, gathered into a temporary list. A
// transform with neither parent nor container reports 0.
int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    std::vector<Transform*> roots;
    if (parent_) {
        list = &parent_->children_;
    } else if (gameObject_ && gameObject().container_) {
        for (GameObject* root : gameObject().container_->roots()) roots.push_back(&root->transform());
        list = &roots;
    }
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : int(it - list->begin());
}

// The item is taken out before the index is clamped, so the index counts positions among the
// remaining siblings. With three children, index 5 is clamped to 2, which is the end. Only the
// parented case raises OnTransformChildrenChanged.
void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        index = std::clamp(index, 0, int(list.size()));
        list.insert(list.begin() + index, this);
        NotifyChildrenChanged(*parent_);
    } else if (gameObject_ && gameObject().container_) {
        ObjectContainer& container = *gameObject().container_;
        container.RemoveRoot(&gameObject());
        container.AddRoot(&gameObject(), std::clamp(index, 0, int(container.roots().size())));
    }
}

// Relies on SetSiblingIndex clamping the huge index down to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* at = this; at; at = at->parent_) {
        if (at == &ancestor) return true;
    }
    return false;
}

// Each part between slashes must equal a direct child's name, and the first match in sibling order
// wins without backtracking to a later namesake. Active flags are not considered. An empty path
// looks for a child with an empty name.
Transform* Transform::Find(const std::string& path) const {
    const Transform* at = this;
    size_t start = 0;
    while (at && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* child : at->children_) {
            if (child->gameObject().name == part) {
                next = child;
                break;
            }
        }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

void Transform::DetachChildren() {
    // SetParent erases from children_, so the loop needs its own copy to walk.
    auto copy = children_;
    for (Transform* child : copy) child->SetParent(nullptr, true);
}

// Leaves the caches stale; CopyPlacement, the caller, marks them dirty afterwards.
void Transform::CopyPlacementFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf is also true for the transform itself, so self-parenting is refused too. A cycle
    // would make root() and MarkDirty run without end.
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Cannot make " + gameObject().name + " a child of its own descendant " +
                   newParent->gameObject().name + ".");
        return;
    }
    // Taken before relinking, because these getters read through parent_ and would afterwards
    // answer for the new parent.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();
    SetParentInternal(newParent, -1);
    if (worldPositionStays) {
        SetRotation(worldRotation);
        SetPosition(worldPosition);
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one;
        // Divides out the new parent's scale: a world scale of 2 under a parent of 4 gives a local
        // 0.5. Where the parent's axis is 0, the local scale becomes 0.
        localScale_ = Mul(worldScale, SafeInverse(parentScale));
        MarkDirty();
    }
}

// Unlinks from the old parent or root list, transfers ownership, links into the new place, then
// notifies. A negative or too large siblingIndex appends among a parent's children. The caller
// must have ruled out cycles.
void Transform::SetParentInternal(Transform* newParent, int siblingIndex) {
    GameObject& self = gameObject();
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        NotifyChildrenChanged(*parent_);
    } else if (self.container_) {
        self.container_->RemoveRoot(&self);
    }
    parent_ = newParent;
    // Detaching to no parent keeps the object in its present container, where it becomes a root.
    ObjectContainer* target = newParent ? newParent->gameObject().container_ : self.container_;
    if (target && target != self.container_ && self.container_) {
        // Ownership follows the parent: move the whole subtree into the parent's container.
        ObjectContainer* from = self.container_;
        // Moves each object before its children. The parent and child links are left alone, so the
        // walk can follow them while ownership changes.
        std::function<void(GameObject&)> move = [&](GameObject& at) {
            target->Adopt(from->Release(&at));
            for (Transform* child : at.transform().children_) move(child->gameObject());
        };
        move(self);
    }
    if (newParent) {
        auto& list = newParent->children_;
        if (siblingIndex < 0 || siblingIndex >= int(list.size())) list.push_back(this);
        else list.insert(list.begin() + siblingIndex, this);
        NotifyChildrenChanged(*newParent);
    } else if (self.container_) {
        self.container_->AddRoot(&self, siblingIndex);
    }
    // The local values are unchanged but now hang under another parent, so every cached world
    // value in the subtree is stale.
    MarkDirty();
    std::function<void(Transform&)> notify = [&](Transform& at) {
        for (auto& component : at.gameObject().components()) {
            Component* c = component.get();
            if (c->awoken()) Guarded("OnTransformParentChanged", c, [&] { c->OnTransformParentChanged(); });
        }
        for (Transform* child : at.children_) notify(*child);
    };
    notify(*this);
    // Comes last so that the refresh sees the finished parent link, child lists and container.
    Runtime::Get().RefreshActive(self);
}

}  // namespace engine
