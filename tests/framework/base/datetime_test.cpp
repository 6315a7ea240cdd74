// Date and time texts by the conventions of WIN.INI [intl].
#include "framework/base/datetime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "framework/base/support/base_env.h"
#include "platform/kernel/kernel.h"

namespace {

class DateTimeTest : public BaseEnv {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        BaseEnv::SetUp();
        intl("");
    }
    void TearDown() override {
        intl_reset();
        BaseEnv::TearDown();
    }
    // Writes WIN.INI with these [intl] lines and has them read afresh.
    void intl(const std::string& lines) {
        write_file("WIN.INI", "[intl]\r\n" + lines);
        intl_reset();
        intl_load(true);
    }
    static TimeValue at(int year, int month, int day, int hour, int minute, int second) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        return static_cast<TimeValue>(timegm(&tm));
    }
    static std::string format(TimeValue value, int flags) {
        char out[TIME_TEXT_SIZE] = "junk";
        EXPECT_EQ(time_format(out, value, flags), 1);
        return out;
    }
};

TEST_F(DateTimeTest, DefaultsWithoutIntlKeys) {
    const TimeValue t = at(2026, 3, 5, 14, 7, 9);
    EXPECT_EQ(format(t, TIME_DATE), "05/03/26");
    EXPECT_EQ(format(t, TIME_DATE | TIME_HM), "05/03/26  14:07");
    EXPECT_EQ(format(t, TIME_HMS), "14:07:09");
    EXPECT_EQ(format(t, TIME_DATE | TIME_HM | TIME_HMS), "05/03/26  14:07");
    EXPECT_EQ(format(t, 0), "");
    EXPECT_EQ(time_format(nullptr, t, TIME_DATE), 0);
}

TEST_F(DateTimeTest, ShortDatePatternsAndSeparators) {
    struct Case {
        const char* lines;
        const char* expected;
    };
    const Case cases[] = {
        {"sShortDate=M/d/yyyy\r\nsDate=/\r\n", "3/5/2026"},
        {"sShortDate=dd.MM.yyyy\r\nsDate=.\r\n", "05.03.2026"},
        {"sShortDate=yyyy-mm-dd\r\nsDate=-\r\n", "2026-03-05"},
        {"sShortDate=ddd/x/yy\r\n", "05//26"},  // "ddd": two digits; "x" writes nothing
        {"sShortDate=dd/mm/yy\r\nsDate=.\r\n", "05"},  // no "." in the pattern: one piece, the day
    };
    const TimeValue t = at(2026, 3, 5, 14, 7, 9);
    for (const Case& c : cases) {
        intl(c.lines);
        EXPECT_EQ(format(t, TIME_DATE), c.expected) << c.lines;
    }
}

TEST_F(DateTimeTest, TwelveHourClock) {
    struct Case {
        int hour, minute;
        const char* expected;
    };
    intl("iTime=0\r\ns1159=AM\r\ns2359=PM\r\niTLZero=0\r\n");
    const Case cases[] = {
        {14, 7, "2:07 PM"},
        {12, 30, "12:30 PM"},
        {0, 15, "12:15 AM"},
        {9, 5, "9:05 AM"},
        {23, 59, "11:59 PM"},
    };
    for (const Case& c : cases) EXPECT_EQ(format(at(2026, 3, 5, c.hour, c.minute, 0), TIME_HM), c.expected);

    intl("iTime=0\r\niTLZero=1\r\nsTime=.\r\n");
    EXPECT_EQ(format(at(2026, 3, 5, 14, 7, 9), TIME_HM), "02.07");  // no suffixes: nothing after
    EXPECT_EQ(format(at(2026, 3, 5, 14, 7, 9), TIME_HMS), "02.07.09");
    intl("iTLZero=0\r\n");
    EXPECT_EQ(format(at(2026, 3, 5, 9, 5, 0), TIME_HM), "9:05");
}

TEST_F(DateTimeTest, SettingsAreReadOnceUntilReloaded) {
    intl("sDate=-\r\n");
    write_file("WIN.INI", "[intl]\r\nsDate=.\r\n");
    intl_load(false);
    EXPECT_EQ(intl_formats().date_sep, '-');
    intl_load(true);
    EXPECT_EQ(intl_formats().date_sep, '.');
    // Over-long values are cut to their fields.
    intl("s1159=MORNING\r\nsShortDate=dd/mm/yyyy/dd/mm/yy\r\n");
    EXPECT_STREQ(intl_formats().am, "MOR");
    EXPECT_STREQ(intl_formats().short_date, "dd/mm/yyyy/dd");
}

TEST_F(DateTimeTest, StoredValuesOfBothReckonings) {
    EXPECT_EQ(format(TIME_1900_OFFSET + 1, TIME_DATE | TIME_HMS), "01/01/70  00:00:01");
    EXPECT_EQ(format(TIME_1900_OFFSET, TIME_DATE), "02/01/40");  // not above the offset: 1970-based
    // 64-bit values after 2038 are shown as they are.
    EXPECT_EQ(format(at(2039, 1, 20, 3, 14, 8), TIME_DATE | TIME_HMS), "20/01/39  03:14:08");
    EXPECT_EQ(format(at(2200, 6, 1, 0, 0, 0), TIME_DATE), "01/06/00");
}

TEST_F(DateTimeTest, TodayAndNowAndBoundedOutput) {
    SYSTEMTIME fixed{};
    fixed.wYear = 2026;
    fixed.wMonth = 3;
    fixed.wDay = 5;
    fixed.wHour = 14;
    fixed.wMinute = 7;
    fixed.wSecond = 9;
    platform_set_fixed_time(&fixed);
    char out[TIME_TEXT_SIZE];
    EXPECT_EQ(time_now(), at(2026, 3, 5, 14, 7, 9));
    ASSERT_EQ(time_format_today(out), 1);
    EXPECT_STREQ(out, "05/03/26");
    ASSERT_EQ(time_format_now(out), 1);
    EXPECT_STREQ(out, "14:07");
    ASSERT_EQ(time_format_stamp(out), 1);
    EXPECT_STREQ(out, "05/03/26  14:07");
    platform_set_fixed_time(nullptr);

    char small[6];
    EXPECT_EQ(time_format(small, at(2026, 3, 5, 14, 7, 9), TIME_DATE | TIME_HMS, sizeof small), 1);
    EXPECT_STREQ(small, "05/03");
}

}  // namespace
