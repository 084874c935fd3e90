#pragma once
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Error.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/reflect/Value.h"

namespace engine::reflect {

class TypeInfo;

// A malformed value in a data file; the loader adds the file and object path.
class FieldError : public Error {
public:
    explicit FieldError(const std::string& message) : Error(message) {}
};

// What a codec needs from the loader: references by id inside the file being read, and assets.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // The object with data id `id` ("id" or "id/Type"), as an Object of the wanted C++ type
    // (a component of the object when `wanted` is a component type); nullptr with `error` set.
    virtual Object* ResolveRef(const std::string& reference, std::type_index wanted, std::string& error) = 0;
    // The asset at `path` ("path" or "path#sub-asset") as the wanted type; kept alive by the
    // loaded file. nullptr with `error` set.
    virtual Object* ResolveAsset(const std::string& path, std::type_index wanted, std::string& error) = 0;
    // An unknown field: an error when strict, else a warning.
    virtual void UnknownField(const std::string& typeName, const std::string& field) = 0;
};

// Object identity during Instantiate: originals inside the cloned tree map to their clones.
class CloneContext {
public:
    std::unordered_map<const Object*, Object*> map;
    Object* Remap(Object* original) const {
        auto it = map.find(original);
        return it == map.end() ? original : it->second;
    }
};

// Reads the fields named in `fields` into a registered record or object.
void ReadFields(const TypeInfo& type, void* self, Object* asObject, const nlohmann::json& fields,
                ReadContext& context);
void CloneFields(const TypeInfo& type, const void* source, void* destination, CloneContext& context);
const TypeInfo* FindRecordType(std::type_index type);
std::optional<int> EnumValueOf(std::type_index type, const std::string& member);
// Throws FieldError unless `value` is one the registered enumeration `type` may hold
// (enumerations without registered members take any number of their underlying type).
void CheckEnumValue(std::type_index type, long long value, long long lowest, long long highest);
bool ParseBindMode(const std::string& text, BindMode& out);
// An object argument is read as the first of `objectTypes` (the operation's parameter classes)
// it can be, so a picture passed to a sprite parameter loads as a sprite; else as it stands.
Value ReadBindingArg(const nlohmann::json& value, ArgType type, ReadContext& context,
                     const std::vector<std::type_index>& objectTypes = {});
ArgType GuessArgType(const nlohmann::json& value);
// True when `target` has a one-argument operation of that name (or its type is unknown).
bool TakesArgument(Object* target, const std::string& method);
// The classes the object parameters of `method` on `target` point at, nearest overload first.
std::vector<std::type_index> ObjectParameterTypes(const Object* target, const std::string& method);

template <class T, class Enable = void>
struct Codec {
    static void Read(const nlohmann::json& value, T& out, ReadContext& context) {
        const TypeInfo* record = FindRecordType(typeid(T));
        if (!record) throw FieldError(std::string("no data format for type ") + typeid(T).name());
        if (!value.is_object()) throw FieldError("expected an object");
        ReadFields(*record, &out, nullptr, value, context);
    }
    static void Clone(const T& source, T& destination, CloneContext& context) {
        if (const TypeInfo* record = FindRecordType(typeid(T))) {
            CloneFields(*record, &source, &destination, context);
        } else if constexpr (std::is_copy_assignable_v<T>) {
            destination = source;
        }
    }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
    static void Read(const nlohmann::json& value, T& out, ReadContext&) {
        if constexpr (std::is_same_v<T, bool>) {
            if (value.is_boolean()) out = value.get<bool>();
            else if (value.is_number_integer()) out = value.get<int>() != 0;
            else throw FieldError("expected a boolean");
        } else {
            if (!value.is_number()) throw FieldError("expected a number");
            if constexpr (std::is_integral_v<T>) {
                if (!value.is_number_integer()) throw FieldError("expected a whole number");
                const bool fits =
                    value.is_number_unsigned()
                        ? value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<T>::max())
                        : std::in_range<T>(value.get<std::int64_t>());
                if (!fits) throw FieldError(value.dump() + " is out of range");
            }
            out = value.get<T>();
        }
    }
    static void Clone(const T& source, T& destination, CloneContext&) { destination = source; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const nlohmann::json& value, T& out, ReadContext&) {
        if (value.is_number_integer()) {
            using Underlying = std::underlying_type_t<T>;
            const long long number = value.get<long long>();
            CheckEnumValue(typeid(T), number, (long long)std::numeric_limits<Underlying>::min(),
                           (long long)std::numeric_limits<Underlying>::max());
            out = static_cast<T>(static_cast<Underlying>(number));
        } else if (value.is_string()) {
            auto member = EnumValueOf(typeid(T), value.get<std::string>());
            if (!member) throw FieldError("unknown enumeration member \"" + value.get<std::string>() + "\"");
            out = static_cast<T>(*member);
        } else {
            throw FieldError("expected an enumeration member name or number");
        }
    }
    static void Clone(const T& source, T& destination, CloneContext&) { destination = source; }
};

template <>
struct Codec<std::string> {
    static void Read(const nlohmann::json& value, std::string& out, ReadContext&) {
        if (!value.is_string()) throw FieldError("expected a string");
        out = value.get<std::string>();
    }
    static void Clone(const std::string& source, std::string& destination, CloneContext&) { destination = source; }
};

template <class T>
struct Codec<Ref<T>> {
    static void Read(const nlohmann::json& value, Ref<T>& out, ReadContext& context) {
        if (value.is_null()) {
            out.Reset();
            return;
        }
        if (!value.is_object()) throw FieldError("expected {\"ref\": ...} or {\"asset\": ...}");
        std::string error;
        Object* found = nullptr;
        if (value.contains("ref")) {
            found = context.ResolveRef(value.at("ref").get<std::string>(), typeid(T), error);
        } else if (value.contains("asset")) {
            found = context.ResolveAsset(value.at("asset").get<std::string>(), typeid(T), error);
        } else {
            throw FieldError("expected {\"ref\": ...} or {\"asset\": ...}");
        }
        if (!found) throw FieldError(error);
        T* typed = dynamic_cast<T*>(found);
        if (!typed) throw FieldError(std::string("reference is not a ") + typeid(T).name());
        out = Ref<T>(typed);
    }
    static void Clone(const Ref<T>& source, Ref<T>& destination, CloneContext& context) {
        T* original = source.get();
        if (!original) {
            destination = source;
            return;
        }
        destination = Ref<T>(dynamic_cast<T*>(context.Remap(original)));
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static void Read(const nlohmann::json& value, std::vector<T>& out, ReadContext& context) {
        if (!value.is_array()) throw FieldError("expected a list");
        std::vector<T> items(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            try {
                Codec<T>::Read(value[i], items[i], context);
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        out = std::move(items);
    }
    static void Clone(const std::vector<T>& source, std::vector<T>& destination, CloneContext& context) {
        destination.resize(source.size());
        for (size_t i = 0; i < source.size(); ++i) Codec<T>::Clone(source[i], destination[i], context);
    }
};

template <class T>
struct Codec<std::map<std::string, T>> {
    static void Read(const nlohmann::json& value, std::map<std::string, T>& out, ReadContext& context) {
        if (!value.is_object()) throw FieldError("expected an object");
        std::map<std::string, T> items;
        for (auto it = value.begin(); it != value.end(); ++it) Codec<T>::Read(it.value(), items[it.key()], context);
        out = std::move(items);
    }
    static void Clone(const std::map<std::string, T>& source, std::map<std::string, T>& destination,
                      CloneContext& context) {
        destination.clear();
        for (auto& [key, item] : source) Codec<T>::Clone(item, destination[key], context);
    }
};

// Events in data: [{"target": {"ref": "id/Type"}, "method": "Name", "arg": value,
// "mode": "void|constant|dynamic", "argType": "bool|int|float|string|enum|object"}].
template <class... Args>
struct Codec<Event<Args...>> {
    static void Read(const nlohmann::json& value, Event<Args...>& out, ReadContext& context) {
        if (!value.is_array()) throw FieldError("expected a list of bindings");
        out.bindings().clear();
        for (size_t i = 0; i < value.size(); ++i) {
            const auto& item = value[i];
            if (!item.is_object() || !item.contains("target") || !item.contains("method")) {
                throw FieldError("[" + std::to_string(i) + "]: a binding needs \"target\" and \"method\"");
            }
            SceneBinding binding;
            Codec<Ref<Object>>::Read(item.at("target"), binding.target, context);
            binding.method = item.at("method").get<std::string>();
            if (item.contains("argType") && !ParseArgType(item.at("argType").get<std::string>(), binding.argType)) {
                throw FieldError("[" + std::to_string(i) + "]: unknown argType");
            }
            if (item.contains("mode")) {
                if (!ParseBindMode(item.at("mode").get<std::string>(), binding.mode)) {
                    throw FieldError("[" + std::to_string(i) + "]: unknown mode");
                }
            } else if (item.contains("arg")) {
                binding.mode = BindMode::Constant;
            } else {
                // A one-argument event passes its argument on, unless the operation takes none.
                binding.mode = sizeof...(Args) == 1 && TakesArgument(binding.target.get(), binding.method)
                                   ? BindMode::Dynamic
                                   : BindMode::Void;
            }
            if (binding.mode == BindMode::Constant) {
                if (!item.contains("arg")) throw FieldError("[" + std::to_string(i) + "]: constant binding without arg");
                if (binding.argType == ArgType::None) binding.argType = GuessArgType(item.at("arg"));
                binding.arg = ReadBindingArg(item.at("arg"), binding.argType, context,
                                             ObjectParameterTypes(binding.target.get(), binding.method));
            }
            out.AddBinding(std::move(binding));
        }
    }
    static void Clone(const Event<Args...>& source, Event<Args...>& destination, CloneContext& context) {
        destination = Event<Args...>();
        for (const auto& binding : source.bindings()) {
            SceneBinding copy = binding;
            if (Object* target = binding.target.get()) copy.target = Ref<Object>(context.Remap(target));
            if (auto* object = std::get_if<Ref<Object>>(&copy.arg)) {
                if (Object* argObject = object->get()) *object = Ref<Object>(context.Remap(argObject));
            }
            destination.AddBinding(std::move(copy));
        }
    }
};

}  // namespace engine::reflect

#include "engine/reflect/MathCodecs.h"
