/*
 * Pairs a name with a variant; the constructor picked by the argument's type decides which
 * alternative it holds.
 */
#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace sdk::appservices {

// One analytics event parameter: a name with a text, 64-bit integer or double value.
class Parameter {
public:
    using Value = std::variant<std::string, std::int64_t, double>;

    Parameter(std::string name, std::string value) : name_(std::move(name)), value_(std::move(value)) {}
    // `value` must not be null: it is read as a C string.
    Parameter(std::string name, const char* value) : name_(std::move(name)), value_(std::string(value)) {}
    // A bool matches no constructor, so it fails to compile. Unsigned values above the int64
    // maximum wrap: 2^64 - 1 is stored as -1.
    template <class I>
    requires std::integral<I> &&(!std::same_as<I, bool>)Parameter(std::string name, I value)
        : name_(std::move(name)), value_(std::int64_t(value)) {}
    template <class F>
    requires std::floating_point<F> Parameter(std::string name, F value)
        : name_(std::move(name)), value_(double(value)) {}

    const std::string& name() const { return name_; }
    const Value& value() const { return value_; }

private:
    std::string name_;
    Value value_;
};

}  // namespace sdk::appservices
