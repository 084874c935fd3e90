#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Whole-file access on the local disk. Reads never throw: a missing file is nullopt; other
// failures are also logged. Writes are atomic: the data goes to a temporary file in the same
// folder, is flushed to disk and then renamed over the target, so a reader (or the next run after
// a crash) sees either the old file whole or the new one whole. Thread-safe.
class Files {
public:
    static std::optional<std::string> ReadAllText(const std::string& path);
    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path);
    // Return false, after logging why, when the file could not be replaced; the old file is kept.
    // The parent folder must exist.
    static bool WriteAllText(const std::string& path, std::string_view text);
    static bool WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes);
    // WriteAllText that reports why in `error` instead of logging it (callers that retry).
    static bool TryWriteAllText(const std::string& path, std::string_view text, std::string& error);

    // A regular file (or a link to one) exists at `path`.
    static bool Exists(const std::string& path);
    static bool DirectoryExists(const std::string& path);
    // Deletes a file; false when there was none (quietly) or it could not be deleted (logged).
    static bool Delete(const std::string& path);
    // Deletes a folder and everything in it; false when there was none or on failure (logged).
    static bool DeleteDirectory(const std::string& path);
    // Creates the folder and its missing parents; true when it exists afterwards.
    static bool CreateDirectory(const std::string& path);
    // CreateDirectory that reports why in `error` instead of logging it.
    static bool TryCreateDirectory(const std::string& path, std::string& error);
    // Names (not paths) of the regular files / folders directly inside `directory`, sorted;
    // empty when the folder is missing.
    static std::vector<std::string> ListFiles(const std::string& directory);
    static std::vector<std::string> ListDirectories(const std::string& directory);

    // `root`/`name` for a name that came from outside (a download, a save slot, data). Refuses,
    // with a logged warning, a name that could leave the root or is not one plain entry: empty,
    // "." or "..", or containing '/', '\\' or NUL.
    static std::optional<std::string> ConfinedPath(const std::string& root, std::string_view name);

    // Hooks for tests.
    struct testing {
        // The next atomic write stops after `bytes` bytes of the temporary file, as if the disk
        // filled up or the app died mid-save, and reports failure. One shot.
        static void FailNextWriteAfter(std::size_t bytes);
        static void ClearFailure();
    };
};

}  // namespace engine
