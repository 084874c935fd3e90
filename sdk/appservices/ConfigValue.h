#pragma once
#include <string>

namespace sdk::appservices {

// Where a value came from: the fetched and activated set, the app's defaults, or neither.
enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

// One remote configuration value; every value is text at heart.
class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

    const std::string& StringValue() const { return text_; }
    // 0 / false when the text is not a number or a truth value.
    long long LongValue() const;
    double DoubleValue() const;
    bool BooleanValue() const;
    ValueSource Source() const { return source_; }

private:
    std::string text_;
    ValueSource source_ = ValueSource::StaticValue;
};

}  // namespace sdk::appservices
