/*
 * Gives each report test a fresh temporary directory and scripted message box answers, then lets
 * it read back the file and the boxes produced. The report writer's settings are global, so SetUp
 * resets them and use_kind resets the layout again before each report. begin_file builds on
 * use_kind, and boxes counts only what was logged since the last call of script.
 */
#include "report/support/report_env.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "framework/base/tmpl.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/resource.h"
#include "platform/script/script.h"
#include "report/report.h"
#include "report/state.h"
#include "resources/resources.h"

namespace {

// The length leaves out the terminating zero: "RTF file" gives 8.
constexpr PlatformString S(UINT id, const char* text) {
    return {id, text, static_cast<DWORD>(std::char_traits<char>::length(text))};
}

// The report writer's own texts (not among the program's resources).
const PlatformString kStrings[] = {
    S(22314, "Text file"), S(22315, "RTF file"),
    S(22317, "Report %RPTNAME% written"), S(22318, "Report %RPTNAME% aborted"),
    S(22320, "Add %RPTTYPE% as a new report type ? (No renames the current type)"),
    S(22321, "Delete the report type %RPTTYPE% ?"),
};

[[noreturn]] void throw_exhausted(const char* what) { throw std::runtime_error(what ? what : "script exhausted"); }

}  // namespace

void ReportEnv::SetUp() {
    // A writable array, because mkdtemp replaces the six X characters in place.
    char tmpl[] = "/tmp/mvqlk-report-XXXXXX";
    const char* made = mkdtemp(tmpl);
    ASSERT_NE(made, nullptr);
    dir = made;
    platform_set_windows_directory(dir.c_str());
    resources_install();
    platform_register_strings(kStrings, std::size(kStrings));
    script_set_exhausted_handler(throw_exhausted);
    script("");
    rpt_reset_defaults();
    rpt_default_geometry();
    rpt_settings_defaults();
}

void ReportEnv::TearDown() {
    // A report left open is ended first, while its script and directory still exist.
    if (rpt_is_open()) rpt_end(0);
    rpt_layout_free();
    script_clear();
    script_clear_log_lines();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void ReportEnv::script(const char* text) {
    script_load_text(text);
    script_clear_log_lines();
}

const std::vector<std::string>& ReportEnv::log() const { return script_log_lines(); }

int ReportEnv::boxes(const char* part) const {
    int n = 0;
    // Position 0 makes rfind a prefix test, so "box " further along a line does not count.
    for (const std::string& line : log())
        if (line.rfind("box ", 0) == 0 && line.find(part) != std::string::npos) ++n;
    return n;
}

std::string ReportEnv::path(const std::string& name) const { return dir + "/" + name; }

std::string read_bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string ReportEnv::read_file(const std::string& name) const { return read_bytes(path(name)); }

void ReportEnv::use_kind(int kind, bool with_header, bool with_footer) {
    rpt_set_output_kind(kind);
    rpt_set_with_header(with_header);
    rpt_set_with_footer(with_footer);
    // Replaces any page size set earlier; a test with its own geometry must set it after this
    // call.
    rpt_default_geometry();
    rpt_layout_free();
    rpt_layout_reset();
}

bool ReportEnv::begin_file(int kind, const std::string& name, const char* title) {
    use_kind(kind);
    rpt_set_destination_file();
    rpt_set_output_file(path(name).c_str());
    return rpt_begin(0, title) == 1;
}
