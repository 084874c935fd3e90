/*
 * Keeps the app's notification channels and its scheduled and displayed notifications in memory,
 * mirrored to a JSON record. Public calls that use this state run Load first, which reads the
 * record once per run and moves overdue entries to the displayed list. Calls that change something
 * then end in Save, which writes out the whole state again. Both send methods meet in Schedule,
 * which keeps ids unique across the two lists.
 */
#include "sdk/notifications/NotificationCenter.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "sdk/common/SdkScript.h"

namespace sdk::notifications {
namespace {

using Json = nlohmann::ordered_json;

// nextId is the id the next SendNotification will use; loaded tells Load that the record has
// already been tried in this run.
struct State {
    bool loaded = false;
    int nextId = 1;
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
    std::vector<ScheduledNotification> displayed;
};

State& S() {
    static State state;
    return state;
}

// Tuples compare field by field from the year down, so comparing two keys orders the times
// chronologically.
auto Key(const engine::DeviceDateTime& t) {
    return std::make_tuple(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

const char* StyleName(NotificationStyle style) {
    return style == NotificationStyle::BigTextStyle ? "BigText" : "None";
}

// The keys written here must match those FromJson reads; a renamed key would make older records
// malformed or silently fall back to defaults.
Json ToJson(const ScheduledNotification& entry) {
    const Notification& n = entry.notification;
    return Json{{"id", entry.id},
                {"channel", entry.channel},
                {"title", n.title},
                {"body", n.text},
                {"fireTime", Notification::FormatTime(n.fireTime)},
                {"smallIcon", n.smallIcon},
                {"largeIcon", n.largeIcon},
                {"style", StyleName(n.style)},
                {"autoCancel", n.shouldAutoCancel}};
}

// Throws nlohmann's errors on a malformed entry; Load catches them.
ScheduledNotification FromJson(const Json& json) {
    ScheduledNotification entry;
    // The id, channel, title, body and fire time are required, and at() throws when one is
    // missing. The icons, style and auto-cancel flag fall back to defaults instead.
    entry.id = json.at("id").get<int>();
    entry.channel = json.at("channel").get<std::string>();
    Notification& n = entry.notification;
    n.title = json.at("title").get<std::string>();
    n.text = json.at("body").get<std::string>();
    auto time = Notification::ParseTime(json.at("fireTime").get<std::string>());
    if (!time) throw std::runtime_error("bad fireTime");
    n.fireTime = *time;
    n.smallIcon = json.value("smallIcon", "");
    n.largeIcon = json.value("largeIcon", "");
    n.style =
        json.value("style", "None") == "BigText" ? NotificationStyle::BigTextStyle : NotificationStyle::None;
    n.shouldAutoCancel = json.value("autoCancel", true);
    return entry;
}

void Save() {
    State& s = S();
    Json channels = Json::array(), scheduled = Json::array(), displayed = Json::array();
    for (auto& c : s.channels) {
        channels.push_back(Json{{"id", c.id},
                                {"name", c.name},
                                {"description", c.description},
                                {"importance", int(c.importance)}});
    }
    for (auto& e : s.scheduled) scheduled.push_back(ToJson(e));
    for (auto& e : s.displayed) displayed.push_back(ToJson(e));
    Json root = {
        {"nextId", s.nextId}, {"channels", channels}, {"scheduled", scheduled}, {"displayed", displayed}};
    std::string folder = engine::Application::persistentDataPath();
    // The folder is created first because it may not exist yet. A failure is only logged, so the
    // change still holds in memory for this run and goes out with the next successful Save.
    if (!engine::Files::CreateDirectory(folder) ||
        !engine::Files::WriteAllText(NotificationCenter::RecordPath(), root.dump(2) + "\n")) {
        engine::Log::Error("Notifications: the record could not be written; the previous one is kept.");
    }
}

// Due notifications were shown by the platform while the app was away.
void MoveDueToDisplayed(State& s) {
    auto now = Key(engine::Device::Now());
    // Entries still in the future stay in front and due ones go to the back, both in their old
    // order. With now at 09:30:00, an entry for 09:30:00 counts as due and one for 09:30:01 stays
    // scheduled.
    auto due = std::stable_partition(
        s.scheduled.begin(), s.scheduled.end(),
        [&](const ScheduledNotification& e) { return Key(e.notification.fireTime) > now; });
    // The copy into displayed has to come before the erase, which invalidates the due range.
    s.displayed.insert(s.displayed.end(), due, s.scheduled.end());
    s.scheduled.erase(due, s.scheduled.end());
}

void Load() {
    State& s = S();
    if (s.loaded) return;
    // Set before reading, so a missing or malformed record is not tried again on every call.
    s.loaded = true;
    auto text = engine::Files::ReadAllText(NotificationCenter::RecordPath());
    if (!text) return;
    // With exceptions turned off, a syntax error yields a discarded value, which is not an object
    // and so ends in the same catch as a bad entry.
    Json root = Json::parse(*text, nullptr, false);
    try {
        if (!root.is_object()) throw std::runtime_error("not an object");
        // The record is built up in a separate State and moved in only when every entry has
        // parsed. One bad entry therefore leaves the live state empty rather than half filled. Its
        // loaded flag must be true, or the move would clear the one set above.
        State loaded;
        loaded.loaded = true;
        // Ids start at 1, so a stored value of 0 or less is raised to 1.
        loaded.nextId = std::max(1, root.value("nextId", 1));
        for (auto& c : root.at("channels")) {
            loaded.channels.push_back({c.at("id").get<std::string>(), c.value("name", ""),
                                       c.value("description", ""), Importance(c.value("importance", 3))});
        }
        for (auto& e : root.at("scheduled")) loaded.scheduled.push_back(FromJson(e));
        for (auto& e : root.at("displayed")) loaded.displayed.push_back(FromJson(e));
        s = std::move(loaded);
    } catch (const std::exception&) {
        engine::Log::Error("Notifications: " + NotificationCenter::RecordPath() +
                           " is malformed; starting with no record.");
        return;
    }
    // This move is not saved by itself; it reaches the disk with the next Save, and until then a
    // new launch works it out again from the fire times.
    MoveDueToDisplayed(s);
}

bool HasChannel(const std::string& id) {
    auto& channels = S().channels;
    return std::any_of(channels.begin(), channels.end(),
                       [&](const NotificationChannel& c) { return c.id == id; });
}

// Callers must have run Load and checked the channel. The id is removed from both lists before the
// new entry goes in, so rescheduling a notification that was already displayed also takes it off
// the displayed list.
void Schedule(const Notification& notification, const std::string& channelId, int id) {
    State& s = S();
    auto same = [id](const ScheduledNotification& e) { return e.id == id; };
    s.scheduled.erase(std::remove_if(s.scheduled.begin(), s.scheduled.end(), same), s.scheduled.end());
    s.displayed.erase(std::remove_if(s.displayed.begin(), s.displayed.end(), same), s.displayed.end());
    s.scheduled.push_back({id, channelId, notification});
    // Keeps automatic ids clear of explicit ones: with nextId 4, explicit id 10 moves it to 11,
    // while explicit id 2 leaves it at 4.
    s.nextId = std::max(s.nextId, id + 1);
    engine::Log::Info("Notifications: scheduled #" + std::to_string(id) + " \"" + notification.title +
                      "\" for " + Notification::FormatTime(notification.fireTime) + ".");
    Save();
}

}  // namespace

ENGINE_STATICS_RESET(NotificationCenter) {
    NotificationCenter::Reset();
}

void NotificationCenter::Reset() {
    // The fresh state has loaded false, so the next call reads the record from disk again.
    S() = State();
}

std::string NotificationCenter::RecordPath() {
    return engine::Application::persistentDataPath() + "/notifications.json";
}

void NotificationCenter::RegisterNotificationChannel(const NotificationChannel& channel) {
    Load();
    auto& channels = S().channels;
    auto it = std::find_if(channels.begin(), channels.end(),
                           [&](const NotificationChannel& c) { return c.id == channel.id; });
    // An update replaces the whole channel in place, so the channel keeps its position in the
    // list.
    if (it != channels.end())
        *it = channel;
    else
        channels.push_back(channel);
    engine::Log::Info("Notifications: channel \"" + channel.id + "\" registered.");
    Save();
}

std::vector<NotificationChannel> NotificationCenter::GetNotificationChannels() {
    Load();
    return S().channels;
}

int NotificationCenter::SendNotification(const Notification& notification, const std::string& channelId) {
    Load();
    if (!HasChannel(channelId)) {
        engine::Log::Error("Notifications: channel \"" + channelId +
                           "\" is not registered; nothing was scheduled.");
        return -1;
    }
    // Schedule advances nextId past this id, so nothing needs to be incremented here.
    int id = S().nextId;
    Schedule(notification, channelId, id);
    return id;
}

void NotificationCenter::SendNotificationWithExplicitID(const Notification& notification,
                                                        const std::string& channelId, int id) {
    Load();
    if (!HasChannel(channelId)) {
        engine::Log::Error("Notifications: channel \"" + channelId +
                           "\" is not registered; nothing was scheduled.");
        return;
    }
    Schedule(notification, channelId, id);
}

void NotificationCenter::CancelAllScheduledNotifications() {
    Load();
    S().scheduled.clear();
    engine::Log::Info("Notifications: all scheduled notifications cancelled.");
    Save();
}

void NotificationCenter::CancelAllDisplayedNotifications() {
    Load();
    S().displayed.clear();
    engine::Log::Info("Notifications: all displayed notifications cancelled.");
    Save();
}

std::optional<NotificationIntent> NotificationCenter::GetLastNotificationIntent() {
    Load();
    if (common::SdkScript::IsNull("notifications.openedFrom")) return std::nullopt;
    int id = int(common::SdkScript::Number("notifications.openedFrom", 0.0));
    NotificationIntent intent;
    intent.id = id;
    // Both lists are searched because the tapped notification may be in either. When neither holds
    // the id, the intent still carries it, with an empty channel and default content.
    for (auto* list : {&S().displayed, &S().scheduled}) {
        for (auto& entry : *list) {
            if (entry.id == id) {
                intent.channel = entry.channel;
                intent.notification = entry.notification;
            }
        }
    }
    return intent;
}

std::vector<ScheduledNotification> NotificationCenter::ScheduledNotifications() {
    Load();
    return S().scheduled;
}

std::vector<ScheduledNotification> NotificationCenter::DisplayedNotifications() {
    Load();
    return S().displayed;
}

}  // namespace sdk::notifications
