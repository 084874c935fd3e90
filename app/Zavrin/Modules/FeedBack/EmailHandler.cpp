/*
 * Builds the support mail as a single link and passes it to the platform's URL opener. Subject and
 * body are escaped in two passes, form style first and then with spaces changed for mail links.
 */
#include "app/Zavrin/Modules/FeedBack/EmailHandler.h"

#include "app/Zavrin/Modules/FeedBack/SystemInformation.h"
#include "engine/platform/Application.h"

namespace Corvalle::FeedBack {

namespace {

// The platform's form escaping: a space is "+", every other byte outside the unreserved set is
// "%XX".
std::string EscapeUrl(const std::string& text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // The unsigned type keeps bytes above 127 from becoming negative table indexes: 0xE9 splits
    // into 14 and 9 and gives "%E9".
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.';
        if (plain) {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string EmailHandler::MyEscapeUrl(const std::string& url) {
    std::string escaped = EscapeUrl(url);
    std::string out;
    out.reserve(escaped.size());
    for (char c : escaped) {
        // A plus typed by the user is already "%2B" by now, so a '+' here can only stand for a
        // space.
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}

std::string EmailHandler::MailLink(const std::string& userMessage) {
    std::string body = userMessage;
    for (int i = 0; i < 11; ++i) body += "\r\n";
    body += SystemInformation::GetSystemInfo();
    // The address goes in unescaped, so supportAddress must already be fit for a link.
    return "mailto:" + supportAddress + "?subject=" + MyEscapeUrl(Subject) + "&body=" + MyEscapeUrl(body);
}

void EmailHandler::SendEmail(const std::string& userMessage) {
    engine::Application::OpenURL(MailLink(userMessage));
}

}  // namespace Corvalle::FeedBack
