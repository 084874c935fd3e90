#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationBindings.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/core/Object.h"

namespace engine::reflect {
class TypeInfo;
struct FieldInfo;
}  // namespace engine::reflect

namespace engine {

// An animation asset: keyframed curves on the objects below an animator, and clip events.
// Loaded from ".anim" JSON files (see FromJson) and shared by every animator that plays it, so
// changing its events at run time reaches all of them. Times are seconds from the clip start.
class AnimationClip : public Object {
public:
    enum class Interpolation { Linear, Constant };
    // What a curve writes: transform vectors (local space), the object's active flag, a value
    // through an AnimationBindings setter, or a registered component field.
    enum class Target { LocalPosition, LocalEulerAngles, LocalScale, Active, Setter, Field };

    struct Keyframe {
        float time = 0.0f;  // seconds
        float value[4] = {};
        // Slopes in value units per second; a segment with both sides given is a cubic
        // Hermite, an infinite slope holds the earlier key, otherwise it is linear.
        float inTangent[4] = {};
        float outTangent[4] = {};
        bool hasInTangent = false;
        bool hasOutTangent = false;
        std::string assetPath;  // object values: the asset the key names
        Ref<Object> object;     // object values of setter curves, loaded with the clip
    };

    struct Curve {
        std::string path;      // "Child/Grandchild" below the animator's object; "" is the object itself
        std::string property;  // as written in the clip
        Target target = Target::LocalPosition;
        int axis = -1;       // transform curves: 0..2 for x, y, z; -1 for the whole vector
        int components = 1;  // floats per key value (0 for object values)
        bool objectValues = false;
        bool boolValues = false;
        Interpolation interpolation = Interpolation::Linear;
        const AnimationBindings::Setter* setter = nullptr;  // Target::Setter
        const reflect::TypeInfo* componentType = nullptr;   // Target::Field
        std::string fieldName;                              // Target::Field
        std::vector<Keyframe> keys;                         // sorted by time

        // The value at `time` seconds, `components` floats into `out` (room for 4).
        void Evaluate(float time, float* out) const;
        // The key in effect at `time` for stepped values: the last at or before it (else the first).
        int StepIndex(float time) const;
    };

    AnimationClip() = default;

    // Seconds; 0 for a clip that only sets a pose.
    float length() const { return length_; }
    bool isLooping() const { return loop_; }
    float frameRate() const { return frameRate_; }
    const std::vector<Curve>& curves() const { return curves_; }

    // Clip events in time order (equal times keep the order they were added in).
    const std::vector<AnimationEvent>& events() const { return events_; }
    // Replaces every event (an empty list clears them).
    void SetEvents(std::vector<AnimationEvent> events);
    void AddEvent(const AnimationEvent& event);
    void ClearEvents() { events_.clear(); }

    // Reads a clip document:
    //   {"length": 1, "loop": false, "frameRate": 60,
    //    "curves": [{"path": "Lid", "property": "localPosition.y", "interpolation": "linear",
    //                "keys": [[0, 0], {"time": 0.5, "value": 2, "inTangent": 0, "outTangent": 0}]}],
    //    "events": [{"time": 0.5, "functionName": "OnOpened", "intParameter": 1}]}
    // Properties: localPosition, localEulerAngles, localScale (whole, or ".x" ".y" ".z"), active,
    // a key registered with AnimationBindings, or "<ComponentType>.<field>" for a registered
    // field (numbers, bools, colours as "#RRGGBBAA", vectors as lists, assets as {"asset": p}).
    // "length" defaults to the last key's time. A curve on an unknown property is skipped with
    // a warning; anything malformed fails the whole clip: nullptr with `error` set.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& document, const std::string& name,
                                                   std::string& error);
    // Loads a ".anim" file (relative to the data folder); the clip is named after the file stem.
    static std::shared_ptr<AnimationClip> LoadFile(const std::string& path, std::string& error);

    // Assets the keys refer to, kept alive with the clip.
    std::vector<std::shared_ptr<Object>> dependencies;

private:
    float length_ = 0.0f;
    float frameRate_ = 60.0f;
    bool loop_ = false;
    std::vector<Curve> curves_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
