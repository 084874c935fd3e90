#pragma once
#include <string>
#include <vector>

#include "sdk/appservices/Parameter.h"

namespace sdk::appservices {

// The analytics client. Each event is recorded, before LogEvent returns, as one JSON line of
// <persistent>/analytics.jsonl: {"name": "app_open", "params": [["user_type", "Free User"],
// ["app_open_counter", 2]]}, parameters in the order given. A line is appended whole or not at
// all. Thread-safe.
class Analytics {
public:
    // Collection is on unless turned off; events logged while it is off are dropped.
    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool analyticsCollectionEnabled();

    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);

    // Where events are recorded.
    static std::string RecordPath();
    // Back to collection on (tests; registered with engine::Statics).
    static void Reset();
};

}  // namespace sdk::appservices
