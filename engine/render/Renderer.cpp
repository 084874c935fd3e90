/*
 * Holds what drawable components share: the list of enabled renderers, the material slots and the
 * visibility flag. OnEnable and OnDisable enter and leave the list that Enabled() exposes.
 * sharedMaterial and sharedMaterials read through MaterialAt, which leaves the slots alone, while
 * material() and materials() go through InstanceAt, which puts a private copy into the slot and
 * records it for OnDestroy.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/base/Statics.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {
std::vector<Renderer*>& List() {
    static std::vector<Renderer*> renderers;
    return renderers;
}
void Remove(Renderer* renderer) {
    auto& list = List();
    list.erase(std::remove(list.begin(), list.end(), renderer), list.end());
}
}  // namespace

ENGINE_STATICS_RESET(Renderer) {
    List().clear();
}

const std::vector<Renderer*>& Renderer::Enabled() {
    return List();
}

Renderer::~Renderer() {
    // The list holds raw pointers, so a renderer must leave it before its memory goes, even if
    // OnDisable never ran.
    Remove(this);
}

void Renderer::OnEnable() {
    // Removing first keeps each renderer listed once; enabling again moves it to the end.
    Remove(this);
    List().push_back(this);
}

void Renderer::OnDisable() {
    Remove(this);
    // Off the list, it can no longer be found through Enabled(), so the flag is dropped here; the
    // components hear of it only if it was visible.
    SetVisibleFromPass(false);
}

void Renderer::OnDestroy() {
    for (auto& instance : instances_) {
        // A copy may have been destroyed elsewhere already, in which case its Ref reads null.
        if (Material* m = instance.get()) Object::Destroy(m);
    }
    instances_.clear();
}

std::string Renderer::sortingLayerName() const {
    return SortingLayer::IDToName(sortingLayerID);
}

void Renderer::SetSortingLayerName(const std::string& layerName) {
    sortingLayerID = SortingLayer::NameToID(layerName);
}

Material* Renderer::sharedMaterial() const {
    return &MaterialAt(0);
}

void Renderer::SetSharedMaterial(Material* material) {
    if (materials_.empty()) materials_.resize(1);
    materials_[0] = Ref<Material>(material);
}

void Renderer::SetSharedMaterialRef(const Ref<Material>& material) {
    SetSharedMaterial(material.get());
}

std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> out;
    for (int i = 0; i < int(materials_.size()); ++i) out.push_back(&MaterialAt(i));
    if (out.empty()) out.push_back(&DefaultMaterial());
    return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    materials_.clear();
    for (Material* m : materials) materials_.emplace_back(m);
}

// Returns this renderer's own material for a slot, copying at most once per assigned material.
// With A in slot 0, the first call stores a copy of A in the slot and in instances_; the second
// finds that copy and returns it. If B is assigned later, the next call copies B, and the copy of
// A stays in instances_ until OnDestroy.
Material& Renderer::InstanceAt(int index) {
    if (int(materials_.size()) <= index) materials_.resize(index + 1);
    Material* current = materials_[index].get();
    for (const auto& instance : instances_) {
        // An empty slot and a destroyed instance both read null; without the test of current they
        // would match and null would be dereferenced.
        if (current && instance.get() == current) return *current;
    }
    Material& copy = NewObject<Material>(current ? *current : DefaultMaterial());
    instances_.emplace_back(&copy);
    materials_[index] = Ref<Material>(&copy);
    return copy;
}

Material& Renderer::material() {
    return InstanceAt(0);
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    // With no slots this still asks for slot 0, so InstanceAt creates one from the default
    // material.
    const int count = std::max<int>(1, int(materials_.size()));
    for (int i = 0; i < count; ++i) out.push_back(&InstanceAt(i));
    return out;
}

Material& Renderer::MaterialAt(int index) const {
    if (index >= 0 && index < int(materials_.size())) {
        if (Material* m = materials_[index].get()) return *m;
    }
    return DefaultMaterial();
}

Bounds Renderer::TransformBounds(const Bounds& local, const Matrix4x4& m) {
    const Vector3 lo = local.min(), hi = local.max();
    // Starts as a zero-size box at the first moved corner, not at the origin, which would
    // otherwise be included in the result.
    Bounds out(m.MultiplyPoint3x4(lo), Vector3::zero);
    // The bits of i choose the corner: 1 takes hi.x, 2 hi.y, 4 hi.z, so i = 5 gives (hi.x, lo.y,
    // hi.z). Corner 0 is already in the box.
    for (int i = 1; i < 8; ++i) {
        out.Encapsulate(
            m.MultiplyPoint3x4({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
    }
    return out;
}

bool Renderer::IsOpaque() const {
    return MaterialAt(0).IsOpaqueQueue();
}

void Renderer::SetVisibleFromPass(bool visible) {
    if (visible == isVisible_) return;
    // Set before the callbacks, so a nested call with the same value returns at once instead of
    // sending the messages again.
    isVisible_ = visible;
    // Components may destroy one another in these calls; walk a snapshot of Refs.
    std::vector<Ref<Component>> targets;
    for (const auto& component : gameObject().components()) targets.emplace_back(component.get());
    for (auto& target : targets) {
        Component* c = target.get();
        if (!c) continue;
        Guarded(visible ? "OnBecameVisible" : "OnBecameInvisible", c, [&] {
            if (visible)
                c->OnBecameVisible();
            else
                c->OnBecameInvisible();
        });
    }
}

ENGINE_REFLECT_ENUM(SpriteMaskInteraction, "engine.SpriteMaskInteraction",
                    {{"None", 0}, {"VisibleInsideMask", 1}, {"VisibleOutsideMask", 2}});

ENGINE_REFLECT(Renderer, "engine.Renderer") {
    type.Base<Behaviour>();
    type.Field("sortingLayerID", &Renderer::sortingLayerID);
    type.Property("sortingLayerName", &Renderer::sortingLayerName, &Renderer::SetSortingLayerName);
    type.Field("sortingOrder", &Renderer::sortingOrder);
    type.Property("sharedMaterial", &Renderer::sharedMaterialRef, &Renderer::SetSharedMaterialRef);
    // Bound to the shared accessors, since going through material() would make a copy just by
    // reading the property.
    type.Property("material", &Renderer::sharedMaterialRef, &Renderer::SetSharedMaterialRef);
    type.Property("sharedMaterials", &Renderer::sharedMaterialRefs, &Renderer::SetSharedMaterialRefs);
    type.Property("materials", &Renderer::sharedMaterialRefs, &Renderer::SetSharedMaterialRefs);
}

}  // namespace engine
