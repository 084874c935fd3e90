/*
 * Reads whole files into a string or byte vector and replaces them through one shared write path.
 * That path fills a temporary file beside the target, flushes it, renames it over the target and
 * then flushes the folder; the order of those steps is what protects the old contents. The atomics
 * at the top are the state shared between calls: a one-shot test failure and a counter for
 * temporary names.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// The largest size_t means no failure is armed, which leaves 0 free to mean failing before the
// first byte.
constexpr std::size_t NO_FAILURE = static_cast<std::size_t>(-1);
std::atomic<std::size_t> failAfterBytes{NO_FAILURE};
std::atomic<unsigned> tempCounter{0};

std::string ErrnoText(int error) {
    return std::strerror(error);
}

template <class Container>
std::optional<Container> ReadWhole(const std::string& path) {
    std::error_code ec;
    auto status = fs::status(path, ec);
    if (ec || status.type() == fs::file_type::not_found) return std::nullopt;
    // On Linux a folder can open as a stream and fail only once it is read, so it is caught here
    // with a clear message.
    if (status.type() == fs::file_type::directory) {
        Log::Error("Cannot read " + path + ": it is a folder");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Cannot open " + path + " for reading: " + ErrnoText(errno));
        return std::nullopt;
    }
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives an empty container, distinct from the nullopt of a missing one.
    Container data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::Error("Cannot read " + path + ": " + ErrnoText(errno));
        return std::nullopt;
    }
    return data;
}

// Writes all of `size` bytes; returns 0 or the errno of the failure.
int WriteFully(int fd, const char* data, std::size_t size) {
    // The exchange takes and disarms the failure in one step, so of several concurrent writers
    // just one sees it. It is reported even when the limit covers the whole write: a limit of 10
    // with 4 bytes writes all 4 and still returns ENOSPC.
    std::size_t limit = failAfterBytes.exchange(NO_FAILURE);
    bool injected = limit != NO_FAILURE;
    std::size_t toWrite = injected ? std::min(limit, size) : size;
    std::size_t done = 0;
    while (done < toWrite) {
        // write may take fewer bytes than asked, so the loop continues from `done`; an interrupted
        // call wrote nothing and is tried again.
        ssize_t n = ::write(fd, data + done, toWrite - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return injected ? ENOSPC : 0;
}

void SyncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: makes the rename itself durable
    ::close(fd);
}

// Logs the failure unless `error` is given, which then receives it.
bool WriteAtomically(const std::string& path, const char* data, std::size_t size,
                     std::string* error = nullptr) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        else
            Log::Error(why);
        return false;
    };
    fs::path target(path);
    // rename works within one file system, so the temporary file goes in the target's folder; a
    // bare "save.json" has no parent and uses ".".
    std::string directory = target.has_parent_path() ? target.parent_path().string() : ".";
    // Hidden, and unique per process and write, so concurrent writers never share one.
    std::string tempName(".");
    // For "/data/save.json", process 42 and counter 0 this gives ".save.json.tmp-42-0".
    tempName.append(target.filename().string())
        .append(".tmp-")
        .append(std::to_string(::getpid()))
        .append("-")
        .append(std::to_string(tempCounter++));
    std::string temp = (fs::path(directory) / tempName).string();
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail("Cannot write " + path + ": " + ErrnoText(errno));
    // `code` keeps the first error and skips the later steps, apart from close, which runs in any
    // case to release the descriptor. fsync must come before rename: otherwise a crash could leave
    // the target's name on data that had not reached the disk.
    int code = WriteFully(fd, data, size);
    if (code == 0 && ::fsync(fd) != 0) code = errno;
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code == 0 && ::rename(temp.c_str(), path.c_str()) != 0) code = errno;
    if (code != 0) {
        ::unlink(temp.c_str());
        return fail("Cannot write " + path + ": " + ErrnoText(code) + "; the previous file is kept");
    }
    // The target is already replaced here, so a failed folder flush does not turn the result into
    // false.
    SyncDirectory(directory);
    return true;
}

std::vector<std::string> List(const std::string& directory, bool wantDirectories) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(directory, ec), end;
    if (ec) return names;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        // Type errors get their own code so that they do not end the listing; an entry whose type
        // cannot be read is left out.
        std::error_code typeError;
        bool isDirectory = it->is_directory(typeError);
        bool isFile = it->is_regular_file(typeError);
        if (wantDirectories ? isDirectory : isFile) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Printable(std::string_view name) {
    std::string out;
    for (char c : name) out += c == '\0' ? std::string("\\0") : std::string(1, c);
    return out;
}
}  // namespace

ENGINE_STATICS_RESET(Files) {
    Files::testing::ClearFailure();
}

std::optional<std::string> Files::ReadAllText(const std::string& path) {
    return ReadWhole<std::string>(path);
}

std::optional<std::vector<std::uint8_t>> Files::ReadAllBytes(const std::string& path) {
    return ReadWhole<std::vector<std::uint8_t>>(path);
}

bool Files::WriteAllText(const std::string& path, std::string_view text) {
    return WriteAtomically(path, text.data(), text.size());
}

bool Files::TryWriteAllText(const std::string& path, std::string_view text, std::string& error) {
    return WriteAtomically(path, text.data(), text.size(), &error);
}

bool Files::WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    return WriteAtomically(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Files::DirectoryExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool Files::Delete(const std::string& path) {
    // Exists accepts just regular files, which keeps fs::remove from deleting an empty folder
    // passed by mistake.
    if (!Exists(path)) return false;
    std::error_code ec;
    if (!fs::remove(path, ec) || ec) {
        Log::Error("Cannot delete " + path + ": " + ec.message());
        return false;
    }
    return true;
}

bool Files::DeleteDirectory(const std::string& path) {
    if (!DirectoryExists(path)) return false;
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) {
        Log::Error("Cannot delete folder " + path + ": " + ec.message());
        return false;
    }
    return true;
}

bool Files::CreateDirectory(const std::string& path) {
    std::string error;
    if (TryCreateDirectory(path, error)) return true;
    Log::Error(error);
    return false;
}

bool Files::TryCreateDirectory(const std::string& path, std::string& error) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Success is judged by whether the folder is there, not by ec, so one that existed before or
    // was made meanwhile by another process counts.
    if (DirectoryExists(path)) return true;
    error = "Cannot create folder " + path + ": " + (ec ? ec.message() : std::string("not a folder"));
    return false;
}

std::vector<std::string> Files::ListFiles(const std::string& directory) {
    return List(directory, false);
}
std::vector<std::string> Files::ListDirectories(const std::string& directory) {
    return List(directory, true);
}

std::optional<std::string> Files::ConfinedPath(const std::string& root, std::string_view name) {
    // The explicit length 3 keeps the NUL in the search set; built from the literal alone, the
    // view would stop before it. The test looks at the text and touches no file: "slot1" under
    // "/data" gives "/data/slot1", while "../x" is refused for its slash.
    bool refused = name.empty() || name == "." || name == ".." ||
                   name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos;
    if (refused) {
        Log::Warning("Refusing file name \"" + Printable(name) + "\": it must be one plain entry inside " +
                     root);
        return std::nullopt;
    }
    // An empty root yields the bare name, relative to the working folder, rather than "/name" at
    // the top of the file system.
    if (root.empty()) return std::string(name);
    if (root.back() == '/') return root + std::string(name);
    return root + "/" + std::string(name);
}

void Files::testing::FailNextWriteAfter(std::size_t bytes) {
    failAfterBytes = bytes;
}
void Files::testing::ClearFailure() {
    failAfterBytes = NO_FAILURE;
}

}  // namespace engine
