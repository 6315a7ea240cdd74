// Test environment of the report writer: a temporary Windows directory without a printer, the
// program's strings plus the report writer's own texts, an input script for message boxes, and a
// plain text report opened on a file of the directory.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The bytes of a file ("" when it cannot be read).
std::string read_bytes(const std::string& file);

class ReportEnv : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void script(const char* text);
    const std::vector<std::string>& log() const;
    // The number of message boxes logged whose line holds the part.
    int boxes(const char* part) const;
    std::string path(const std::string& name) const;
    std::string read_file(const std::string& name) const;

    // Makes the output kind current with the layout state reset and the geometry derived again
    // (on A4 with the default margins), with no report open.
    void use_kind(int kind, bool with_header = true, bool with_footer = true);
    // Opens a report of the kind (2 text, 3-6 RTF) to the named file of the directory.
    bool begin_file(int kind, const std::string& name, const char* title = "Report");

    std::string dir;
};
