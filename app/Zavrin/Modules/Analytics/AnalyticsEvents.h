#pragma once
#include <cstdint>
#include <string>

#include "app/Zavrin/Modules/Analytics/AnalyticsEvent.h"

namespace Zavrin::Modules::Firebase::Analytics {

// The app's whole event catalogue: each function builds one event with the sender's own
// parameters, in order ("user_type" is added when it is sent). Send the result with
// AnalyticsHandler::LogEvent. No other events exist; analytics peers read these names and values.
class AnalyticsEvents {
public:
    // "from_screen" values of "back_button".
    static constexpr const char* SELECTION_SCREEN = "selection_screen";
    static constexpr const char* SUB_SELECTION_SCREEN = "sub_selection_screen";
    static constexpr const char* GAME_SCREEN = "game_screen";

    // Home screen buttons.
    static AnalyticsEvent PlayButtonClicked();
    static AnalyticsEvent SettingButtonClicked();
    // "category_selected" with the cleaned category name (a category that opens a sub-selection).
    static AnalyticsEvent CategorySelected(const std::string& categoryName);
    // "category_selected" with a JSON menu's category name, not cleaned.
    static AnalyticsEvent CategorySelectedByJsonName(const std::string& jsonName);
    // "sub_category_selected" with the cleaned game template name.
    static AnalyticsEvent SubCategorySelected(const std::string& gameTemplateName);
    // "back_button" with "from_screen" (one of the constants above).
    static AnalyticsEvent BackButton(const std::string& fromScreen);
    // "time_spent": one parameter named after the minute group of `seconds` whose value is the
    // cleaned template name of a 2D game, or a 3D game's name as it is.
    static AnalyticsEvent TimeSpentIn2DGame(float seconds, const std::string& gameTemplateName);
    static AnalyticsEvent TimeSpentIn3DGame(float seconds, const std::string& gameName);
    // "game_sequence_completed": the minute group since the driver was created, and the cleaned
    // name of the sequence object.
    static AnalyticsEvent GameSequenceCompleted(float secondsSinceCreated, const std::string& sequenceName);
    // "mini_game_completed": the mini-game's own seconds group ("0-5 seconds" ... "1+ minute")
    // and the cleaned mini-game object name.
    static AnalyticsEvent MiniGameCompleted(const std::string& secondsGroup, const std::string& miniGameName);
    // Settings: "music_turn_on_off" / "SFX_Turn_on_off" with "status" "on" or "off".
    static AnalyticsEvent MusicTurnOnOff(bool on);
    static AnalyticsEvent SfxTurnOnOff(bool on);
    // Settings rate button: "Rate_button_tap" = "Rate_button_tap".
    static AnalyticsEvent RateButtonTap();
    // Privacy-options button.
    static AnalyticsEvent SettingsUmp();
    // Custom rate-us dialog: "user_action" = "<stars>_star_clicked".
    static AnalyticsEvent CustomRateUsPopup(int stars);
    // Store panel opened: "open_count" = "count".
    static AnalyticsEvent LurraStore();
    // "more_apps" from the home screen strip, and from the video interstitial's download button.
    static AnalyticsEvent MoreAppsFromStrip(const std::string& storeLink);
    static AnalyticsEvent MoreAppsFromVideo(const std::string& storeLink, const std::string& appleAppId);
    // The reminder notification that opened the app.
    static AnalyticsEvent NotificationClicked(std::int64_t notificationId);

    // Usage tracking.
    static AnalyticsEvent FirstAppOpen(const std::string& installerName, const std::string& installMode);
    static AnalyticsEvent AppOpen(const std::string& appName, const std::string& appVersion,
                                  int appOpenCounter);
    // "app_quit", "app_paused" or "app_resumed" with the six usage parameters, in this order.
    static AnalyticsEvent AppUsage(const std::string& eventName, const std::string& appName,
                                   const std::string& appVersion, int appOpenCounter,
                                   const std::string& sessionTimeGroup, double averagePlayDuration,
                                   double highestPlayDuration);
    static AnalyticsEvent GameLength(const std::string& sessionGroup);
};

}  // namespace Zavrin::Modules::Firebase::Analytics
