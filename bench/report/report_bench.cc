// Benchmark of the report writer (not a test). Each figure of table and print is the best of RUNS
// runs against a baseline measured in the same run:
//   table TEXT|RTF  a report of 20,000 rows x 4 columns (one table) written as a text or RTF file,
//                   against writing the same cells, one line per row, with the line writer;
//   wrap MB         a word-wrapped paragraph of MB and of 2 x MB megabytes in a text report, in
//                   alternating samples of many reports each (RUNS samples of each size);
//   print LINES     LINES lines printed as paragraphs on a PDF printer, against drawing the same
//                   strings in the body font on a memory DC of the page's size, a page at a time.
//
// Usage: report_bench WORK_DIR table|wrap|print ARG [RUNS]; prints one line of figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "framework/base/path.h"
#include "framework/base/stream.h"
#include "framework/draw/printer.h"
#include "platform/gdi/printer.h"
#include "platform/script/script.h"
#include "platform/win.h"
#include "report/report.h"
#include "resources/resources.h"

namespace {

template <typename F>
double best_s(int runs, F&& f) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// The time of one call of f, averaged over repeat calls in a row.
template <typename F>
double sample_s(int repeat, F&& f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeat; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeat;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Every report ends with an information box: the script answers it.
void answer_boxes() { script_load_text("answer ok\nanswer ok\nanswer ok\nanswer ok\n"); }

struct Cells {
    std::vector<std::string> a, b, c, d;
};

Cells make_cells(int rows) {
    Cells cells;
    for (int i = 0; i < rows; ++i) {
        cells.a.push_back("TABLE" + std::to_string(i / 40));
        cells.b.push_back("COLUMN_" + std::to_string(i));
        cells.c.push_back(i % 3 ? "CHAR(40)" : "INTEGER");
        cells.d.push_back(std::to_string(i % 97));
    }
    return cells;
}

void direct_lines(const std::string& file, const Cells& cells) {
    char name[PATH_BUF_SIZE];
    std::snprintf(name, sizeof name, "%s", file.c_str());
    Stream* s = stream_open(0, name, FM_CREATE);
    std::string line;
    for (std::size_t i = 0; i < cells.a.size(); ++i) {
        line = cells.a[i] + " " + cells.b[i] + " " + cells.c[i] + " " + cells.d[i];
        stream_write_line(line.c_str(), s, false, true);
    }
    stream_close(s);
}

void table_report(int kind, const std::string& file, const Cells& cells) {
    answer_boxes();
    rpt_set_output_kind(kind);
    rpt_set_destination_file();
    rpt_set_output_file(file.c_str());
    rpt_begin(0, "Bench");
    ReportFrame table{};
    rpt_table_frame_init(&table);
    rpt_table_add_column(&table, "Table", 12, 12 * 144, 0, 0);
    rpt_table_add_column(&table, "Column", 14, 14 * 144, 0, 0);
    rpt_table_add_column(&table, "Type", 10, 10 * 144, 0, 0);
    rpt_table_add_column(&table, "Len", 4, 4 * 144, 0, 0);
    rpt_table_frame_open(&table);
    for (std::size_t i = 0; i < cells.a.size(); ++i)
        rpt_table_add_row(cells.a[i].c_str(), cells.b[i].c_str(), cells.c[i].c_str(), cells.d[i].c_str(), nullptr);
    rpt_table_frame_close();
    rpt_end(0);
}

std::string words(std::size_t bytes) {
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> length(1, 12), letter('a', 'z');
    std::string text;
    text.reserve(bytes + 16);
    while (text.size() < bytes) {
        for (int n = length(random); n > 0; --n) text += static_cast<char>(letter(random));
        text += ' ';
    }
    return text;
}

void wrap_report(const std::string& file, const std::string& text) {
    answer_boxes();
    rpt_set_output_kind(RPT_TEXT);
    rpt_set_destination_file();
    rpt_set_output_file(file.c_str());
    rpt_begin(0, "Wrap");
    rpt_paragraph(text.c_str(), 0, 0, 0, 0, RUN_WRAP, 0);
    rpt_end(0);
}

std::vector<std::string> print_lines(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("Line " + std::to_string(i) + ": TABLE CUSTOMER, column NAME CHAR(40) NOT NULL");
    return lines;
}

void print_report(const std::vector<std::string>& lines) {
    rpt_set_destination_print();
    rpt_begin(0, "Print");
    for (const std::string& line : lines) rpt_paragraph(line.c_str(), 0, 0, 0, 0, 0, 0);
    rpt_end(0);
}

// The same strings drawn with the body font at the printer's resolution, page after page on one
// memory DC of the page's size; lines as far apart as the report puts them.
void draw_lines(const std::vector<std::string>& lines) {
    const int dpi = prn_dpi_y();
    const int width = rpt_mm_to_twips(210) * prn_dpi_x() / 1440, height = rpt_mm_to_twips(297) * dpi / 1440;
    const HDC screen = GetDC(0);
    const HDC mem = CreateCompatibleDC(screen);
    const HBITMAP page = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ old_bitmap = SelectObject(mem, page);
    const HFONT font = CreateFontA(-(10 * dpi / 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    const HGDIOBJ old_font = SelectObject(mem, font);
    const RECT all{0, 0, width, height};
    const int step = 48 * dpi / 300, per_page = (height - 400) / step;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int on_page = static_cast<int>(i) % per_page;
        if (on_page == 0) FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        TextOutA(mem, 100, 200 + on_page * step, lines[i].c_str(), static_cast<int>(lines[i].size()));
    }
    SelectObject(mem, old_font);
    DeleteObject(font);
    SelectObject(mem, old_bitmap);
    DeleteObject(page);
    DeleteDC(mem);
    ReleaseDC(0, screen);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::string work = argv[1], what = argv[2], arg = argv[3];
    const int runs = argc > 4 ? std::atoi(argv[4]) : 3;
    platform_set_windows_directory(work.c_str());
    resources_install();
    if (what == "print")
        std::ofstream(work + "/WIN.INI") << "[windows]\r\ndevice=Bench PDF,PDF,PDF:\r\n[devices]\r\nBench PDF=PDF,PDF:\r\n";
    prn_init();
    rpt_reset_defaults();

    if (what == "table") {
        const int kind = arg == "RTF" ? 3 : RPT_TEXT;
        const Cells cells = make_cells(20000);
        const double direct = best_s(runs, [&] { direct_lines(work + "/direct.txt", cells); });
        const double report = best_s(runs, [&] { table_report(kind, work + "/report.out", cells); });
        std::printf("table %s 20000 x 4: direct %.4f s, report %.4f s, ratio %.2f\n", arg.c_str(), direct, report,
                    report / direct);
    } else if (what == "wrap") {
        // One report of ARG MB takes some 10 ms: a sample repeats it until it has run for about
        // 250 ms, and samples of ARG and 2 x ARG MB alternate, so that a spell of load on the
        // machine falls on both sizes alike. The figures are per report: the median and the best
        // sample of each size; the ratio of the medians, the median of the ratios of neighbouring
        // samples, and the ratio of the bests (the least steady of the three).
        const double mb = std::atof(arg.c_str());
        const std::string one = words(static_cast<std::size_t>(mb * 1024 * 1024));
        const std::string two = words(static_cast<std::size_t>(2 * mb * 1024 * 1024));
        const std::string file = work + "/wrap.txt";
        const double single = best_s(3, [&] { wrap_report(file, one); });
        const int repeat = std::max(1, static_cast<int>(0.25 / std::max(single, 1e-6)));
        std::vector<double> small, large;
        for (int i = 0; i < std::max(runs, 1); ++i) {
            small.push_back(sample_s(repeat, [&] { wrap_report(file, one); }));
            large.push_back(sample_s(repeat, [&] { wrap_report(file, two); }));
        }
        std::vector<double> pairs;
        for (std::size_t i = 0; i < small.size(); ++i) pairs.push_back(large[i] / small[i]);
        const double a = median(small), b = median(large);
        const double best_a = *std::min_element(small.begin(), small.end());
        const double best_b = *std::min_element(large.begin(), large.end());
        std::printf("wrap %g MB: median %.4f s, best %.4f s; %g MB: median %.4f s, best %.4f s "
                    "(%d samples of %d reports each); ratio of medians %.2f, median of paired ratios %.2f, "
                    "of bests %.2f\n",
                    mb, a, best_a, 2 * mb, b, best_b, std::max(runs, 1), repeat, b / a, median(pairs), best_b / best_a);
    } else if (what == "print") {
        const std::vector<std::string> lines = print_lines(std::atoi(arg.c_str()));
        const double drawn = best_s(runs, [&] { draw_lines(lines); });
        std::error_code ec;
        const double printed = best_s(runs, [&] {
            print_report(lines);
            if (std::getenv("BENCH_KEEP") == nullptr)
                for (const auto& f : std::filesystem::directory_iterator(platform_spool_directory(), ec))
                    std::filesystem::remove(f, ec);
        });
        std::printf("print %s lines: memory DC %.4f s, printed %.4f s, ratio %.2f\n", arg.c_str(), drawn, printed,
                    printed / drawn);
    }
    script_clear();
    return 0;
}
