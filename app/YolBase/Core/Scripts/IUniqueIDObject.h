#pragma once
#include <string>

namespace YolBase::Core::Scripts {

// An object that scene data names by a string id.
class IUniqueIDObject {
public:
    virtual ~IUniqueIDObject() = default;
    virtual const std::string& UniqueID() const = 0;
};

}  // namespace YolBase::Core::Scripts
