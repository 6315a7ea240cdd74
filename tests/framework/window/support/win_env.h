// Test environment of the window framework: a temporary Windows directory (where MVQLK.INI and
// WIN.INI live), a fresh input script with its log, the program's string table, and a window
// system, class registry and hook tables as at start.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/types.h"

class WinEnv : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads an input script (replacing the one before) and empties the log.
    void script(const char* text);
    // The lines logged since the last script() (message boxes, help calls, beeps, ...).
    const std::vector<std::string>& log() const;

    // A file of the Windows directory.
    std::string path(const std::string& name) const;
    void write_file(const std::string& name, const std::string& bytes) const;

    // Registers string resources for this test (replacing those of the same number).
    static void add_string(UINT id, const char* text);

    // Sends every message waiting in the queue (stops at the quit message, which stays posted).
    static void pump();

    // A visible top-level window of a class of its own (registered on first use with the
    // procedure, DefWindowProcA when none is given), for controls to live in.
    static HWND plain_window(const char* class_name, DWORD style, int width, int height, WNDPROC proc = nullptr,
                             HMENU menu = 0);

    std::string windows_dir;
};
