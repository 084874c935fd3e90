#pragma once

// The load state of the interstitial and rewarded viewers.
enum class AdLoadState { None = 0, Loading = 1, Loaded = 2, Failed = 3, Showing = 4 };

// The state's name as the logs write it.
inline const char* AdLoadStateName(AdLoadState state) {
    switch (state) {
        case AdLoadState::None:
            return "None";
        case AdLoadState::Loading:
            return "Loading";
        case AdLoadState::Loaded:
            return "Loaded";
        case AdLoadState::Failed:
            return "Failed";
        case AdLoadState::Showing:
            return "Showing";
    }
    return "Unknown";
}
