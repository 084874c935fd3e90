/*
 * Keeps the app's files under two roots, a writable external one and a read-only internal one, and
 * reads, writes, finds and deletes by paths relative to them. The public calls that take a path
 * run it through the same check before touching a file, and a refused path is logged and ends the
 * call with false, nullopt or the default data. Writing first makes the parent folders through
 * TouchPath. Both root strings are built on first use and cached until Reset.
 */
#include "app/extensions/StorageManager.h"

#include <optional>
#include <string_view>

#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

namespace Library::Extensions {
namespace {

// An unset value means the root has not been built yet, which is how the two Location methods know
// to ask the application for its path.
struct Roots {
    std::optional<std::string> external;
    std::optional<std::string> internal;
};
Roots& R() {
    static Roots roots;
    return roots;
}

// Why a relative path is refused, or nullopt when it is a plain '/'-separated path that stays
// inside its root. With `folder`, one trailing '/' is allowed.
std::optional<std::string> RelativeProblem(std::string_view path, bool folder) {
    if (path.empty()) return "empty path";
    if (path.front() == '/') return "absolute path";
    if (path.find('\\') != std::string_view::npos) return "backslash";
    if (path.find('\0') != std::string_view::npos) return "NUL character";
    // Only one slash is dropped, so "A/" passes as "A" while "A//" still ends in an empty segment
    // and is refused.
    if (folder && path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    size_t begin = 0;
    while (true) {
        // Each pass takes the text up to the next '/'. For "a/../b" the first segment "a" passes
        // and the second, "..", is refused; "a/b/" without the folder flag fails on the empty
        // segment after its last slash.
        size_t end = path.find('/', begin);
        std::string_view segment =
            path.substr(begin, end == std::string_view::npos ? path.npos : end - begin);
        if (segment.empty()) return "empty segment";
        if (segment == "." || segment == "..") return "'.' or '..' segment";
        if (end == std::string_view::npos) return std::nullopt;
        begin = end + 1;
    }
}

void Refuse(const char* operation, const std::string& path, const std::string& why) {
    engine::Log::Error(std::string("StorageManager.") + operation + ": refused path \"" + path + "\" (" +
                       why + "); nothing was read, written or deleted.");
}

std::string StripTrailingSlash(std::string path) {
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A path relative to the writable root, checked; nullopt (logged) when refused.
std::optional<std::string> Relative(const char* operation, const std::string& path, bool folder = false) {
    if (auto problem = RelativeProblem(path, folder)) {
        Refuse(operation, path, *problem);
        return std::nullopt;
    }
    // Folders come back without the trailing slash, so "A/B/" and "A/B" give callers the same
    // relative path.
    return folder ? StripTrailingSlash(path) : path;
}

// The part of `path` below `root`, when `path` names something under it.
std::optional<std::string> Below(const std::string& path, const std::string& root) {
    // The root itself does not count as below it, since the path must be longer. Both roots end in
    // '/', so a sibling such as "StorageOld/x" does not match by its prefix either.
    if (path.size() <= root.size() || path.compare(0, root.size(), root) != 0) return std::nullopt;
    return path.substr(root.size());
}

// A full path under the writable root, or a path relative to it; the checked relative part.
std::optional<std::string> UnderWritableRoot(const char* operation, const std::string& path, bool folder) {
    const std::string& external = StorageManager::ExternalLocation();
    // A full path is cut down to its part below the root and then checked like a relative one, so
    // ".." cannot lead out of the root by this way either.
    if (auto rest = Below(path, external)) return Relative(operation, *rest, folder);
    if (Below(path, StorageManager::InternalLocation())) {
        Refuse(operation, path, "the read-only storage is never changed");
        return std::nullopt;
    }
    // Full paths under either root were handled above, so a leading '/' here means a place outside
    // both.
    if (!path.empty() && path.front() == '/') {
        Refuse(operation, path, "outside the storage folders");
        return std::nullopt;
    }
    return Relative(operation, path, folder);
}

}  // namespace

ENGINE_STATICS_RESET(StorageManager) {
    StorageManager::Reset();
}

// The Location methods return references into this cache, so none may be kept across a reset. The
// next call builds the root again from the application's current path.
void StorageManager::Reset() {
    R() = Roots();
}

const std::string& StorageManager::ExternalLocation() {
    if (!R().external) R().external = engine::Application::persistentDataPath() + "/Storage/";
    return *R().external;
}

const std::string& StorageManager::InternalLocation() {
    if (!R().internal) R().internal = engine::Application::streamingAssetsPath() + "/Storage/";
    return *R().internal;
}

bool StorageManager::TouchPath(const std::string& storageLocation) {
    auto relative = UnderWritableRoot("TouchPath", storageLocation, true);
    if (!relative) return false;
    // A trailing '/' was stripped, so "A/B/" makes A and B while "A/B/c.txt" makes A and B too.
    bool folderForm = !storageLocation.empty() && storageLocation.back() == '/';
    // For "A/B/" the relative part is "A/B" and all 3 characters are kept; for "A/B/c.txt" the
    // last slash is at 3, which gives the same folder. A bare "c.txt" has no slash, so just the
    // root is created.
    size_t slash = folderForm ? relative->size() : relative->rfind('/');
    std::string folder = ExternalLocation() + (slash == std::string::npos ? "" : relative->substr(0, slash));
    if (!engine::Files::CreateDirectory(folder)) {
        engine::Log::Error("StorageManager.TouchPath: could not create " + folder);
        return false;
    }
    return true;
}

bool StorageManager::IsFileExist(const std::string& path) {
    // A full path is looked up only in the root it lies under, whereas a relative path further
    // down may be found in either.
    for (const std::string* root : {&InternalLocation(), &ExternalLocation()}) {
        if (auto rest = Below(path, *root)) {
            auto relative = Relative("IsFileExist", *rest);
            return relative && engine::Files::Exists(*root + *relative);
        }
    }
    if (!path.empty() && path.front() == '/') {
        Refuse("IsFileExist", path, "outside the storage folders");
        return false;
    }
    auto relative = Relative("IsFileExist", path);
    if (!relative) return false;
    return engine::Files::Exists(InternalLocation() + *relative) ||
           engine::Files::Exists(ExternalLocation() + *relative);
}

bool StorageManager::Write(const std::string& file, const std::string& data) {
    auto relative = Relative("Write", file);
    // The checked path cannot end in '/', so TouchPath takes its last segment as the file name and
    // creates only the folders before it.
    if (!relative || !TouchPath(*relative)) return false;
    return engine::Files::WriteAllText(ExternalLocation() + *relative, data);
}

bool StorageManager::Write(const std::string& file, std::span<const std::uint8_t> data) {
    auto relative = Relative("Write", file);
    if (!relative || !TouchPath(*relative)) return false;
    return engine::Files::WriteAllBytes(ExternalLocation() + *relative, data);
}

std::string StorageManager::ReadNow(const std::string& file, const std::string& defaultData) {
    auto relative = Relative("ReadNow", file);
    if (!relative) return defaultData;
    std::string external = ExternalLocation() + *relative;
    // A file in the writable root hides the built-in resource of the same name. If it exists but
    // cannot be read, the default is returned and the resource is not tried.
    if (engine::Files::Exists(external)) {
        if (auto text = engine::Files::ReadAllText(external)) return *text;
        engine::Log::Error("StorageManager.ReadNow: could not read " + external + "; using the default.");
        return defaultData;
    }
    // MoreApps/list.json -> the built-in text resource Storage/MoreApps/list.
    std::string resource = ResourcesLocation + *relative;
    if (size_t dot = resource.rfind('.'); dot != std::string::npos) resource.erase(dot);
    // A missing resource is an ordinary case: the default is returned without a log entry.
    if (auto* asset = engine::Resources::Load<engine::TextAsset>(resource)) return asset->text();
    return defaultData;
}

std::optional<std::string> StorageManager::GetFullPath(const std::string& file) {
    auto relative = Relative("GetFullPath", file);
    if (!relative) return std::nullopt;
    std::string external = ExternalLocation() + *relative;
    // The writable copy is preferred over the internal one, so a stored file replaces the one
    // shipped under the same relative path.
    if (engine::Files::Exists(external)) return external;
    std::string internal = InternalLocation() + *relative;
    if (engine::Files::Exists(internal)) return internal;
    engine::Log::Info(internal + " Doesn't exist");
    return std::nullopt;
}

bool StorageManager::Delete(const std::string& filePath) {
    auto relative = UnderWritableRoot("Delete", filePath, false);
    if (!relative) return false;
    std::string path = ExternalLocation() + *relative;
    // False covers a file that was not there as well as a failed delete, so callers cannot tell
    // the two apart.
    return engine::Files::Exists(path) && engine::Files::Delete(path);
}

bool StorageManager::DeleteDirectory(const std::string& folderPath) {
    // The folder flag lets "A/" and "A" name the same folder. An empty path is refused, so the
    // whole root cannot be removed through this call.
    auto relative = UnderWritableRoot("DeleteDirectory", folderPath, true);
    if (!relative) return false;
    std::string path = ExternalLocation() + *relative;
    return engine::Files::DirectoryExists(path) && engine::Files::DeleteDirectory(path);
}

void StorageManager::EraseEverything() {
    const std::string& root = ExternalLocation();
    if (!engine::Files::DirectoryExists(root)) return;
    // Names come from the listing rather than from a caller, so they skip the path check. A delete
    // that fails does not stop the loop.
    for (const std::string& name : engine::Files::ListFiles(root)) engine::Files::Delete(root + name);
}

}  // namespace Library::Extensions
