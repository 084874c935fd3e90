/*
 * Converts JSON into reflected fields and engine values, and copies fields between instances.
 * ReadFields matches each JSON key to a registered field and calls that field's reader; the codecs
 * below turn single values into maths types, mostly through the two shared number readers in
 * detail. Bad input is raised as a FieldError, to which ReadFields adds the field name on the way
 * out. Enumeration and record lookups go through the TypeRegistry.
 */
#include "engine/reflect/Codec.h"

#include <climits>
#include <cmath>

#include "engine/math/ColorUtility.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine::reflect {

// Walks the JSON rather than the type, so a field with no key keeps its present value. An unknown
// key is reported to the context and skipped, while a bad value throws and leaves the fields read
// before it changed.
void ReadFields(const TypeInfo& type, void* self, Object* asObject, const nlohmann::json& fields,
                ReadContext& context) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const TypeInfo* declaring = &type;
        // FindField also searches the bases and points declaring at the type that owns the field.
        const FieldInfo* field = type.FindField(it.key(), &declaring);
        if (!field) {
            context.UnknownField(type.name, it.key());
            continue;
        }
        void* target = self;
        // A base class may sit at another address inside the object, so a field inherited by an
        // object is read through a pointer to its declaring class.
        if (asObject && declaring != &type) target = declaring->Self(asObject);
        try {
            field->read(target, it.value(), context);
        } catch (const FieldError& e) {
            // Each level that passes through here puts its own name in front, so an error inside a
            // nested record reads from the outside in: field "a": field "b": expected numbers.
            throw FieldError("field \"" + it.key() + "\": " + e.what());
        } catch (const nlohmann::json::exception& e) {
            throw FieldError("field \"" + it.key() + "\": " + e.what());
        }
    }
}

// For a record, this climbs the base chain and passes the same two pointers at every level. For an
// object, it copies only the fields declared by this one type.
void CloneFields(const TypeInfo& type, const void* source, void* destination, CloneContext& context) {
    for (const TypeInfo* at = &type; at; at = at->Base()) {
        for (auto& field : at->fields) field.clone(source, destination, context);
        // Record fields only: objects clone their bases through Self() in the object path.
        if (type.isObject) break;
    }
}

// Gives nullptr both for an unregistered type and for a registered object type, so a non-null
// result is always a record.
const TypeInfo* FindRecordType(std::type_index type) {
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    return info && !info->isObject ? info : nullptr;
}

std::optional<int> EnumValueOf(std::type_index type, const std::string& member) {
    const EnumInfo* info = TypeRegistry::Get().FindEnum(type);
    if (!info) return std::nullopt;
    return info->ValueOf(member);
}

// The range is checked even for an unregistered enumeration, where it is the only test: with
// limits 0 and 255, 300 is refused and 7 accepted. A registered one must also accept the value.
void CheckEnumValue(std::type_index type, long long value, long long lowest, long long highest) {
    const EnumInfo* info = TypeRegistry::Get().FindEnum(type);
    const bool fits = value >= lowest && value <= highest;
    if (fits && (!info || info->Accepts(value))) return;
    std::string what = info ? info->name : "the enumeration";
    throw FieldError(std::to_string(value) + " is not a value of " + what);
}

// Matching is case-sensitive, and out is left untouched when the text is not recognised.
bool ParseBindMode(const std::string& text, BindMode& out) {
    if (text == "void") out = BindMode::Void;
    else if (text == "constant") out = BindMode::Constant;
    else if (text == "dynamic") out = BindMode::Dynamic;
    else return false;
    return true;
}

ArgType GuessArgType(const nlohmann::json& value) {
    if (value.is_boolean()) return ArgType::Bool;
    // Must be tested before is_number, which is true for integers as well. So 3 gives Int and 3.0
    // gives Float, while null and lists fall through to None.
    if (value.is_number_integer()) return ArgType::Int;
    if (value.is_number()) return ArgType::Float;
    if (value.is_string()) return ArgType::String;
    if (value.is_object()) return ArgType::Object;
    return ArgType::None;
}

// Reads one argument as the given type and throws when the JSON does not suit it. objectTypes
// matters only for Object, as the list of classes to try for a reference.
Value ReadBindingArg(const nlohmann::json& value, ArgType type, ReadContext& context,
                     const std::vector<std::type_index>& objectTypes) {
    switch (type) {
        case ArgType::Bool:
            if (!value.is_boolean()) throw FieldError("binding argument: expected a boolean");
            return value.get<bool>();
        case ArgType::Int:
        case ArgType::Enum:
            if (value.is_string() && type == ArgType::Enum) {
                throw FieldError("binding argument: give enumeration members by number");
            }
            if (!value.is_number()) throw FieldError("binding argument: expected a number");
            // Checked as a double before the cast, since converting an out-of-range number to int
            // is undefined. The negated form also refuses NaN. A fraction is cut off rather than
            // refused: 2.9 becomes 2.
            if (!(value.get<double>() >= INT_MIN && value.get<double>() <= INT_MAX))
                throw FieldError("binding argument: " + value.dump() + " is out of range");
            return int(value.get<double>());
        case ArgType::Float:
            if (!value.is_number()) throw FieldError("binding argument: expected a number");
            return value.get<float>();
        case ArgType::String:
            if (!value.is_string()) throw FieldError("binding argument: expected a string");
            return value.get<std::string>();
        case ArgType::Object: {
            if (value.is_object() && (value.contains("ref") || value.contains("asset"))) {
                // Tries the classes in order and returns the first object found; a failed try is
                // not an error, so its message is dropped. If both keys are present, "ref" wins.
                for (std::type_index wanted : objectTypes) {
                    // Object itself puts no limit on the class, so the general read below takes
                    // over and the rest of the list is not tried.
                    if (wanted == typeid(Object)) break;
                    std::string error;
                    Object* found =
                        value.contains("ref")
                            ? context.ResolveRef(value.at("ref").get<std::string>(), wanted, error)
                            : context.ResolveAsset(value.at("asset").get<std::string>(), wanted, error);
                    if (found) return Ref<Object>(found);
                }
            }
            // Not of a parameter class: read as it stands, and the call reports the mismatch.
            Ref<Object> object;
            Codec<Ref<Object>>::Read(value, object, context);
            return object;
        }
        default:
            return Value();
    }
}

namespace detail {
// A list must hold between required and count numbers, in the order of keys. An object may name
// just some of the keys, and required is not applied to it. Whatever is not given keeps the value
// the caller put in out, so callers fill in their defaults first. Numbers before a bad one have
// already been written when it throws.
void ReadFloats(const nlohmann::json& value, float* out, int count, const char* const* keys, int required) {
    if (value.is_array()) {
        if (int(value.size()) < required || int(value.size()) > count) {
            throw FieldError("expected a list of " + std::to_string(required) + " to " + std::to_string(count) +
                             " numbers");
        }
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) throw FieldError("expected numbers");
            out[i] = value[i].get<float>();
        }
    } else if (value.is_object()) {
        for (int i = 0; i < count; ++i) {
            if (value.contains(keys[i])) {
                if (!value[keys[i]].is_number()) throw FieldError(std::string("\"") + keys[i] + "\" is not a number");
                out[i] = value[keys[i]].get<float>();
            }
        }
    } else {
        throw FieldError("expected a list of numbers");
    }
}

// Follows the same list and object rules as ReadFloats, but accepts only whole numbers from low to
// high. Values are gathered in d and copied at the end, so out is unchanged if anything throws.
// count must not exceed 4, the size of d.
void ReadWholeNumbers(const nlohmann::json& value, int* out, int count, const char* const* keys, int required,
                      double low, double high) {
    double d[4] = {};
    for (int i = 0; i < count; ++i) d[i] = out[i];
    auto check = [&](const nlohmann::json& number, double& slot) {
        if (!number.is_number()) throw FieldError("expected numbers");
        const double x = number.get<double>();
        // Range-checked as a double: converting an out-of-range number to int is undefined.
        if (!(x >= low && x <= high) || x != std::floor(x)) {
            throw FieldError(number.dump() + " is not a whole number from " +
                             std::to_string(static_cast<long long>(low)) + " to " +
                             std::to_string(static_cast<long long>(high)));
        }
        slot = x;
    };
    if (value.is_array()) {
        if (int(value.size()) < required || int(value.size()) > count) {
            throw FieldError("expected a list of " + std::to_string(required) + " to " +
                             std::to_string(count) + " numbers");
        }
        for (size_t i = 0; i < value.size(); ++i) check(value[i], d[i]);
    } else if (value.is_object()) {
        for (int i = 0; i < count; ++i)
            if (value.contains(keys[i])) check(value[keys[i]], d[i]);
    } else {
        throw FieldError("expected a list of numbers");
    }
    for (int i = 0; i < count; ++i) out[i] = int(d[i]);
}
}  // namespace detail

void Codec<Quaternion>::Read(const nlohmann::json& value, Quaternion& out, ReadContext&) {
    // Only an object with "w" is read as raw components; any other form is Euler angles. A list
    // therefore needs exactly three numbers, and a list of four is refused.
    if (value.is_object() && value.contains("w")) {
        float f[4] = {0, 0, 0, 1};
        static const char* const keys[] = {"x", "y", "z", "w"};
        detail::ReadFloats(value, f, 4, keys, 4);
        // Normalised so that hand-written components still give a rotation: {"w": 2} is read as
        // (0, 0, 0, 2) and becomes (0, 0, 0, 1).
        out = Quaternion(f[0], f[1], f[2], f[3]).normalized();
        return;
    }
    // Angles missing from an object stay 0, so {"y": 90} turns about y alone.
    float e[3] = {};
    static const char* const keys[] = {"x", "y", "z"};
    detail::ReadFloats(value, e, 3, keys, 3);
    out = Quaternion::Euler(e[0], e[1], e[2]);
}

void Codec<Color>::Read(const nlohmann::json& value, Color& out, ReadContext&) {
    if (value.is_string()) {
        if (!ColorUtility::TryParseHtmlString(value.get<std::string>(), out)) {
            throw FieldError("not a colour: \"" + value.get<std::string>() + "\"");
        }
        return;
    }
    // Red, green and blue start from the present colour but alpha starts from 1. Reading {"r": 1}
    // over (0.2, 0.3, 0.4, 0.5) gives (1, 0.3, 0.4, 1), and a list of three is opaque.
    float f[4] = {out.r, out.g, out.b, 1.0f};
    static const char* const keys[] = {"r", "g", "b", "a"};
    detail::ReadFloats(value, f, 4, keys, 3);
    out = Color(f[0], f[1], f[2], f[3]);
}

void Codec<Color32>::Read(const nlohmann::json& value, Color32& out, ReadContext& context) {
    if (value.is_string()) {
        // Parsed into a temporary, so a string that is not a colour throws before out is changed.
        Color c;
        Codec<Color>::Read(value, c, context);
        out = Color32(c);
        return;
    }
    // Unlike Color, this starts from opaque black and not from the present value: {"g": 10} gives
    // (0, 10, 0, 255). The limits of 0 and 255 keep the casts to uint8_t below from wrapping.
    int c[4] = {0, 0, 0, 255};
    static const char* const keys[] = {"r", "g", "b", "a"};
    detail::ReadWholeNumbers(value, c, 4, keys, 3, 0, 255);
    out = Color32(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), uint8_t(c[3]));
}

void Codec<Vector2Int>::Read(const nlohmann::json& value, Vector2Int& out, ReadContext&) {
    // Starts from zero, so an object that names only "x" sets y to 0 and does not keep the old
    // one.
    int v[2] = {};
    static const char* const keys[] = {"x", "y"};
    detail::ReadWholeNumbers(value, v, 2, keys, 2, INT_MIN, INT_MAX);
    out = Vector2Int(v[0], v[1]);
}

void Codec<Vector3Int>::Read(const nlohmann::json& value, Vector3Int& out, ReadContext&) {
    int v[3] = {};
    static const char* const keys[] = {"x", "y", "z"};
    // Two numbers are enough in a list, and z then stays 0: [4, 5] becomes (4, 5, 0).
    detail::ReadWholeNumbers(value, v, 3, keys, 2, INT_MIN, INT_MAX);
    out = Vector3Int(v[0], v[1], v[2]);
}

void Codec<Bounds>::Read(const nlohmann::json& value, Bounds& out, ReadContext& context) {
    if (!value.is_object()) throw FieldError("expected {\"center\": [...], \"size\": [...]}");
    // Either part may be left out and then keeps Vector3's default. out is assigned only after
    // both have been read, so a bad part leaves it as it was.
    Vector3 center, size;
    if (value.contains("center")) Codec<Vector3>::Read(value["center"], center, context);
    if (value.contains("size")) Codec<Vector3>::Read(value["size"], size, context);
    out = Bounds(center, size);
}

}  // namespace engine::reflect
