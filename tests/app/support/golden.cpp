// Golden files of the generator tests.
#include "app/support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/support/progress_env.h"

void expect_golden(const std::string& golden_path, const std::string& bytes) {
    if (std::getenv("MVQLK_UPDATE_GOLDEN") != nullptr) {
        std::filesystem::create_directories(std::filesystem::path(golden_path).parent_path());
        std::ofstream(golden_path, std::ios::binary) << bytes;
    }
    SCOPED_TRACE(golden_path);
    EXPECT_EQ(bytes, read_bytes(golden_path));
}
