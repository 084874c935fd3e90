#pragma once
#include <string>
#include <vector>

#include "sdk/appservices/Parameter.h"

namespace Zavrin::Modules::Firebase::Analytics {

// One event as its sender gave it: the name and the parameters in their order (without
// "user_type", which is added when the event is sent).
struct AnalyticsEvent {
    std::string EventName;
    std::vector<sdk::appservices::Parameter> Parameters;
};

}  // namespace Zavrin::Modules::Firebase::Analytics
