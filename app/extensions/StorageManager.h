#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Library::Extensions {

// The app's small file layer for the cross-promotion caches: one writable root and two
// read-only fall-backs. Paths are relative to the writable root and '/'-separated ("A/B/c.txt");
// absolute paths, backslashes and empty, "." or ".." segments are refused. The operations that
// also take a full path (IsFileExist, Delete, DeleteDirectory, TouchPath) accept one only when it
// lies under a root. A refused path logs an error, writes nothing, reads as missing, and deletes
// nothing. Main thread only; every operation blocks until the file system has finished.
class StorageManager {
public:
    // persistentDataPath + "/Storage/": the writable root; every write goes here.
    static const std::string& ExternalLocation();
    // The read-only data folder (streaming assets) + "/Storage/": files shipped with the app.
    static const std::string& InternalLocation();
    // Path prefix of the text resources built into the app.
    static inline const std::string ResourcesLocation = "Storage/";

    // Creates every missing folder of `storageLocation` up to its last '/'; what follows it is a
    // file name and is not created. Relative paths are taken under the writable root; a full
    // path must lie under it. False when refused or when a folder could not be made.
    static bool TouchPath(const std::string& storageLocation);
    // A full path under either root, or a relative one found under the read-only root and then
    // the writable root.
    static bool IsFileExist(const std::string& path);
    // Replaces the whole file under the writable root (UTF-8, no byte-order mark), creating its
    // folders. Atomic: the old content stays whole when the write fails (logged, false).
    static bool Write(const std::string& file, const std::string& data);
    static bool Write(const std::string& file, std::span<const std::uint8_t> data);
    // The file's text from the writable root, else the built-in text resource
    // "Storage/<file without its last extension>", else `defaultData`. A file that exists but
    // cannot be read is logged and gives `defaultData`. Never reads the read-only root.
    static std::string ReadNow(const std::string& file, const std::string& defaultData);
    // The writable root's file when it exists, else the read-only root's; otherwise logs
    // "<read-only path> Doesn't exist" and gives nullopt.
    static std::optional<std::string> GetFullPath(const std::string& file);
    // Deletes a file given by a full path under the writable root or relative to it; false when
    // none was there or the path is refused.
    static bool Delete(const std::string& filePath);
    // The same for a folder and everything in it. A trailing '/' is allowed.
    static bool DeleteDirectory(const std::string& folderPath);
    // Deletes the files lying directly in the writable root; sub-folders and their files stay.
    static void EraseEverything();

    // Forgets the cached roots so they follow the application paths again (tests; registered
    // with engine::Statics).
    static void Reset();
};

}  // namespace Library::Extensions
