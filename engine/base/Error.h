#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Every error the engine raises on purpose. Engine entry points (lifecycle, callbacks, routine
// steps) catch it, log its message and go on with the next callback.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// Dereferencing a Ref whose target was destroyed.
class MissingReferenceError : public Error {
public:
    explicit MissingReferenceError(const std::string& message) : Error(message) {}
};

// Dereferencing a Ref that was never assigned.
class NullReferenceError : public Error {
public:
    explicit NullReferenceError(const std::string& message) : Error(message) {}
};

// An index, count or enumeration value outside its range.
class ArgumentOutOfRangeError : public Error {
public:
    explicit ArgumentOutOfRangeError(const std::string& message) : Error(message) {}
};

}  // namespace engine
