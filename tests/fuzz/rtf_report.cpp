// Fuzzes the RTF back end with outside text: the input, cut at its zero bytes, gives the report
// name, the page header and footer templates, a paragraph and the cells of a table, written as a
// report of the kind the input's length chooses. The file written must keep its groups: no brace
// closes one that is not open, none is left open, and no raw byte from 0x80 appears.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/profile.h"
#include "platform/script/script.h"
#include "report/report.h"
#include "resources/resources.h"

namespace {

[[noreturn]] void exhausted(const char* what) {
    std::fprintf(stderr, "script exhausted: %s\n", what);
    std::abort();
}

std::string g_path;

bool set_up() {
    char dir[] = "/tmp/mvqlk-fuzz-rtf-XXXXXX";
    if (mkdtemp(dir) == nullptr) std::abort();
    platform_set_windows_directory(dir);
    g_path = std::string(dir) + "/report.rtf";
    resources_install();
    script_set_log_file("/dev/null");
    script_set_exhausted_handler(exhausted);
    rpt_reset_defaults();
    return true;
}

bool groups_kept(const std::string& rtf) {
    int depth = 0;
    bool closed = false;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(rtf[i]);
        if ((closed && c != '\r' && c != '\n') || c >= 0x80) return false;
        if (c == '\\') {
            i += rtf.compare(i + 1, 1, "'") == 0 ? 3 : 1;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth < 0) return false;
            closed = depth == 0;
        }
    }
    return depth == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = set_up();
    if (!ready || size > 4096) return 0;
    std::vector<std::string> texts(5);
    std::size_t t = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            if (++t == texts.size()) break;
        } else {
            texts[t] += static_cast<char>(data[i]);
        }
    }
    // The information box at the end, and the boxes that name strings missing from the program.
    script_load_text("answer ok\nanswer ok\nanswer ok\nanswer ok\n");
    rpt_set_output_kind(3 + static_cast<int>(size % 4));
    rpt_set_destination_file();
    rpt_set_output_file(g_path.c_str());
    if (!rpt_begin(0, texts[0].c_str())) return 0;
    rpt_begin_item(1);
    rpt_set_page_header(texts[1].substr(0, 200).c_str());
    rpt_set_page_footer(texts[2].substr(0, 200).c_str());
    rpt_paragraph(texts[3].c_str(), 0, 0, 0, 0, RUN_BOLD, RB_BOX);
    ReportFrame table{};
    rpt_table_frame_init(&table);
    rpt_table_add_column(&table, texts[4].substr(0, 30).c_str(), 255, 3000, 0, 0);
    rpt_table_add_column(&table, "Cell", 255, 3000, 0, 0);
    if (rpt_table_frame_open(&table)) {
        rpt_table_add_row(texts[4].c_str(), texts[3].c_str(), nullptr);
        rpt_table_frame_close();
    } else {
        rpt_table_clear_rows(&table);
    }
    rpt_end(0);
    std::ifstream in(g_path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!groups_kept(bytes.str())) __builtin_trap();
    return 0;
}
