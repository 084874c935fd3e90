#pragma once
// Joins the shared asset catalogue and the per-game fragments into the one catalogue the app
// reads. Order is kept (shared first, then each fragment as given), since a load by name takes
// the first matching location.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace catalogjoin {

// Reads every input and appends its locations in order. False, with one line per fault, when an
// input is unreadable or malformed, or a key of one type is listed twice.
bool Join(const std::vector<std::filesystem::path>& inputs, nlohmann::json& catalogue,
          std::vector<std::string>& errors);

// Writes the text beside `path` and renames it into place, so a failed write leaves the old file.
bool WriteWhole(const std::filesystem::path& path, const std::string& text, std::string& error);

}  // namespace catalogjoin
