/*
 * Brings a cross-promotion cache in line with a remote version text and tells the host when the
 * cached files can be used. Run wraps Steps, which fetches the version, then the catalogue, then
 * the listed files one after another, and writes the version preference only after IsComplete has
 * confirmed the cache. An early exit therefore leaves the old preference in place. Downloaded
 * images pass through DecodeImage on their way to disk, and LoadCachedSprite reads them back
 * through the same decoder and side cap. The callbacks and latestVersion must be set before Run,
 * because the steps use them directly.
 */
#include "app/Zavrin/Modules/CrossPromotion/CatalogueRefresh.h"

#include <exception>
#include <span>

#include "app/Zavrin/Log.h"
#include "app/Zavrin/Modules/CrossPromotion/CrossPromotionSettings.h"
#include "app/Zavrin/Modules/Misc/TextureScaler.h"
#include "app/extensions/StorageManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/web/WebRequest.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace Zavrin::Modules::CrossPromotion {
namespace {

using Library::Extensions::StorageManager;

// Takes the most significant byte first, so the bytes 0x01 0x02 give 0x0102, or 258. The range is
// not checked here: callers must make sure that at + bytes stays within b, and that bytes is at
// most 4.
std::uint32_t BigEndian(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | b[at + std::size_t(i)];
    return value;
}

// The image's size from its header (PNG IHDR or the first JPEG frame marker); false when the
// header cannot be read, which the decoder then reports.
bool HeaderSize(const std::vector<std::uint8_t>& b, std::uint32_t& width, std::uint32_t& height) {
    static const std::uint8_t PNG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A PNG starts with 8 signature bytes, then the IHDR chunk's 4 length and 4 type bytes. That
    // puts the width at offset 16 and the height at 20, so 24 bytes are enough to read both.
    if (b.size() >= 24 && std::equal(PNG, PNG + 8, b.begin())) {
        width = BigEndian(b, 16, 4);
        height = BigEndian(b, 20, 4);
        return true;
    }
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return false;
        std::uint8_t marker = b[at + 1];
        // JPEG allows extra 0xFF bytes as padding before a marker, so move one byte at a time
        // until the last 0xFF stands directly before the marker code.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        std::uint32_t length = BigEndian(b, at + 2, 2);
        // Start-of-frame markers lie between C0 and CF, but C4, C8 and CC fall in that range
        // without being frames, so reading a size from them would give nonsense.
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The part needed is nine bytes long: marker 2, length 2, sample precision 1, height
            // 2, width 2. Height comes before width, unlike in PNG.
            if (at + 9 > b.size()) return false;
            height = BigEndian(b, at + 5, 2);
            width = BigEndian(b, at + 7, 2);
            return true;
        }
        // The length counts its own two bytes but not the marker, so less than 2 is malformed. A
        // segment at offset 2 with length 16 puts the next marker at 2 + 2 + 16 = 20.
        if (length < 2) return false;
        at += 2 + length;
    }
    return false;
}

// With text set, kind plays no part: the version and catalogue fetches pass Image and still get
// the plain text request and its byte limit. Limit and timeout are filled in before Send so that
// they apply to the transfer from its start.
std::shared_ptr<engine::WebRequest> Request(CatalogueFile::Kind kind, bool text, const std::string& url) {
    const CrossPromotionSettings& settings = CrossPromotionSettings::Current();
    std::shared_ptr<engine::WebRequest> request;
    if (text) {
        request = engine::WebRequest::Get(url);
        request->maxBytes = settings.maxTextBytes;
    } else if (kind == CatalogueFile::Kind::Image) {
        request = engine::WebRequest::GetTexture(url);
        request->maxBytes = settings.maxImageBytes;
    } else {
        request = engine::WebRequest::GetBytes(url);
        request->maxBytes = settings.maxVideoBytes;
    }
    request->timeout = settings.requestTimeout;
    // A refused address is never sent: it stays in progress and the caller reports it.
    if (settings.MayFetch(url)) request->Send();
    return request;
}

// The request's failure reason; empty on success.
std::string Failure(const std::shared_ptr<engine::WebRequest>& request) {
    // Not being done is taken to mean never sent, so ask this only after an allowed request has
    // been awaited. A request still running would be reported as refused.
    if (!request->isDone()) return "Refused address (https only): " + request->url();
    if (request->result() == engine::WebRequestResult::Success) return {};
    return request->error().empty() ? "Request failed" : request->error();
}

}  // namespace

// MoreApps writes to the global ::Log, where information and errors share the same Print; the
// other handlers use the engine log with its separate levels.
void CatalogueRefresh::Info(const std::string& message) const {
    if (handler == Handler::MoreApps) {
        ::Log::Print(message);
    } else {
        engine::Log::Info(message);
    }
}

void CatalogueRefresh::Error(const std::string& message) const {
    if (handler == Handler::MoreApps) {
        ::Log::Print(message);
    } else {
        engine::Log::Error(message);
    }
}

// With dir "LurraStore" and version "12", a link ending in "/icon.png" gives
// "LurraStore/12/icon.png". Links that end in the same file name share one path within a version.
// Callers treat an empty result as a file that cannot be cached.
std::string CatalogueRefresh::CachePath(const std::string& link, const std::string& version) const {
    std::string name = FileNameOfLink(link);
    if (!IsSafeCacheName(name)) {
        Error("Refused file name from the catalogue: \"" + name + "\" (" + link + ")");
        return {};
    }
    if (!versionFolders) return dir + "/" + name;
    if (!IsSafeCacheName(version)) return {};
    return dir + "/" + version + "/" + name;
}

// Judges the catalogue saved on disk, so it works without a network. For the files it checks
// presence only, not content, and an entry with an empty localPath counts as missing.
bool CatalogueRefresh::IsComplete(const std::string& version) const {
    bool complete = false;
    try {
        // Without version folders the version is not part of the path, so its form does not matter
        // in that case.
        if (!versionFolders || IsSafeCacheName(version)) {
            std::string text = StorageManager::ReadNow(jsonLocalPath, "");
            if (!text.empty() && isValid(text)) {
                // Set before the loop, so a valid catalogue that lists no files counts as
                // complete.
                complete = true;
                for (const CatalogueFile& file : files(text, version)) {
                    if (file.localPath.empty() || !StorageManager::IsFileExist(file.localPath)) {
                        complete = false;
                        break;
                    }
                }
            }
        }
    } catch (const std::exception& error) {
        // A throw while the stored catalogue is read or parsed ends as "not complete", so the
        // caller carries on instead of losing the whole routine.
        std::string prefix = handler == Handler::Store   ? "LurraStore: "
                             : handler == Handler::Video ? "InterstitialVideoMoreApp: "
                                                         : "";
        Error(prefix + "Exception caught: " + error.what());
        return false;
    }
    if (handler == Handler::Store)
        Info(std::string("LurraStore: All files exist: ") + (complete ? "True" : "False"));
    if (handler == Handler::Video)
        Info(std::string("InterstitialVideoMoreApp: All files exist: ") + (complete ? "True" : "False"));
    return complete;
}

// The fallback when the network gives no usable answer: an intact cache of the given version still
// makes the handler ready, otherwise nothing happens.
void CatalogueRefresh::BecomeReadyIfComplete(const std::string& version) const {
    if (IsComplete(version)) makeReady();
}

void CatalogueRefresh::LogFetchFailure(const CatalogueFile& file, const std::string& reason) const {
    const bool icon = file.kind == CatalogueFile::Kind::Image;
    switch (handler) {
        case Handler::Store:
            Error("LurraStore: Failed to download Icon >>" + file.link);
            break;
        case Handler::MoreApps:
            Error("Failed to download " + file.link);
            break;
        case Handler::Video:
            Error(std::string("InterstitialVideoMoreApp: Failed to download ") +
                  (icon ? "Icon >>" : "Video >>") + file.link);
            break;
    }
    // The handler's own line names just the link; the reason goes to the engine log for all three
    // handlers.
    engine::Log::Error("Cross-promotion fetch failed: " + reason);
}

// Videos are written byte for byte. Images are decoded, scaled to the size in the catalogue entry
// and written as PNG whatever format arrived, so a cached file named ".jpg" holds PNG data.
bool CatalogueRefresh::Store(const CatalogueFile& file, const std::vector<std::uint8_t>& body,
                             std::string& reason) const {
    if (file.kind == CatalogueFile::Kind::Video) {
        if (StorageManager::Write(file.localPath, std::span<const std::uint8_t>(body))) return true;
        reason = "could not write " + file.localPath;
        return false;
    }
    const int cap = CrossPromotionSettings::Current().maxImageSide;
    std::shared_ptr<engine::Texture2D> texture = DecodeImage(body, cap, reason);
    if (!texture) return false;
    Misc::TextureScaler::scale(*texture, file.width, file.height, engine::FilterMode::Trilinear);
    std::vector<std::uint8_t> png = texture->EncodeToPNG();
    if (png.empty()) {
        reason = "could not encode " + file.localPath;
        return false;
    }
    if (StorageManager::Write(file.localPath, std::span<const std::uint8_t>(png))) return true;
    reason = "could not write " + file.localPath;
    return false;
}

// Steps has many early exits. Awaiting it here sets the flag after whichever one it takes, so a
// new exit in Steps needs no extra bookkeeping.
engine::Routine CatalogueRefresh::Run() {
    _finished = false;
    co_await Steps();
    _finished = true;
}

engine::Routine CatalogueRefresh::Steps() {
    if (handler == Handler::Store) Info("Checking Lurra Store Version");
    if (handler == Handler::Video) Info("Checking Video More App Version");
    // Read once at the start, as it serves three later uses: the comparison with the new version,
    // the fallback after a failure, and the name of the old folder to delete.
    const std::string stored = engine::PlayerPrefs::GetString(versionPref, "");

    auto versionRequest = Request(CatalogueFile::Kind::Image, true, versionLink);
    // A refused request was never sent and would never finish, so awaiting it would hold the
    // routine forever. The catalogue and file requests below repeat the MayFetch test for the same
    // reason.
    if (versionRequest->keepWaiting() && CrossPromotionSettings::Current().MayFetch(versionLink))
        co_await versionRequest;
    std::string failure = Failure(versionRequest);
    const std::string version = failure.empty() ? versionRequest->text() : std::string();
    // The version text becomes a folder name, so an empty text or one with a slash is handled like
    // a failed download.
    if (failure.empty() && !IsSafeCacheName(version)) {
        engine::Log::Error("Refused version text from " + versionLink + ": \"" + version + "\"");
        failure = "refused version";
    }
    if (!failure.empty()) {
        engine::Log::Warning("Cross-promotion version check: " + failure);
        Info("Version check failed");
        *latestVersion = stored;
        // latestVersion now points back at the stored version, so a device without a connection
        // can go on using what it has cached.
        BecomeReadyIfComplete(stored);
        co_return;
    }
    *latestVersion = version;
    Info("Latest version: " + version);
    // An equal version is not enough, since cached files may have gone missing. In that case the
    // run falls through and fetches the catalogue and every file again, to the same paths.
    if (version == stored) {
        if (IsComplete(version)) {
            if (handler != Handler::MoreApps) Info("All required files are already downloaded.");
            makeReady();
            co_return;
        }
        if (handler != Handler::MoreApps) Info("Delete all & re download files.");
    }

    Info(handler == Handler::Store ? "Downloading Lurra Store files" : "Downloading more apps");
    auto catalogueRequest = Request(CatalogueFile::Kind::Image, true, catalogueLink);
    if (CrossPromotionSettings::Current().MayFetch(catalogueLink)) co_await catalogueRequest;
    failure = Failure(catalogueRequest);
    if (!failure.empty()) {
        // Only Store returns to the stored version's cache here; the other two end without calling
        // makeReady.
        switch (handler) {
            case Handler::Store:
                Error("json download failed" + failure);
                *latestVersion = stored;
                BecomeReadyIfComplete(stored);
                break;
            case Handler::MoreApps:
                Error("Failed to get json");
                break;
            case Handler::Video:
                Error("Json download failed: " + failure);
                break;
        }
        co_return;
    }
    const std::string text = catalogueRequest->text();
    if (handler != Handler::MoreApps) Info("Json: " + text);
    if (!isValid(text)) {
        if (handler == Handler::Store) Error("Lurra Store json parsing failed");
        // Unlike a failed download, a catalogue that does not validate clears the whole cache
        // folder, older versions included, while the version preference stays as it was.
        StorageManager::DeleteDirectory(dir);
        if (handler != Handler::MoreApps) engine::Files::CreateDirectory(StorageManager::ExternalLocation());
        co_return;
    }
    if (handler == Handler::Store) Info("Lurra Store json parsed successfully");
    if (handler == Handler::Video) Info("Valid JSON");
    // Saved before the files because IsComplete reads the list from this path at the end.
    if (!StorageManager::Write(jsonLocalPath, text)) co_return;

    // The first file that fails ends the run. Files stored before it stay on disk, but a later run
    // does not skip them.
    for (const CatalogueFile& file : files(text, version)) {
        const bool image = file.kind == CatalogueFile::Kind::Image;
        if (handler == Handler::Store) Info("Downloading image: " + file.link);
        if (handler == Handler::Video)
            Info(std::string(image ? "Downloading Icon >>" : "Downloading Video >>") + file.link);
        if (!file.error.empty()) {
            Error(file.error);
            co_return;
        }
        if (file.localPath.empty()) {
            LogFetchFailure(file, "refused file name");
            co_return;
        }
        auto request = Request(file.kind, false, file.link);
        if (CrossPromotionSettings::Current().MayFetch(file.link)) co_await request;
        failure = Failure(request);
        // Store runs only after a successful request and puts its own reason into failure. The
        // inner test supplies a text if none was given, since an empty failure would count as
        // success below.
        if (failure.empty() && !Store(file, request->data(), failure)) {
            if (failure.empty()) failure = "could not store " + file.localPath;
        }
        if (!failure.empty()) {
            LogFetchFailure(file, failure);
            co_return;
        }
        const std::string name = FileNameOfLink(file.link);
        if (handler == Handler::Store)
            Info("Image downloaded and saved to LurraStore/" + version + "/" + name);
        if (handler == Handler::Video)
            Info(std::string("InterstitialVideoMoreApp: ") + (image ? "Icon" : "Video") +
                 " downloaded and saved to: VideoMoreApp/" + version + "/" + name);
    }

    if (!IsComplete(version)) co_return;
    // The old folder goes only once the new set is complete. When both versions are equal it is
    // the folder just filled, and a flat cache has no folder per version.
    if (versionFolders && !stored.empty() && stored != version) {
        Info("Deleting " + dir + "/" + stored);
        // The preference gets the same name check before it becomes a path to delete: a stored
        // ".." would otherwise name the parent of dir.
        if (IsSafeCacheName(stored)) StorageManager::DeleteDirectory(dir + "/" + stored);
    }
    // Written last, so a run cut off earlier still finds the old value next time and starts the
    // download again.
    engine::PlayerPrefs::SetString(versionPref, version);
    makeReady();
}

std::shared_ptr<engine::Texture2D> CatalogueRefresh::DecodeImage(const std::vector<std::uint8_t>& bytes,
                                                                 int maxSide, std::string& error) {
    std::uint32_t width = 0, height = 0;
    // A side equal to the cap passes: with 4096, a width of 4096 is accepted and 4097 refused. An
    // unreadable header goes on to the decoder, and the decoded size is checked again below.
    // maxSide must not be negative, as the cast would turn it into a huge cap.
    if (HeaderSize(bytes, width, height) &&
        (width == 0 || height == 0 || width > std::uint32_t(maxSide) || height > std::uint32_t(maxSide))) {
        error = "image of " + std::to_string(width) + " x " + std::to_string(height) + " exceeds the " +
                std::to_string(maxSide) + " pixel cap";
        return nullptr;
    }
    auto decoded = engine::ImageCodec::DecodeImage(std::span<const std::uint8_t>(bytes), &error);
    if (!decoded) {
        if (error.empty()) error = "not a PNG or JPEG image";
        return nullptr;
    }
    if (decoded->Width() > maxSide || decoded->Height() > maxSide) {
        error = "image exceeds the pixel cap";
        return nullptr;
    }
    if (decoded->Format() != engine::ImageFormat::RGBA32)
        decoded = decoded->Converted(engine::ImageFormat::RGBA32);
    auto texture = std::make_shared<engine::Texture2D>(std::move(*decoded), false);
    return texture;
}

std::shared_ptr<engine::Sprite> CatalogueRefresh::LoadCachedSprite(const std::string& path) {
    std::optional<std::string> full = StorageManager::GetFullPath(path);
    if (!full) return nullptr;
    auto bytes = engine::Files::ReadAllBytes(*full);
    std::string error = bytes ? std::string() : "could not read the file";
    // The cap in force now applies to cached files too, so lowering it can refuse an image that
    // was stored earlier.
    std::shared_ptr<engine::Texture2D> texture =
        bytes ? DecodeImage(*bytes, CrossPromotionSettings::Current().maxImageSide, error) : nullptr;
    if (!texture) {
        engine::Log::Error("Cached image " + path + " gives no sprite: " + error);
        return nullptr;
    }
    auto sprite = engine::Sprite::Make(
        *texture, engine::Rect(0, 0, float(texture->width()), float(texture->height())), {0.5f, 0.5f});
    sprite->HoldTexture(texture);
    return sprite;
}

}  // namespace Zavrin::Modules::CrossPromotion
