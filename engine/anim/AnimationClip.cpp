/*
 * Turns clip JSON into sorted keyframe curves and events, and samples those curves at a given
 * time. LoadFile parses the file and hands the document to FromJson, which resolves each curve's
 * property to a target first, because that decides how ReadKey reads the values. Keys are sorted
 * after reading, and Evaluate and StepIndex depend on that order for their binary searches. Errors
 * inside the readers travel as exceptions up to FromJson, which turns them into a null clip and a
 * message saying where the fault lies. A static initialiser at the end makes the clip loader known
 * to AssetLoaders.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimJson.h"
#include "engine/anim/AssetReadContext.h"
#include "engine/base/Log.h"
#include "engine/data/AssetLoaders.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

using nlohmann::json;
using reflect::FieldError;

// --- sampling --------------------------------------------------------------------------------

void AnimationClip::Curve::Evaluate(float time, float* out) const {
    // All four floats are cleared first, so components the curve lacks, and a curve without keys,
    // read as 0.
    for (int c = 0; c < 4; ++c) out[c] = 0.0f;
    if (keys.empty()) return;
    // Object curves have 0 components; they still copy one float, which stays 0 because their keys
    // only fill in the asset.
    const int n = std::max(components, 1);
    auto copy = [&](const Keyframe& key) {
        for (int c = 0; c < n; ++c) out[c] = key.value[c];
    };
    // Times outside the keys hold the nearest end key; nothing is extrapolated. These two returns
    // also guarantee that the search below finds a key with another one before it.
    if (time <= keys.front().time || keys.size() == 1) return copy(keys.front());
    if (time >= keys.back().time) return copy(keys.back());
    // Finds the first key strictly later than `time`, so a time exactly on a key starts the
    // segment that begins there. With keys (0, 0), (1, 0), (1, 5), (2, 5), time 0.99 gives 0 and
    // time 1 gives 5: two keys at one time make a jump.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    // Flags and assets have no in-between values, so they step even when the clip asks for linear
    // interpolation.
    if (interpolation == Interpolation::Constant || boolValues || objectValues) return copy(k0);
    const float span = k1.time - k0.time;
    if (span <= 0.0f) return copy(k1);
    const float s = (time - k0.time) / span;
    // The curve is cubic only when the earlier key has an out tangent and the later key an in
    // tangent; one side alone falls back to linear.
    const bool hermite = k0.hasOutTangent && k1.hasInTangent;
    const float s2 = s * s, s3 = s2 * s;
    for (int c = 0; c < n; ++c) {
        const float v0 = k0.value[c], v1 = k1.value[c];
        if (!hermite) {
            // From 0 at 0 s to 10 at 2 s, time 0.5 gives s = 0.25 and the value 2.5. With both
            // tangents 0 the cubic below gives 1.5625 instead.
            out[c] = v0 + (v1 - v0) * s;
            continue;
        }
        const float m0 = k0.outTangent[c], m1 = k1.inTangent[c];
        // An infinite slope would turn the polynomial into infinity or NaN, so the earlier value
        // is held. The test is per component, and the others keep their cubic.
        if (std::isinf(m0) || std::isinf(m1)) {
            out[c] = v0;
            continue;
        }
        // Slopes are per second while s runs from 0 to 1 over the segment, so each tangent is
        // multiplied by span.
        out[c] = (2 * s3 - 3 * s2 + 1) * v0 + (s3 - 2 * s2 + s) * span * m0 + (-2 * s3 + 3 * s2) * v1 +
                 (s3 - s2) * span * m1;
    }
}

// Returns -1 only for a curve without keys, so callers must check before indexing. With keys at 0,
// 1 and 2, time 1.5 gives index 1, and a time before the first key gives 0.
int AnimationClip::Curve::StepIndex(float time) const {
    if (keys.empty()) return -1;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& key) { return t < key.time; });
    return next == keys.begin() ? 0 : int(next - keys.begin()) - 1;
}

// --- events ------------------------------------------------------------------------------------

void AnimationClip::SetEvents(std::vector<AnimationEvent> events) {
    // Accepts events in any order. The sort is stable, so events at the same time keep the order
    // of the list passed in.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    events_ = std::move(events);
}

// Inserts after existing events with the same time, which keeps the list sorted without sorting it
// again. It relies on events_ being sorted already, as SetEvents leaves it.
void AnimationClip::AddEvent(const AnimationEvent& event) {
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, event);
}

// --- reading -----------------------------------------------------------------------------------

namespace {

// What a property name resolves to, gathered before any key is read. ReadKey uses it to interpret
// the values, and FromJson copies it into the curve.
struct PropertyInfo {
    AnimationClip::Target target;
    int axis = -1;
    int components = 1;
    bool boolValues = false;
    bool objectValues = false;
    const AnimationBindings::Setter* setter = nullptr;
    const reflect::TypeInfo* componentType = nullptr;
    std::string fieldName;
};

// Matches a transform vector by prefix, then requires the rest to be empty or a single axis.
// "localPosition.y" leaves ".y" and gives axis 1 with one component, while "localScale.w" returns
// false and goes on to the other lookups.
bool TransformProperty(const std::string& property, PropertyInfo& info) {
    static const std::pair<const char*, AnimationClip::Target> names[] = {
        {"localPosition", AnimationClip::Target::LocalPosition},
        {"localEulerAngles", AnimationClip::Target::LocalEulerAngles},
        {"localScale", AnimationClip::Target::LocalScale}};
    for (auto& [name, target] : names) {
        std::string base = name;
        if (property.compare(0, base.size(), base) != 0) continue;
        std::string rest = property.substr(base.size());
        info.target = target;
        if (rest.empty()) {
            info.components = 3;
            return true;
        }
        if (rest == ".x" || rest == ".y" || rest == ".z") {
            info.axis = rest[1] - 'x';
            info.components = 1;
            return true;
        }
    }
    return false;
}

// The value kind of a registered field, guessed from its first key.
void GuessFieldKind(const json& sample, PropertyInfo& info) {
    // A plain number matches no branch and keeps the default of one component.
    if (sample.is_boolean()) {
        info.boolValues = true;
    } else if (sample.is_string()) {
        info.components = 4;  // a colour
    } else if (sample.is_array()) {
        info.components = int(sample.size());
    } else if (sample.is_object()) {
        if (sample.contains("asset")) {
            info.objectValues = true;
            info.components = 0;
        } else {
            info.components = sample.contains("a") || sample.contains("w") ? 4 : sample.contains("z") ? 3 : 2;
        }
    }
    // Keyframe stores four floats per value and per tangent, so a longer list would be written
    // past the end of those arrays.
    if (info.components > 4) throw FieldError("a value has more than 4 numbers");
}

// Resolves `property`; false (after a warning) when nothing knows it.
bool ResolveProperty(const std::string& property, const json& firstValue, const std::string& where,
                     PropertyInfo& info) {
    // The order sets precedence: transform names and "active" win over a registered setter, and a
    // setter wins over a reflected field with the same name.
    if (TransformProperty(property, info)) return true;
    if (property == "active") {
        info.target = AnimationClip::Target::Active;
        info.boolValues = true;
        return true;
    }
    // The curve keeps this pointer. It points into a std::map whose entries stay in place as
    // others are added, and registering the key again replaces the setter behind the same pointer.
    if (const AnimationBindings::Setter* setter = AnimationBindings::Find(property)) {
        info.target = AnimationClip::Target::Setter;
        info.setter = setter;
        info.components = setter->components;
        info.boolValues = setter->kind == AnimationBindings::Kind::Bool;
        info.objectValues = setter->kind == AnimationBindings::Kind::Object;
        return true;
    }
    // Splits at the last dot, so a type name may itself contain dots: "a.B.speed" looks up type
    // "a.B" and field "speed".
    size_t dot = property.rfind('.');
    if (dot != std::string::npos) {
        const reflect::TypeInfo* type = reflect::TypeRegistry::Get().Find(property.substr(0, dot));
        std::string field = property.substr(dot + 1);
        if (type && type->isComponent && type->FindField(field)) {
            info.target = AnimationClip::Target::Field;
            info.componentType = type;
            info.fieldName = field;
            GuessFieldKind(firstValue, info);
            return true;
        }
    }
    Log::Warning(where + ": unknown animated property \"" + property + "\"; the curve is skipped.");
    return false;
}

// Writes one key value as floats. `out` needs room for four whatever `count` says, because the
// colour and object forms always write four.
void ReadFloats(const json& value, float* out, int count, bool colour, reflect::ReadContext& context) {
    if (count == 1) {
        if (value.is_boolean())
            out[0] = value.get<bool>() ? 1.0f : 0.0f;
        else if (value.is_number())
            out[0] = value.get<float>();
        else
            throw FieldError("expected a number");
        return;
    }
    // `colour` sends list and object forms through the colour codec as well; without it only a
    // string is read as a colour.
    if (colour || value.is_string()) {
        Color c;
        reflect::Codec<Color>::Read(value, c, context);
        out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
        return;
    }
    if (value.is_object()) {
        Vector4 v;
        reflect::Codec<Vector4>::Read(value, v, context);
        out[0] = v.x, out[1] = v.y, out[2] = v.z, out[3] = v.w;
        return;
    }
    // The count comes from the setter, the transform or the field's first key, so a later key with
    // a list of another length fails here.
    if (!value.is_array() || int(value.size()) != count) {
        throw FieldError("expected a list of " + std::to_string(count) + " numbers");
    }
    for (int c = 0; c < count; ++c) {
        if (!value[size_t(c)].is_number()) throw FieldError("expected numbers");
        out[c] = value[size_t(c)].get<float>();
    }
}

void ReadTangent(const json& value, float* out, int count) {
    if (value.is_number()) {
        // A single number is used as the slope of each component.
        for (int c = 0; c < count; ++c) out[c] = value.get<float>();
    } else if (value.is_string() && (value == "inf" || value == "infinity")) {
        // JSON has no literal for infinity, so a stepped tangent is written as a string. Evaluate
        // then holds the earlier key over that segment.
        for (int c = 0; c < count; ++c) out[c] = INFINITY;
    } else if (value.is_array() && int(value.size()) == count) {
        for (int c = 0; c < count; ++c) {
            if (!value[size_t(c)].is_number()) throw FieldError("a tangent must be numbers");
            out[c] = value[size_t(c)].get<float>();
        }
    } else {
        throw FieldError("a tangent must be a number or a list of " + std::to_string(count));
    }
}

// Reads either key form, [time, value] or an object; only the object form can carry tangents.
// Throws FieldError on bad input, and may add a loaded asset to the clip's dependencies.
AnimationClip::Keyframe ReadKey(const json& item, const PropertyInfo& info, const std::string& where,
                                AnimationClip& clip, reflect::ReadContext& context) {
    AnimationClip::Keyframe key;
    const json* value = nullptr;
    if (item.is_array()) {
        if (item.size() != 2 || !item[0].is_number()) throw FieldError("a key is [time, value]");
        key.time = item[0].get<float>();
        value = &item[1];
    } else if (item.is_object()) {
        anim::CheckKeys(item, {"time", "value", "inTangent", "outTangent"}, where);
        if (!item.contains("time") || !item["time"].is_number() || !item.contains("value")) {
            throw FieldError("a key needs a numeric \"time\" and a \"value\"");
        }
        key.time = item["time"].get<float>();
        value = &item["value"];
        if (item.contains("inTangent")) {
            ReadTangent(item["inTangent"], key.inTangent, info.components);
            key.hasInTangent = true;
        }
        if (item.contains("outTangent")) {
            ReadTangent(item["outTangent"], key.outTangent, info.components);
            key.hasOutTangent = true;
        }
    } else {
        throw FieldError("a key is [time, value] or {\"time\", \"value\"}");
    }
    // The finite test also refuses a time that became infinite when converted to float. NaN must
    // not get through either, since it would break the ordering that the sort and the searches
    // need.
    if (!std::isfinite(key.time) || key.time < 0.0f) throw FieldError("key times must be 0 or more");
    if (info.objectValues) {
        if (!value->is_object() || !value->contains("asset") || !(*value)["asset"].is_string()) {
            throw FieldError("expected {\"asset\": path}");
        }
        key.assetPath = (*value)["asset"].get<std::string>();
        // Only setter curves load the asset here, because the setter names the asset type. A field
        // curve keeps just the path.
        if (info.setter) {
            std::string error;
            std::shared_ptr<Object> asset =
                data::AssetLoaders::Load(key.assetPath, info.setter->objectType, error);
            if (!asset) throw FieldError(error);
            // The raw pointer is taken before the move, which empties `asset`. The clip's
            // dependencies then share ownership for as long as the clip lives.
            key.object = Ref<Object>(asset.get());
            clip.dependencies.push_back(std::move(asset));
        }
    } else if (info.boolValues) {
        // Integers are accepted as flags and stored as exactly 0 or 1, so 2 becomes 1; a fraction
        // such as 0.5 is refused.
        if (value->is_boolean())
            key.value[0] = value->get<bool>() ? 1.0f : 0.0f;
        else if (value->is_number_integer())
            key.value[0] = value->get<int>() != 0 ? 1.0f : 0.0f;
        else
            throw FieldError("expected true or false");
    } else {
        const bool colour = info.setter && info.setter->kind == AnimationBindings::Kind::Color;
        ReadFloats(*value, key.value, info.components, colour, context);
    }
    return key;
}

}  // namespace

// Builds the clip step by step and returns it only when the whole document was read; on failure
// the partial clip is dropped. `where` follows the part being read, so a message can look like
// "door: curves[2]: keys[0]: expected true or false".
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const json& document, const std::string& name,
                                                       std::string& error) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    anim::AssetReadContext context(name, clip->dependencies);
    std::string where = name;
    try {
        // Must come before CheckKeys, which asks each element for its key; the JSON library throws
        // a less helpful error for that on a list.
        if (!document.is_object()) throw FieldError("a clip is a JSON object");
        anim::CheckKeys(document, {"name", "length", "loop", "frameRate", "curves", "events"}, name);
        clip->name = anim::StringOr(document, "name", name, name);
        clip->loop_ = anim::BoolOr(document, "loop", false, name);
        clip->frameRate_ = anim::NumberOr(document, "frameRate", 60.0f, name);
        float lastKey = 0.0f;
        if (document.contains("curves")) {
            const json& curves = document["curves"];
            if (!curves.is_array()) throw FieldError("\"curves\" must be a list");
            for (size_t i = 0; i < curves.size(); ++i) {
                const json& item = curves[i];
                where = name + ": curves[" + std::to_string(i) + "]";
                if (!item.is_object()) throw FieldError("a curve is an object");
                anim::CheckKeys(item, {"path", "property", "keys", "interpolation"}, where);
                Curve curve;
                curve.path = anim::StringOr(item, "path", "", where);
                curve.property = anim::StringOr(item, "property", "", where);
                if (curve.property.empty()) throw FieldError("a curve needs a \"property\"");
                // Refusing an empty list here is what allows keys[0] and curve.keys.back() to be
                // used below without further checks.
                if (!item.contains("keys") || !item["keys"].is_array() || item["keys"].empty()) {
                    throw FieldError("a curve needs a non-empty list of \"keys\"");
                }
                const json& keys = item["keys"];
                // Peeks at the first value so that a field's kind can be guessed before keys are
                // read. A malformed first key yields the key itself, and ReadKey rejects it later
                // if the property resolves.
                const json& firstValue = keys[0].is_array() && keys[0].size() == 2          ? keys[0][1]
                                         : keys[0].is_object() && keys[0].contains("value") ? keys[0]["value"]
                                                                                            : keys[0];
                PropertyInfo info;
                // A skipped curve is dropped before its keys are read, so they are not validated
                // and do not count towards the default length.
                if (!ResolveProperty(curve.property, firstValue, where, info)) continue;
                std::string interpolation = anim::StringOr(item, "interpolation", "linear", where);
                if (interpolation == "constant")
                    curve.interpolation = Interpolation::Constant;
                else if (interpolation != "linear")
                    throw FieldError("interpolation is \"linear\" or \"constant\"");
                curve.target = info.target;
                curve.axis = info.axis;
                curve.components = info.components;
                curve.boolValues = info.boolValues;
                curve.objectValues = info.objectValues;
                curve.setter = info.setter;
                curve.componentType = info.componentType;
                curve.fieldName = info.fieldName;
                for (size_t k = 0; k < keys.size(); ++k) {
                    try {
                        curve.keys.push_back(ReadKey(keys[k], info, where, *clip, context));
                    } catch (const FieldError& e) {
                        // Adds the key's index to the message; the outer handler puts the clip and
                        // curve in front.
                        throw FieldError("keys[" + std::to_string(k) + "]: " + e.what());
                    }
                }
                // Keys may be listed in any order in the file. A stable sort keeps keys with equal
                // times in file order, which decides the value on each side of a jump.
                std::stable_sort(curve.keys.begin(), curve.keys.end(),
                                 [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
                lastKey = std::max(lastKey, curve.keys.back().time);
                clip->curves_.push_back(std::move(curve));
            }
        }
        where = name;
        // Without "length" the clip ends at the latest key of all kept curves: curves ending at
        // 0.8 and 1.5 give 1.5, and a clip without curves gives 0. A given length is not compared
        // with the keys.
        clip->length_ = anim::NumberOr(document, "length", lastKey, name);
        if (!std::isfinite(clip->length_) || clip->length_ < 0.0f)
            throw FieldError("\"length\" must be 0 or more");
        if (document.contains("events")) {
            std::vector<AnimationEvent> events;
            where = name + ": events";
            reflect::Codec<std::vector<AnimationEvent>>::Read(document["events"], events, context);
            for (auto& event : events) {
                // An event without a function name fails the whole clip, not just that event.
                if (event.functionName.empty()) throw FieldError("a clip event needs a \"functionName\"");
            }
            clip->SetEvents(std::move(events));
        }
    } catch (const FieldError& e) {
        error = where + ": " + e.what();
        return nullptr;
    } catch (const std::exception& e) {
        // Other exceptions, such as type errors from the JSON library, also end as a failed load
        // instead of leaving this function.
        error = where + ": " + e.what();
        return nullptr;
    }
    return clip;
}

// For "anims/door.anim" the name passed on is "door", which a "name" in the document overrides.
std::shared_ptr<AnimationClip> AnimationClip::LoadFile(const std::string& path, std::string& error) {
    json document;
    if (!anim::ReadJsonFile(path, document, error)) return nullptr;
    std::shared_ptr<AnimationClip> clip =
        FromJson(document, std::filesystem::path(path).stem().string(), error);
    // ReadJsonFile already puts the path in its messages, so it is added only to errors from
    // FromJson.
    if (!clip) error = path + ": " + error;
    return clip;
}

namespace {
// Initialising this constant runs the registration as a side effect; its value carries no
// information. One loader serves both lookups, by asset type and by the ".anim" extension, and it
// ignores its second argument.
const bool loaderRegistered = [] {
    auto loader = [](const std::string& path, const std::string&,
                     std::string& error) -> std::shared_ptr<Object> {
        return AnimationClip::LoadFile(path, error);
    };
    data::AssetLoaders::Register(typeid(AnimationClip), loader);
    data::AssetLoaders::RegisterExtension(".anim", loader);
    return true;
}();
}  // namespace

}  // namespace engine
