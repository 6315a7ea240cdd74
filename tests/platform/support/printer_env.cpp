// Test environment of the printer tests.
#include "platform/support/printer_env.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// Two printers; the PNG one bands, prints at 150 dpi and has an unprintable margin.
constexpr char kWinIni[] =
    "[windows]\r\n"
    "device=Office PDF,PDF,PDF:\r\n"
    "[devices]\r\n"
    "Office PDF=PDF,PDF:,FILE:\r\n"
    "Draft=PNG,LPT1:\r\n";
constexpr char kPrintersIni[] =
    "[Draft]\r\n"
    "Resolution=150\r\n"
    "Banding=1\r\n"
    "OffsetX=30\r\n"
    "OffsetY=20\r\n";

}  // namespace

void PrinterEnv::SetUp() {
    platform_user_reset();
    script_clear();
    script_clear_log_lines();
    std::string pattern = "/tmp/mvqlk-printers-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    windows_dir = pattern;
    platform_set_windows_directory(windows_dir.c_str());
    write_file("WIN.INI", kWinIni);
    write_file("PRINTERS.INI", kPrintersIni);
}

void PrinterEnv::TearDown() {
    platform_user_reset();
    script_clear();
    platform_set_windows_directory(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(windows_dir, ec);
}

void PrinterEnv::write_file(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
}

std::vector<std::string> PrinterEnv::spool_files() const { return test_programs::file_names(platform_spool_directory()); }

void draw_test_page(HDC dc, const char* words) {
    const int width = GetDeviceCaps(dc, HORZRES);
    const int height = GetDeviceCaps(dc, VERTRES);
    Rectangle(dc, 0, 0, width, height);
    const HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    const HGDIOBJ old_brush = SelectObject(dc, grey);
    Rectangle(dc, width / 4, height / 2, width / 2, height * 3 / 4);
    SelectObject(dc, old_brush);
    DeleteObject(grey);
    // An inverted band across the box: a raster operation a PDF draws as an image.
    const int rop = SetROP2(dc, R2_NOT);
    const HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, width / 8, height * 5 / 8, width * 5 / 8, height * 11 / 16);
    SelectObject(dc, old_pen);
    SetROP2(dc, rop);
    const HFONT font = CreateFontA(-GetDeviceCaps(dc, LOGPIXELSY) / 4, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                                   0, "Arial");
    const HGDIOBJ old_font = SelectObject(dc, font);
    TextOutA(dc, width / 10, height / 10, words, static_cast<int>(std::char_traits<char>::length(words)));
    SelectObject(dc, old_font);
    DeleteObject(font);
}
