/*
 * Gives components pooled storage, forwards object queries to the owning GameObject and drops
 * unused frame hooks. A component starts with its three frame hook bits set; the first call to
 * reach a base hook clears that bit and has the runtime sync its lists.
 */
#include "engine/core/Component.h"

#include "engine/base/SizePools.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

void* Component::operator new(std::size_t size) {
    return PoolAllocate(size);
}
// Over-aligned types bypass the pools, whose slots are spaced for 16-byte alignment.
void* Component::operator new(std::size_t size, std::align_val_t alignment) {
    return ::operator new(size, alignment);
}
// The virtual destructor makes the size that of the most derived type, matching the allocation.
void Component::operator delete(void* pointer, std::size_t size) noexcept {
    PoolFree(pointer, size);
}
void Component::operator delete(void* pointer, std::size_t, std::align_val_t alignment) noexcept {
    ::operator delete(pointer, alignment);
}

Component::Component() = default;
Component::~Component() = default;

GameObject& Component::gameObject() const {
    if (!gameObject_) throw NullReferenceError("Component is not attached to a GameObject.");
    return *gameObject_;
}

Transform& Component::transform() const {
    return gameObject().transform();
}
const std::string& Component::tag() const {
    return gameObject().tag;
}
bool Component::CompareTag(const std::string& value) const {
    return gameObject().tag == value;
}

bool Component::isActiveAndEnabled() const {
    // Tests the pointer first, so an unattached component gives false where gameObject() would
    // throw.
    return gameObject_ && gameObject_->activeInHierarchy() && IsEnabledSelf();
}

// The base hooks mark themselves as not overridden and leave their hook list, so the frame loop
// stops calling them.
void Component::FixedUpdate() {
    hooks_ &= uint8_t(~HOOK_FIXED_UPDATE);
    Runtime::Get().SyncHookLists(*this);
}
void Component::Update() {
    // An override that calls this base version clears its own bit too.
    hooks_ &= uint8_t(~HOOK_UPDATE);
    Runtime::Get().SyncHookLists(*this);
}
void Component::LateUpdate() {
    hooks_ &= uint8_t(~HOOK_LATE_UPDATE);
    Runtime::Get().SyncHookLists(*this);
}

}  // namespace engine
