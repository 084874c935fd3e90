#pragma once
#include <string>

namespace Yol::NativeAppsStore {

// The platform's store opener, reached behind the parental gate. Here it opens `storeLink`
// when the cross-promotion settings allow it (the other two are store-sheet data this
// platform has no use for).
class NativeAppStoreHandler {
public:
    static void OpenApp(const std::string& appleAppId, const std::string& campaignParameter,
                        const std::string& storeLink);
};

}  // namespace Yol::NativeAppsStore
