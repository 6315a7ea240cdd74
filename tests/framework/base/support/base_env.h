// Test environment of the framework's base services: a temporary Windows directory (where
// MVQLK.INI and WIN.INI live), a fresh input script with its log, and the program's string table.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

class BaseEnv : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads an input script (replacing the one before) and empties the log.
    void script(const char* text);
    // The lines logged since the last script() (message boxes, beeps, ...).
    const std::vector<std::string>& log() const;
    // The message-box lines of the log, in order (beeps and other lines left out).
    std::vector<std::string> boxes() const;

    // A file of the Windows directory.
    std::string path(const std::string& name) const;
    void write_file(const std::string& name, const std::string& bytes) const;
    std::string read_file(const std::string& name) const;

    std::string windows_dir;
};
