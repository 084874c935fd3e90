/*
 * Loads the cross-promotion settings on first use and decides from them which addresses may be
 * requested and which store links may be opened. Current fills one shared slot, and Set and Reset
 * change what the next caller gets from it. MayFetch and MayOpen both take an address apart with
 * Split, so they compare lower-case schemes and bare hosts. OpenStoreLinkBehindGate puts the
 * MayOpen check ahead of the parental gate and the URL opener.
 */
#include "app/Zavrin/Modules/CrossPromotion/CrossPromotionSettings.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/Zavrin/PluginManager.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

namespace Zavrin::Modules::CrossPromotion {
namespace {

// An empty slot means that the next Current loads the file again. Being local to the function, it
// is built on first use, whatever the order in which other statics start.
std::optional<CrossPromotionSettings>& Slot() {
    static std::optional<CrossPromotionSettings> settings;
    return settings;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

struct UrlParts {
    std::string scheme;  // lower case
    std::string host;    // lower case, without port or user
    std::string rest;    // after "scheme:"
};

std::optional<UrlParts> Split(const std::string& url) {
    std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    UrlParts parts;
    parts.scheme = Lower(url.substr(0, colon));
    for (char c : parts.scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
    parts.rest = url.substr(colon + 1);
    if (parts.rest.rfind("//", 0) == 0) {
        std::string authority = parts.rest.substr(2, parts.rest.find_first_of("/?#", 2) - 2);
        // User information ends at the last '@', so "shop@other" has the host "other" and cannot
        // pass as "shop".
        if (std::size_t at = authority.rfind('@'); at != std::string::npos)
            authority = authority.substr(at + 1);
        // An IPv6 host contains colons itself, so it is cut at the bracket: "[::1]:80" gives
        // "[::1]". Without a closing bracket npos + 1 wraps to 0 and the host comes out empty,
        // which MayFetch refuses.
        if (!authority.empty() && authority[0] == '[') {
            authority = authority.substr(0, authority.find(']') + 1);
        } else if (std::size_t port = authority.find(':'); port != std::string::npos) {
            authority = authority.substr(0, port);
        }
        parts.host = Lower(authority);
    }
    return parts;
}

bool IsLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

// A missing key keeps the field's default; a value of the wrong type throws, which Load catches.
template <class T>
void Read(const nlohmann::json& object, const char* key, T& field) {
    if (object.contains(key)) object.at(key).get_to(field);
}

CrossPromotionSettings Load() {
    CrossPromotionSettings settings;
    const std::string file = engine::Application::dataPath() + "/settings/app.json";
    auto text = engine::Files::ReadAllText(file);
    if (!text) return settings;
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("crossPromotion")) return settings;
    try {
        const nlohmann::json& object = json.at("crossPromotion");
        // Reading into a copy makes the object count as a whole: if one value throws, those read
        // before it are dropped as well.
        CrossPromotionSettings read = settings;
        Read(object, "hostBaseAddress", read.hostBaseAddress);
        Read(object, "videoMoreAppStem", read.videoMoreAppStem);
        Read(object, "storeLinkSchemes", read.storeLinkSchemes);
        Read(object, "storeLinkHosts", read.storeLinkHosts);
        Read(object, "maxTextBytes", read.maxTextBytes);
        Read(object, "maxImageBytes", read.maxImageBytes);
        Read(object, "maxVideoBytes", read.maxVideoBytes);
        Read(object, "maxImageSide", read.maxImageSide);
        Read(object, "requestTimeout", read.requestTimeout);
        // Out-of-range sides move to the nearest bound, so 0 becomes 1 and 10000 becomes 8192.
        read.maxImageSide = std::clamp(read.maxImageSide, 1, 8192);
        if (read.requestTimeout <= 0.0) read.requestTimeout = settings.requestTimeout;
        settings = std::move(read);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("App settings ") + file + ": \"crossPromotion\" is malformed (" +
                           error.what() + "); using defaults");
    }
    return settings;
}

}  // namespace

ENGINE_STATICS_RESET(CrossPromotionSettings) {
    CrossPromotionSettings::Reset();
}

// Do not keep the reference across a Reset, which destroys the object behind it; ask again after
// each wait, as the refresh does.
CrossPromotionSettings& CrossPromotionSettings::Current() {
    if (!Slot()) Slot() = Load();
    return *Slot();
}

void CrossPromotionSettings::Set(CrossPromotionSettings settings) {
    Slot() = std::move(settings);
}

void CrossPromotionSettings::Reset() {
    Slot().reset();
}

bool CrossPromotionSettings::MayFetch(const std::string& url) const {
    auto parts = Split(url);
    if (!parts || parts->host.empty()) return false;
    if (parts->scheme == "https") return true;
    if (parts->scheme != "http") return false;
    auto base = Split(hostBaseAddress);
    // The added slash ends the base address, so a base with port 80 does not match a URL with port
    // 8080. This comparison is case-sensitive and includes the port.
    return base && base->scheme == "http" && IsLoopback(base->host) && parts->host == base->host &&
           url.rfind(hostBaseAddress + "/", 0) == 0;
}

bool CrossPromotionSettings::MayOpen(const std::string& link) const {
    auto parts = Split(link);
    if (!parts) return false;
    if (std::find(storeLinkSchemes.begin(), storeLinkSchemes.end(), parts->scheme) == storeLinkSchemes.end())
        return false;
    if (parts->host.empty()) return parts->scheme != "http" && parts->scheme != "https";
    return std::find(storeLinkHosts.begin(), storeLinkHosts.end(), parts->host) != storeLinkHosts.end();
}

bool IsSafeCacheName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 3 keeps the NUL in the set; a plain literal would end before it.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// A link ending in '/' gives an empty name, which IsSafeCacheName refuses. A query after the last
// slash stays part of the name.
std::string FileNameOfLink(const std::string& link) {
    std::size_t slash = link.rfind('/');
    return slash == std::string::npos ? link : link.substr(slash + 1);
}

void OpenStoreLinkBehindGate(const std::string& link) {
    if (!CrossPromotionSettings::Current().MayOpen(link)) {
        engine::Log::Error("Store link refused: " + link);
        return;
    }
    // The link is captured by copy because the gate may answer after the caller's string is gone.
    // Without a PluginManager nothing opens.
    if (auto* hub = PluginManager::Instance())
        hub->ShowParentalGate([link] { engine::Application::OpenURL(link); });
}

}  // namespace Zavrin::Modules::CrossPromotion
