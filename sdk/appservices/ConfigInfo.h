#pragma once
#include <chrono>
#include <string>

namespace sdk::appservices {

enum class LastFetchStatus { Success, Failure, Pending };
// Invalid: no fetch has failed yet.
enum class FetchFailureReason { Invalid, Throttled, Error };

// What the remote configuration knows about its fetches. Times are wall-clock (UTC).
struct ConfigInfo {
    // Failure with reason Invalid until the first fetch ends; Pending while one runs.
    LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    // When a throttled fetch may be tried again.
    std::chrono::system_clock::time_point throttledEndTime{};
    // When the last successful fetch ended.
    std::chrono::system_clock::time_point fetchTime{};

    // "2025-03-01T09:30:00Z".
    static std::string FormatTime(std::chrono::system_clock::time_point time);
};

}  // namespace sdk::appservices
