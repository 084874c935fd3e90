/*
 * Does the calendar arithmetic and the text form of notification fire times. Moving a time goes
 * through a count of seconds since 1970 with no time zone involved, and the text form is what the
 * notification record stores and reads back.
 */
#include "sdk/notifications/Notification.h"

#include <chrono>
#include <cstdio>

namespace sdk::notifications {

engine::DeviceDateTime Notification::FireTimeAfter(const engine::DeviceDateTime& from, int minutes) {
    using namespace std::chrono;
    year_month_day date{year(from.year), month(unsigned(from.month)), day(unsigned(from.day))};
    long long total = (long long)(sys_days(date).time_since_epoch().count()) * 86400LL + from.hour * 3600LL +
                      from.minute * 60LL + from.second + (long long)minutes * 60LL;
    // Rounds towards the earlier day so that rest stays within 0 to 86399. A total of -1 gives day
    // -1 and rest 86399, which is 23:59:59; plain division would give day 0 and a negative time.
    long long days = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    long long rest = total - days * 86400;
    year_month_day moved{sys_days(std::chrono::days(days))};
    return engine::DeviceDateTime::FromCivil(int(moved.year()), int(unsigned(moved.month())),
                                             int(unsigned(moved.day())), int(rest / 3600),
                                             int(rest % 3600 / 60), int(rest % 60));
}

std::string Notification::FormatTime(const engine::DeviceDateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

std::optional<engine::DeviceDateTime> Notification::ParseTime(const std::string& text) {
    int y, mo, d, h, mi, s;
    char end;
    // The extra %c catches trailing text: a seventh conversion makes the count 7, so the input is
    // refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &end) != 6)
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60) {
        return std::nullopt;
    }
    return engine::DeviceDateTime::FromCivil(y, mo, d, h, mi, s);
}

}  // namespace sdk::notifications
