#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Zavrin::Modules::CrossPromotion {

// The cross-promotion settings, read once from the "crossPromotion" object of
// data/settings/app.json (a missing or broken object logs and keeps the defaults). The
// catalogue host is https; a plain-http base is honoured only on a loopback address, for the
// test and demo hosts. Main thread only.
struct CrossPromotionSettings {
    std::string hostBaseAddress = "https://promo.bakery.example";
    std::string videoMoreAppStem = "VideoMoreApp_Bakery_Andriod";
    // Catalogue links open only with one of these schemes and, when they name a host, one of
    // these hosts (lower case, exact).
    std::vector<std::string> storeLinkSchemes = {"https", "market", "itms-apps", "amzn"};
    std::vector<std::string> storeLinkHosts = {"play.google.com", "apps.apple.com", "itunes.apple.com",
                                               "www.amazon.com", "details"};
    std::int64_t maxTextBytes = std::int64_t(1) << 20;    // version and catalogue files
    std::int64_t maxImageBytes = std::int64_t(8) << 20;   // one image download
    std::int64_t maxVideoBytes = std::int64_t(64) << 20;  // one video download
    int maxImageSide = 4096;                              // pixels, decoded and stored images
    double requestTimeout = 30.0;                         // seconds per request

    static CrossPromotionSettings& Current();
    // Replaces the current settings (tests; the statics reset restores the file's).
    static void Set(CrossPromotionSettings settings);
    static void Reset();

    // Whether `url` may be requested: https, or under a loopback http base address.
    bool MayFetch(const std::string& url) const;
    // Whether a catalogue's link may be handed to the store opener.
    bool MayOpen(const std::string& link) const;
};

// A name made by the network that becomes part of a cache path: a version or a link's file
// name. Empty, ".", "..", and names holding '/', '\\' or NUL are refused.
bool IsSafeCacheName(const std::string& name);

// The part of a link after its last '/', unchanged.
std::string FileNameOfLink(const std::string& link);

// Plays the click and logs the link at once; the link opens only after an adult passes the
// parental gate, and only when the settings allow it (a refused link is logged, no gate opens).
void OpenStoreLinkBehindGate(const std::string& link);

}  // namespace Zavrin::Modules::CrossPromotion
