// Test environment of the printer tests: a temporary Windows directory whose WIN.INI lists two
// printers, "Office PDF" (driver PDF, the default) and "Draft" (driver PNG, banding, 150 dpi,
// offsets in PRINTERS.INI), a clean window system and script, and helpers to read what a job wrote.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/support/programs.h"
#include "platform/win.h"

class PrinterEnv : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(const std::string& name) const { return windows_dir + "/" + name; }
    void write_file(const std::string& name, const std::string& bytes) const;
    // The files of the spool directory, sorted.
    std::vector<std::string> spool_files() const;
    static std::string run(const std::string& command, int* status = nullptr) { return test_programs::run(command, status); }
    static bool have_program(const char* name) { return test_programs::have_program(name); }

    std::string windows_dir;
};

// Draws a recognisable page on a printer DC: a frame, a filled box, an inverted band across it
// and the words given.
void draw_test_page(HDC dc, const char* words);
