/*
 * Tests the conversion of text to a 16-bit whole number, the date and time texts made from a
 * DateTime, and the system clock that supplies such a moment. The first two run tables of fixed
 * cases and do not depend on the current time. The clock test changes TZ for the whole process and
 * restores it at the end.
 */
#include "base/text_format.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <tuple>

#include "base/clock.h"

namespace bsk {
namespace {

TEST(TextToWholeNumber, DecodesTheNumberConvention) {
    struct Case {
        const char* text;
        std::optional<std::int16_t> value;
    };
    const std::optional<std::int16_t> fails;
    // Blanks around a number are skipped, but one after the sign or between digits fails. Blanks
    // or a sign without digits give 0, while the empty text fails. A base from 2 to 36 may precede
    // the digits: 36#zz is 35 * 36 + 35 = 1295. The range is symmetrical, so -32768 fails although
    // an int16_t could hold it.
    const Case cases[] = {
        {"", fails},
        {"   ", 0},
        {"+", 0},
        {" - ", 0},
        {"5", 5},
        {"  42  ", 42},
        {"-17", -17},
        {"+5", 5},
        {"007", 7},
        {"+ 5", fails},
        {"- 5", fails},
        {"1 2", fails},
        {"1.0", fails},
        {"12a", fails},
        {"--5", fails},
        {"5-", fails},
        {"16#FF", 255},
        {"16#ff", 255},
        {"-16#fF", -255},
        {" 2#101 ", 5},
        {"36#zz", 1295},
        {"36#ZZ", 1295},
        {"8#17", 15},
        {"1#0", fails},
        {"0#0", fails},
        {"37#0", fails},
        {"2#102", fails},
        {"10#A", fails},
        {"16#G", fails},
        {"16#", fails},
        {"#5", fails},
        {"16 #F", fails},
        {"16#F F", fails},
        {"32767", 32767},
        {"-32767", -32767},
        {"32768", fails},
        {"-32768", fails},
        {"16#7FFF", 32767},
        {"16#8000", fails},
        {"99999999999999999999", fails},
        {"36#zzzzzzzzzzzzzz", fails},
        {"99999999999#1", fails},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textToWholeNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(ClockTexts, TwoDigitFieldsAndTwoBlanks) {
    struct Case {
        DateTime moment;
        const char* date;
        const char* time;
    };
    const Case cases[] = {
        {{2024, 3, 7, 14, 5, 9}, "03-07-24  ", "14:05:09  "},
        {{1999, 12, 31, 23, 59, 59}, "12-31-99  ", "23:59:59  "},
        {{2000, 1, 1, 0, 0, 0}, "01-01-00  ", "00:00:00  "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dateText(c.moment), c.date);
        EXPECT_EQ(timeText(c.moment), c.time);
    }
}

// The moment of t in the time zone TZ names, as the C library gives it.
DateTime localMoment(std::time_t t) {
    std::tm parts{};
    localtime_r(&t, &parts);
    // tm_year counts from 1900 and tm_mon from 0, so March 2024 arrives as 124 and 2.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

// The tuple compares year first and second last, which is time order. It holds references, so the
// moment must outlive the comparison.
auto ordered(const DateTime& moment) {
    return std::tie(moment.year, moment.month, moment.day, moment.hour, moment.minute,
                    moment.second);
}

TEST(ClockTexts, SystemClockGivesTheLocalTimeOfTheTimeZone) {
    const char* previous = std::getenv("TZ");
    // Copied because setenv may invalidate the text getenv points to.
    const std::string saved = previous != nullptr ? previous : "";
    // Zones 26 hours apart: a clock that ignored the zone would be wrong in one of them.
    for (const char* zone : {"UTC0", "XST-14", "YST12"}) {
        SCOPED_TRACE(zone);
        ::setenv("TZ", zone, 1);
        ::tzset();
        const DateTime before = localMoment(std::time(nullptr));
        const DateTime now = SystemClock().now();
        const DateTime after = localMoment(std::time(nullptr));
        // Reading the C library's time on both sides allows for a second ticking over in between.
        // The zones have no daylight saving, so local time does not jump back.
        EXPECT_LE(ordered(before), ordered(now));
        EXPECT_LE(ordered(now), ordered(after));
    }
    // A TZ that was not set is removed again, since an empty TZ is not the same as none.
    if (previous != nullptr) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

}  // namespace
}  // namespace bsk
