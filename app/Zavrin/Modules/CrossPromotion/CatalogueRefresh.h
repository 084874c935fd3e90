#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

namespace Zavrin::Modules::CrossPromotion {

// One file that a catalogue entry needs in the cache.
struct CatalogueFile {
    enum class Kind { Image, Video };
    Kind kind = Kind::Image;
    std::string link;
    // Relative to the storage root; empty when the link's file name was refused.
    std::string localPath;
    // Stored image size in pixels (images only).
    int width = 0;
    int height = 0;
    // Set when the entry cannot be fetched at all (a missing block size): logged as an error
    // when the download reaches it, and the download stops there.
    std::string error;
};

// The version-file / catalogue / cache protocol that the three cross-promotion handlers run
// once when they start. The handler fills the description and hosts Run(); the refresh ends
// with its host. Every failure is logged and leaves the stored version untouched; nothing is
// shown to the user.
class CatalogueRefresh {
public:
    enum class Handler { Store, MoreApps, Video };

    Handler handler = Handler::Store;
    std::string dir;             // cache folder under the storage root, "LurraStore"
    bool versionFolders = true;  // per-version sub-folders (store, video) or one flat folder
    std::string versionLink;
    std::string catalogueLink;
    std::string versionPref;
    std::string jsonLocalPath;
    // The handler's version in use; not owned, lives as long as the handler that hosts Run.
    std::string* latestVersion = nullptr;
    // Parses the text, logging the count or the error as the handler does.
    std::function<bool(const std::string& text)> isValid;
    // The files of a valid catalogue text for a version, in fetch order.
    std::function<std::vector<CatalogueFile>(const std::string& text, const std::string& version)> files;
    std::function<void()> makeReady;

    // The refresh; host it on the handler (StartRoutine), so it ends with it.
    engine::Routine Run();
    // True once a run has come to its end (ready or not); for waiting in tests and tools.
    bool finished() const { return _finished; }
    // Whether the local catalogue is valid and every file it names for `version` is cached.
    bool IsComplete(const std::string& version) const;

    // "<dir>/<version>/<file name>", or "<dir>/<file name>" without version folders; empty when
    // the link's file name (or the version) is refused, which is logged.
    std::string CachePath(const std::string& link, const std::string& version) const;

    // Decodes image bytes into a new RGBA texture without mipmaps, refusing images whose header
    // names a side beyond the cap before any pixel memory is taken. Null with `error` set.
    static std::shared_ptr<engine::Texture2D> DecodeImage(const std::vector<std::uint8_t>& bytes, int maxSide,
                                                          std::string& error);
    // A cached image as a sprite over the whole texture, pivot at the centre, holding its
    // texture: both go when the last holder drops the sprite. Null when the file is missing
    // (logged by the storage) or does not decode (logged here).
    static std::shared_ptr<engine::Sprite> LoadCachedSprite(const std::string& path);

private:
    void Info(const std::string& message) const;
    void Error(const std::string& message) const;
    void BecomeReadyIfComplete(const std::string& version) const;
    // Scales and stores one downloaded file; false with `reason` set when it failed.
    bool Store(const CatalogueFile& file, const std::vector<std::uint8_t>& body, std::string& reason) const;
    void LogFetchFailure(const CatalogueFile& file, const std::string& reason) const;
    engine::Routine Steps();
    bool _finished = false;
};

}  // namespace Zavrin::Modules::CrossPromotion
