#pragma once
#include <string>
#include <variant>

namespace engine::tween {

// The id a tween is given with SetId, to find it later by PlayById, Kill(id) and the other
// controls: a number or a text. The number 5 and the text "5" are different ids.
class TweenId {
public:
    TweenId() = default;
    TweenId(int number) : value_(number) {}
    TweenId(std::string text) : value_(std::move(text)) {}
    TweenId(const char* text) : value_(std::string(text ? text : "")) {}

    // True for a default-constructed id (a tween without an id).
    bool empty() const { return std::holds_alternative<std::monostate>(value_); }
    // "" when empty, the number or the text otherwise (for log lines).
    std::string ToString() const;

    friend bool operator==(const TweenId& a, const TweenId& b) { return a.value_ == b.value_; }

private:
    std::variant<std::monostate, int, std::string> value_;
};

}  // namespace engine::tween
