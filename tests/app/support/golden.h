// Golden files of the generator tests: MVQLK_UPDATE_GOLDEN=1 rewrites the expected file from what
// the generator wrote.
#pragma once

#include <string>

// Compares the bytes with the golden file at the path (under the test data folder).
void expect_golden(const std::string& golden_path, const std::string& bytes);

// The clock of the golden files' headers: 14 March 1997, 09:05; false gives the real clock back.
void golden_fix_clock(bool fixed = true);
