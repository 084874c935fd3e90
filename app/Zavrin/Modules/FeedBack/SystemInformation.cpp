/*
 * Joins application and device values, queried afresh on each call, into one plain text block; its
 * line breaks stay raw because EmailHandler escapes the whole mail body, this block included, when
 * it builds the link.
 */
#include "app/Zavrin/Modules/FeedBack/SystemInformation.h"

#include "engine/platform/Application.h"
#include "engine/platform/Device.h"

namespace Corvalle::FeedBack {

std::string SystemInformation::GetSystemInfo() {
    return "~~~~~ SUPPORT INFORMATION ~~~~~\r\nApplication: " + engine::Application::productName +
           "\r\nApp Version: " + engine::Application::version +
           "\r\nDevice Model: " + engine::Device::deviceModel() +
           "\r\nArchitecture: " + engine::Device::processorType() +
           "\r\nOS: " + engine::Device::operatingSystem() +
           "\r\nMemory: " + std::to_string(engine::Device::systemMemorySize()) + "\r\n" +
           std::string(31, '~') + "\r\n\r\n";
}

}  // namespace Corvalle::FeedBack
