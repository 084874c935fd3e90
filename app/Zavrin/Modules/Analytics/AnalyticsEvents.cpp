/*
 * Builds the analytics events as plain values: a fixed name, or the caller's in AppUsage, plus
 * parameters in a fixed order. The builders keep no state and send nothing; the caller passes the
 * result to AnalyticsHandler::LogEvent. Names taken from game objects or templates go through
 * Clean first, while screen names, links, versions and ready-made time groups are passed on
 * unchanged.
 */
#include "app/Zavrin/Modules/Analytics/AnalyticsEvents.h"

#include "app/Zavrin/Modules/Analytics/AnalyticsHandler.h"

namespace Zavrin::Modules::Firebase::Analytics {
namespace {
// Gives one name to a template and its copies, so "Cake.template" and "Cake(Clone)" are both
// reported as "Cake".
std::string Clean(const std::string& name) {
    return AnalyticsHandler::RemoveTemplateAndCloneText(name);
}
const char* OnOff(bool on) {
    return on ? "on" : "off";
}
}  // namespace

AnalyticsEvent AnalyticsEvents::PlayButtonClicked() {
    return {"play_button_clicked", {}};
}
AnalyticsEvent AnalyticsEvents::SettingButtonClicked() {
    return {"setting_button_clicked", {}};
}

AnalyticsEvent AnalyticsEvents::CategorySelected(const std::string& categoryName) {
    return {"category_selected", {{"category_name", Clean(categoryName)}}};
}

// Shares its event and parameter name with CategorySelected, so both kinds of menu are counted
// together. The name is not cleaned, so a "/" in it is kept.
AnalyticsEvent AnalyticsEvents::CategorySelectedByJsonName(const std::string& jsonName) {
    return {"category_selected", {{"category_name", jsonName}}};
}

AnalyticsEvent AnalyticsEvents::SubCategorySelected(const std::string& gameTemplateName) {
    return {"sub_category_selected", {{"sub_category_name", Clean(gameTemplateName)}}};
}

AnalyticsEvent AnalyticsEvents::BackButton(const std::string& fromScreen) {
    return {"back_button", {{"from_screen", fromScreen}}};
}

// The time group is the parameter's name, not its value: 90 seconds in "Cake.template" gives
// "min_1_5" = "Cake". The set of parameter names therefore follows the groups in GetTimeGroups,
// and changing a group there changes this event.
AnalyticsEvent AnalyticsEvents::TimeSpentIn2DGame(float seconds, const std::string& gameTemplateName) {
    return {"time_spent", {{AnalyticsHandler::GetTimeGroups(seconds), Clean(gameTemplateName)}}};
}

AnalyticsEvent AnalyticsEvents::TimeSpentIn3DGame(float seconds, const std::string& gameName) {
    return {"time_spent", {{AnalyticsHandler::GetTimeGroups(seconds), gameName}}};
}

// Takes raw seconds and groups them here, so 400 seconds is sent as "min_5_10".
AnalyticsEvent AnalyticsEvents::GameSequenceCompleted(float secondsSinceCreated,
                                                      const std::string& sequenceName) {
    return {"game_sequence_completed",
            {{"time_taken", AnalyticsHandler::GetTimeGroups(secondsSinceCreated)},
             {"sequence_name", Clean(sequenceName)}}};
}

// Its "time_taken" is already a group chosen by the mini-game and is passed on as it is. The
// values differ from the "min_" groups that GameSequenceCompleted sends under the same parameter
// name.
AnalyticsEvent AnalyticsEvents::MiniGameCompleted(const std::string& secondsGroup,
                                                  const std::string& miniGameName) {
    return {"mini_game_completed", {{"time_taken", secondsGroup}, {"game_name", Clean(miniGameName)}}};
}

AnalyticsEvent AnalyticsEvents::MusicTurnOnOff(bool on) {
    return {"music_turn_on_off", {{"status", OnOff(on)}}};
}
// The mixed case is part of the event name that analytics peers read, so it must not be aligned
// with "music_turn_on_off".
AnalyticsEvent AnalyticsEvents::SfxTurnOnOff(bool on) {
    return {"SFX_Turn_on_off", {{"status", OnOff(on)}}};
}
AnalyticsEvent AnalyticsEvents::RateButtonTap() {
    return {"Rate_button_tap", {{"Rate_button_tap", "Rate_button_tap"}}};
}
AnalyticsEvent AnalyticsEvents::SettingsUmp() {
    return {"settings_ump", {}};
}

// The star count becomes part of the text, so 4 gives "4_star_clicked". The number is not
// range-checked here.
AnalyticsEvent AnalyticsEvents::CustomRateUsPopup(int stars) {
    return {"custom_rateus_popup", {{"user_action", std::to_string(stars) + "_star_clicked"}}};
}

AnalyticsEvent AnalyticsEvents::LurraStore() {
    return {"lurra_store", {{"open_count", "count"}}};
}

// The two "more_apps" builders share one event name and are told apart by "location"; the video
// one also carries the Apple app id.
AnalyticsEvent AnalyticsEvents::MoreAppsFromStrip(const std::string& storeLink) {
    return {"more_apps", {{"store_link", storeLink}, {"location", "home_screen_scroll"}}};
}

AnalyticsEvent AnalyticsEvents::MoreAppsFromVideo(const std::string& storeLink,
                                                  const std::string& appleAppId) {
    return {"more_apps",
            {{"store_link", storeLink},
             {"apple_app_id", appleAppId},
             {"location", "interstitial_video_more_app"}}};
}

// The id is passed as a 64-bit integer, not turned into text as the star count is.
AnalyticsEvent AnalyticsEvents::NotificationClicked(std::int64_t notificationId) {
    return {"notification_clicked", {{"notification_id", notificationId}}};
}

AnalyticsEvent AnalyticsEvents::FirstAppOpen(const std::string& installerName,
                                             const std::string& installMode) {
    return {"first_app_open", {{"app_installer_name", installerName}, {"install_mode", installMode}}};
}

AnalyticsEvent AnalyticsEvents::AppOpen(const std::string& appName, const std::string& appVersion,
                                        int appOpenCounter) {
    return {"app_open",
            {{"app_name", appName}, {"app_version", appVersion}, {"app_open_counter", appOpenCounter}}};
}

// Quit, pause and resume share this builder so that their parameters stay identical; only the
// event name differs. The counter and the two durations go out as numbers, the session time as a
// group text.
AnalyticsEvent AnalyticsEvents::AppUsage(const std::string& eventName, const std::string& appName,
                                         const std::string& appVersion, int appOpenCounter,
                                         const std::string& sessionTimeGroup, double averagePlayDuration,
                                         double highestPlayDuration) {
    return {eventName,
            {{"app_name", appName},
             {"app_version", appVersion},
             {"app_open_counter", appOpenCounter},
             {"session_time_group", sessionTimeGroup},
             {"average_play_duration", averagePlayDuration},
             {"highest_play_duration", highestPlayDuration}}};
}

// Expects a group from AppUsageDataHandler::SessionGroup such as "1-5 minutes", not one of the
// "min_" groups.
AnalyticsEvent AnalyticsEvents::GameLength(const std::string& sessionGroup) {
    return {"game_length", {{"length", sessionGroup}}};
}

}  // namespace Zavrin::Modules::Firebase::Analytics
