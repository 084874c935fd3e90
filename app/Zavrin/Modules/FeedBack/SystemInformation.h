#pragma once
#include <string>

namespace Corvalle::FeedBack {

// The device-information block at the end of a support mail.
class SystemInformation {
public:
    // Product name, app version, device model, processor type, operating system and memory in
    // megabytes, one "Name: value" per line ("\r\n"), framed by rows of "~".
    static std::string GetSystemInfo();
};

}  // namespace Corvalle::FeedBack
