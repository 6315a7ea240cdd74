// Golden files of the generator tests.
#include "app/support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/support/progress_env.h"
#include "platform/kernel/system.h"

// Compares generated bytes with a stored file, and pins the clock so that times in the output
// repeat from run to run. When MVQLK_UPDATE_GOLDEN is set, even to an empty value, the file is
// written first and the comparison reads back those same bytes.
void expect_golden(const std::string& golden_path, const std::string& bytes) {
    if (std::getenv("MVQLK_UPDATE_GOLDEN") != nullptr) {
        std::filesystem::create_directories(std::filesystem::path(golden_path).parent_path());
        std::ofstream(golden_path, std::ios::binary) << bytes;
    }
    SCOPED_TRACE(golden_path);
    EXPECT_EQ(bytes, read_bytes(golden_path));
}

void golden_fix_clock(bool fixed) {
    SYSTEMTIME at{};
    at.wYear = 1997;
    at.wMonth = 3;
    at.wDay = 14;
    at.wHour = 9;
    at.wMinute = 5;
    platform_set_fixed_time(fixed ? &at : nullptr);
}
