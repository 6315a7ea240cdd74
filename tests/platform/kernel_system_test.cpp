#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/kernel/kernel.h"

namespace {

TEST(KernelVersion, DefaultIsFourZeroAndTestsMaySetIt) {
    DWORD v = GetVersion();
    EXPECT_EQ(LOBYTE(v), 4);
    EXPECT_EQ(HIBYTE(v), 0);
    EXPECT_EQ(HIWORD(v), 1381);
    platform_set_version(0x0000'5F03);  // 3.95
    EXPECT_EQ(LOBYTE(GetVersion()), 3);
    EXPECT_EQ(HIBYTE(GetVersion()), 95);
    platform_set_version(PLATFORM_DEFAULT_VERSION);
    EXPECT_EQ(GetVersion(), PLATFORM_DEFAULT_VERSION);
}

TEST(KernelTime, FixedTimeIsAnsweredEverywhere) {
    const SYSTEMTIME fixed{2026, 3, 0, 5, 14, 7, 9, 0};
    platform_set_fixed_time(&fixed);
    SYSTEMTIME local{};
    GetLocalTime(&local);
    EXPECT_EQ(local.wYear, 2026);
    EXPECT_EQ(local.wMonth, 3);
    EXPECT_EQ(local.wDay, 5);
    EXPECT_EQ(local.wDayOfWeek, 4);  // a Thursday
    EXPECT_EQ(local.wHour, 14);
    EXPECT_EQ(local.wMinute, 7);
    EXPECT_EQ(local.wSecond, 9);

    // The same instant in UTC and as seconds since 1970.
    std::time_t t = platform_time_now();
    std::tm utc{};
    gmtime_r(&t, &utc);
    SYSTEMTIME system{};
    GetSystemTime(&system);
    EXPECT_EQ(system.wHour, utc.tm_hour);
    EXPECT_EQ(system.wDay, utc.tm_mday);
    std::tm back{};
    localtime_r(&t, &back);
    EXPECT_EQ(back.tm_hour, 14);

    platform_set_fixed_time(nullptr);
    EXPECT_NEAR(static_cast<double>(platform_time_now()), static_cast<double>(std::time(nullptr)), 5.0);
}

TEST(KernelClock, VirtualClockMovesOnlyWhenAdvanced) {
    DWORD start = GetTickCount();
    EXPECT_EQ(GetTickCount(), start);
    Sleep(5000);
    EXPECT_EQ(GetTickCount(), start + 5000);
    platform_clock_advance(100);
    EXPECT_EQ(platform_clock_ms(), start + 5100);
}

TEST(KernelTemp, UniqueTemporaryFilesAreCreatedPrivately) {
    char dir[MAX_PATH];
    DWORD n = GetTempPathA(sizeof dir, dir);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(dir[n - 1], '/');
    EXPECT_EQ(GetTempPathA(2, dir), n + 1) << "too small: the size needed";
    GetTempPathA(sizeof dir, dir);

    char first[MAX_PATH], second[MAX_PATH];
    UINT a = GetTempFileNameA(dir, "mvqlk", 0, first);
    UINT b = GetTempFileNameA(dir, "mvqlk", 0, second);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_STRNE(first, second);
    EXPECT_EQ(std::string(first).rfind(std::string(dir) + "mvq", 0), 0u) << first;
    EXPECT_EQ(std::string(first).substr(std::strlen(first) - 4), ".tmp");
    struct stat st{};
    ASSERT_EQ(stat(first, &st), 0) << "the file exists, empty";
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    unlink(first);
    unlink(second);

    char named[MAX_PATH];
    EXPECT_EQ(GetTempFileNameA("/nonexistent-dir", "ab", 0x1A2B, named), 0x1A2Bu);  // only formed
    EXPECT_STREQ(named, "/nonexistent-dir/ab1A2B.tmp");
    EXPECT_EQ(GetTempFileNameA("/nonexistent-dir", "ab", 0, named), 0u);
    std::string too_long(MAX_PATH, 'd');
    EXPECT_EQ(GetTempFileNameA(too_long.c_str(), "x", 0, named), 0u);
}

TEST(KernelArithmetic, MulDivRoundsHalfAwayFromZero) {
    struct Case {
        int a, b, c, result;
    };
    const Case cases[] = {
        {10, 3, 4, 8}, {10, 1, 4, 3}, {-10, 1, 4, -3}, {10, -1, 4, -3}, {7, 1, 2, 4},
        {1 << 30, 4, 8, 1 << 29}, {5, 5, 0, -1}, {1 << 30, 1 << 30, 1, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

}  // namespace
