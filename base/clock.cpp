/*
 * Reads the system clock as broken-down local time and turns such moments into fixed-width texts.
 * The two padded forms share one formatter, which differs only in its separator.
 */
#include "base/clock.h"

#include <cstdio>
#include <ctime>

namespace bsk {

DateTime SystemClock::now() const {
    std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0, hence the offsets.
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec};
}

namespace {

// Two digits of a clock field; any value keeps the text at two characters.
int twoDigits(int value) {
    // The second remainder lifts negatives into 0-99: 2024 gives 24, -5 gives 95.
    return ((value % 100) + 100) % 100;
}

std::string joined(int first, int second, int third, char separator) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d%c%02d%c%02d  ", twoDigits(first), separator,
                  twoDigits(second), separator, twoDigits(third));
    return text;
}

}  // namespace

std::string dateText(const DateTime& moment) {
    return joined(moment.month, moment.day, moment.year, '-');
}

std::string isoDateText(const DateTime& moment) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", moment.year, moment.month, moment.day);
    return text;
}

std::string timeText(const DateTime& moment) {
    return joined(moment.hour, moment.minute, moment.second, ':');
}

}  // namespace bsk
