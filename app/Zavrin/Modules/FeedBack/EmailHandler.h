#pragma once
#include <string>

namespace Corvalle::FeedBack {

// The support mail: a "mailto:" link to the support address with the subject and a body that
// ends with the device-information block, handed to the platform's URL opener.
class EmailHandler {
public:
    // The recipient (a build setting).
    static inline std::string supportAddress = "support@bakery.example";
    static constexpr const char* Subject = "FeedBack - Lurra Games";

    // Body: `userMessage`, eleven "\r\n" and SystemInformation::GetSystemInfo().
    static void SendEmail(const std::string& userMessage);
    // The link SendEmail opens.
    static std::string MailLink(const std::string& userMessage);
    // Percent-escapes every byte but letters, digits and "-_.", so no text can add fields to the
    // link; spaces become "%20".
    static std::string MyEscapeUrl(const std::string& url);
};

}  // namespace Corvalle::FeedBack
