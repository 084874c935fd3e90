/*
 * Sorts a clip's curves into tracks once, at construction, then samples them and writes the values
 * on each Apply. Curves for the same property of one transform share a track, so they end in a
 * single write; active flags, setters and reflected fields get one track per curve. Tracks hold
 * indices into the clip's curve list, so that list must not be reordered or shortened while the
 * binding is in use. Transform tracks are applied before the others.
 */
#include "engine/anim/ClipBinding.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/AssetReadContext.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine::anim {

using Target = AnimationClip::Target;

namespace {
Component* FindRegistered(GameObject& object, const reflect::TypeInfo& type) {
    for (auto& component : object.components()) {
        // Components whose type is not registered are passed over. The first match in component
        // order wins, so a second component of the same type is not animated.
        const reflect::TypeInfo* info = reflect::TypeRegistry::Get().OfObject(*component);
        if (info && info->IsA(type)) return component.get();
    }
    return nullptr;
}

bool IsTransformTarget(Target target) {
    return target == Target::LocalPosition || target == Target::LocalEulerAngles ||
           target == Target::LocalScale;
}
}  // namespace

ClipBinding::ClipBinding(AnimationClip& clip, GameObject& root) : clip_(clip) {
    const auto& curves = clip.curves();
    for (size_t i = 0; i < curves.size(); ++i) {
        const AnimationClip::Curve& curve = curves[i];
        Transform* at = curve.path.empty() ? &root.transform() : root.transform().Find(curve.path);
        if (!at) continue;
        if (IsTransformTarget(curve.target)) {
            TransformTrack* track = nullptr;
            for (auto& existing : transforms_) {
                if (existing.target.get() == at && existing.property == curve.target) track = &existing;
            }
            if (!track) {
                transforms_.push_back({Ref<Transform>(at), curve.target});
                // Points into the vector and is used only until the next push_back, which may move
                // the elements.
                track = &transforms_.back();
            }
            // A negative axis marks a curve that carries the whole vector. If curves 0 and 1 drive
            // x and z of one position, the track ends up with axis {0, -1, 1}; a later curve for
            // the same slot replaces the earlier index.
            if (curve.axis < 0)
                track->whole = int(i);
            else
                track->axis[curve.axis] = int(i);
            continue;
        }
        Track track;
        track.curve = int(i);
        GameObject& object = at->gameObject();
        if (curve.target == Target::Active) {
            track.object = Ref<GameObject>(object);
        } else if (curve.target == Target::Setter) {
            Component* component = curve.setter->find(object);
            if (!component) continue;
            track.component = Ref<Component>(component);
        } else {
            Component* component = FindRegistered(object, *curve.componentType);
            if (!component) continue;
            // Looked up again from the component because it may be a subtype of the curve's type.
            // FindField also reports which type declares the field, and WriteField needs that to
            // get the right object pointer.
            const reflect::TypeInfo* type = reflect::TypeRegistry::Get().OfObject(*component);
            track.field = type->FindField(curve.fieldName, &track.declaring);
            if (!track.field) continue;
            track.component = Ref<Component>(component);
        }
        tracks_.push_back(std::move(track));
    }
}

void ClipBinding::Apply(float time) {
    if (!clip_) return;
    for (auto& track : transforms_) ApplyTransform(track, time);
    for (auto& track : tracks_) ApplyTrack(track, time);
}

void ClipBinding::ApplyTransform(TransformTrack& track, float time) {
    Transform* target = track.target.get();
    if (!target) return;
    const auto& curves = clip_->curves();
    // Starting from the current value leaves axes without a curve alone: at (1, 2, 3) with only a
    // y curve sampling 5, the write is (1, 5, 3).
    Vector3 value = track.property == Target::LocalPosition ? target->localPosition()
                    : track.property == Target::LocalScale  ? target->localScale()
                                                            : target->localEulerAngles();
    float sample[4];
    if (track.whole >= 0) {
        curves[size_t(track.whole)].Evaluate(time, sample);
        value = Vector3(sample[0], sample[1], sample[2]);
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (track.axis[axis] < 0) continue;
        curves[size_t(track.axis[axis])].Evaluate(time, sample);
        value[axis] = sample[0];
    }
    if (track.property == Target::LocalPosition)
        target->SetLocalPosition(value);
    else if (track.property == Target::LocalScale)
        target->SetLocalScale(value);
    else
        target->SetLocalEulerAngles(value);
}

void ClipBinding::ApplyTrack(Track& track, float time) {
    // One failed write switches the track off for the life of the binding, so the error is logged
    // once instead of on every update.
    if (track.failed) return;
    const AnimationClip::Curve& curve = clip_->curves()[size_t(track.curve)];
    try {
        if (curve.target == Target::Active) {
            GameObject* object = track.object.get();
            if (!object) return;
            float value[4];
            curve.Evaluate(time, value);
            const bool active = value[0] != 0.0f;
            // Written only on a change, so activation calls do not run on every update.
            if (object->activeSelf() != active) object->SetActive(active);
            return;
        }
        Component* component = track.component.get();
        if (!component) return;
        if (curve.target == Target::Setter) {
            float value[4];
            Object* object = nullptr;
            // Object curves step from key to key instead of blending. `value` is not filled in
            // this case, so the setter must use `object` alone.
            if (curve.objectValues)
                object = curve.keys[size_t(curve.StepIndex(time))].object.get();
            else
                curve.Evaluate(time, value);
            curve.setter->set(*component, value, object);
            return;
        }
        WriteField(track, curve, time);
    } catch (const std::exception& e) {
        track.failed = true;
        Log::Error("Clip \"" + clip_->name + "\" cannot write \"" + curve.property + "\": " + e.what());
    }
}

// Writes the sample as JSON through the field's own reader, so animated values pass the same
// conversion and checks as values read from a file.
void ClipBinding::WriteField(Track& track, const AnimationClip::Curve& curve, float time) {
    nlohmann::json value;
    float sample[4] = {};
    std::string assetPath;
    if (curve.objectValues) {
        assetPath = curve.keys[size_t(curve.StepIndex(time))].assetPath;
        value = {{"asset", assetPath}};
    } else {
        curve.Evaluate(time, sample);
        if (curve.boolValues) {
            value = sample[0] != 0.0f;
        } else if (curve.components == 1) {
            value =
                track.integerField ? nlohmann::json(int(std::lround(sample[0]))) : nlohmann::json(sample[0]);
        } else {
            value = nlohmann::json::array();
            for (int c = 0; c < curve.components; ++c) value.push_back(sample[c]);
        }
    }
    std::vector<std::shared_ptr<Object>> loaded;
    AssetReadContext context(clip_->name, loaded);
    void* self = track.declaring->Self(track.component.get());
    try {
        track.field->read(self, value, context);
    } catch (const reflect::FieldError&) {
        // A whole-number field: the curve is sampled as floats, so round and remember.
        if (curve.components != 1 || curve.boolValues || curve.objectValues || track.integerField) throw;
        // A sample of 2.6 is refused as a float and written as 3; from the next update on the
        // rounded value is sent at once. Halves round away from zero, so 2.5 gives 3 and -2.5
        // gives -3.
        track.integerField = true;
        track.field->read(self, nlohmann::json(int(std::lround(sample[0]))), context);
    }
    // `loaded` is destroyed on return, so the binding takes over ownership. Keying by path keeps
    // repeated writes of one asset from growing the map.
    if (!loaded.empty()) kept_[assetPath] = loaded.back();
}

}  // namespace engine::anim
