#pragma once
// Helpers shared by the animation asset readers (clips and controllers).
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::anim {

// Reads and parses a JSON file; `path` is relative to the data folder. False with `error` set
// (naming the file) when it is missing or not JSON.
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error);

// Keys of a data object outside `allowed`: a reflect::FieldError when scene fields are strict
// (tests), else a warning naming `where`.
void CheckKeys(const nlohmann::json& object, std::initializer_list<const char*> allowed,
               const std::string& where);

// The member `key` of a JSON object as a number, bool or string, with a default when absent;
// a member of the wrong kind throws reflect::FieldError naming `where`.
float NumberOr(const nlohmann::json& object, const char* key, float fallback, const std::string& where);
bool BoolOr(const nlohmann::json& object, const char* key, bool fallback, const std::string& where);
std::string StringOr(const nlohmann::json& object, const char* key, const std::string& fallback,
                     const std::string& where);

}  // namespace engine::anim
