/*
 * Merges the "locations" lists of several JSON files into one document and provides the file write
 * that stores such a result. Join reads each input in turn, checks every entry and copies the good
 * ones, collecting faults instead of stopping at the first. After a failure the catalogue
 * therefore holds only part of the entries, and the caller should write it out only when Join
 * returns true.
 */
#include "tools/catalogjoin/CatalogJoin.h"

#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

namespace catalogjoin {

namespace {

bool ReadJson(const std::filesystem::path& path, nlohmann::json& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a syntax error yields a discarded value, which the next check
    // turns into a message.
    out = nlohmann::json::parse(text.str(), nullptr, false);
    if (out.is_discarded()) {
        error = path.string() + ": not valid JSON";
        return false;
    }
    return true;
}

// The order of the tests matters: indexing a const object by an absent key is not allowed, and get
// would throw on a non-string.
bool IsText(const nlohmann::json& location, const char* field) {
    return location.contains(field) && location[field].is_string() &&
           !location[field].get<std::string>().empty();
}

}  // namespace

bool Join(const std::vector<std::filesystem::path>& inputs, nlohmann::json& catalogue,
          std::vector<std::string>& errors) {
    catalogue = {{"locations", nlohmann::json::array()}};
    std::map<std::pair<std::string, std::string>, std::string> listedIn;  // (type, key) -> file
    // The caller's list may already hold messages, so success is judged by growth, not by
    // emptiness.
    const std::size_t faultsBefore = errors.size();
    for (const std::filesystem::path& input : inputs) {
        nlohmann::json part;
        std::string error;
        if (!ReadJson(input, part, error)) {
            errors.push_back(error);
            continue;
        }
        if (!part.is_object() || !part.contains("locations") || !part["locations"].is_array()) {
            errors.push_back(input.string() + ": has no \"locations\" list");
            continue;
        }
        std::size_t index = 0;
        for (const nlohmann::json& location : part["locations"]) {
            const std::string where = input.string() + ": location " + std::to_string(index++);
            if (!location.is_object() || !IsText(location, "key") || !IsText(location, "type") ||
                !IsText(location, "file")) {
                errors.push_back(where + " needs a \"key\", a \"type\" and a \"file\"");
                continue;
            }
            const auto id =
                std::make_pair(location["type"].get<std::string>(), location["key"].get<std::string>());
            // When the pair is already present, emplace changes nothing and returns the first
            // entry, so the message can name the file that listed it first.
            const auto [it, added] = listedIn.emplace(id, input.string());
            if (!added) {
                errors.push_back(where + ": key \"" + id.second + "\" of type " + id.first +
                                 " is already listed in " + it->second);
                continue;
            }
            catalogue["locations"].push_back(location);
        }
    }
    return errors.size() == faultsBefore;
}

bool WriteWhole(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::error_code ec;
    // A failure here is not reported at once; without the directory, opening the temporary file
    // fails below.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Buffered bytes must go out before the test, or a full disk could go unnoticed until
        // after it. The enclosing block then closes the file before the rename.
        out.flush();
        if (!out) {
            error = temporary.string() + ": cannot be written";
            out.close();
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = path.string() + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace catalogjoin
