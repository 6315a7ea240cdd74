// Dialogs 14000 (CSV export and import into TeamWindows) and 14100 (EXA file from TeamWindows),
// their settings in the section TW, and the start of the TeamWindows program.
//
// The program is started from the Execute setting's words and the arguments of string 14022 (or
// 14023 for the batch export), each argument expanded on its own, so that a file name holding
// blanks stays one argument; nothing goes through a shell.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/gen/kit/batch.h"
#include "app/gen/kit/dialog.h"
#include "app/gen/kit/help.h"
#include "app/gen/kit/settings_section.h"
#include "app/gen/kit/template_text.h"
#include "app/gen/teamwindows/teamwindows.h"
#include "framework/base/extprog.h"
#include "framework/base/fsys.h"
#include "framework/base/mem.h"
#include "framework/base/msgbox.h"
#include "framework/base/tmpl.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/look3d.h"
#include "platform/user/user.h"

namespace {

constexpr UINT kTitleModel = 14001;   // "Select the PDM file name"
constexpr UINT kTitleCsv = 14002;     // "Select the CSV file name"
constexpr UINT kTitleExa = 14003;     // "Select the EXA file name"
constexpr UINT kFilterModel = 14008;  // "PDM files|*.pdm|"
constexpr UINT kFilterCsv = 14009;    // "CSV files|*.csv|"
constexpr UINT kFilterExa = 14010;    // "EXA files|*.exa|"
constexpr UINT kLanguage = 14020;     // "US"
constexpr UINT kArguments = 14022;    // "-l %LANGUAGE% -m %MODE% -f %FILE% -w %HANDLE%"
constexpr UINT kBatchArguments = 14023;  // the same with "-t %TMPFILE%"
constexpr int kProposedMax = static_cast<int>(PATH_BUF_SIZE) - 1;  // a path proposed to the chooser whole

TwOptions g_options{};

void read_setting(const char* key, char* out, int size) { settings_section_get_string(TW_SECTION, key, out, size, ""); }

// A path setting whole, or empty when it is longer than a path buffer holds: a cut path would
// name another file.
void read_path_setting(const char* key, char (&path)[PATH_BUF_SIZE]) {
    char text[PATH_BUF_SIZE + 1] = {};
    read_setting(key, text, sizeof text);
    path[0] = '\0';
    if (std::strlen(text) < PATH_BUF_SIZE) std::memcpy(path, text, std::strlen(text) + 1);
}

void write_setting(const char* key, const char* value) { settings_section_set_string(TW_SECTION, key, value); }

// A file name becomes a template variable of at most kTemplateTextMax characters: a longer one
// would be cut into another file's name, so it is refused.
bool fits_variable(HWND dialog, const char* file) {
    if (std::strlen(file) <= static_cast<std::size_t>(kTemplateTextMax)) return true;
    tmpl_set_var("@FILENAME", TV_TEXT, file);
    msg_error(dialog, IDS_INVALID_FILE_NAME);
    return false;
}

// Sets the variables of the command line and runs the program with the expanded template.
void start_program(HWND dialog, const char* mode, const char* file, const char* tmpfile, UINT arguments) {
    char execute[TW_SETTING_MAX + 2] = {};
    read_setting("Execute", execute, sizeof execute);
    if (std::strlen(execute) > static_cast<std::size_t>(TW_SETTING_MAX)) {
        // Refused rather than cut: a cut path names another program.
        tmpl_set_var("@FILENAME", TV_TEXT, execute);
        msg_error(dialog, IDS_CANT_EXECUTE);
        return;
    }
    if (!fits_variable(dialog, file) || (tmpfile && !fits_variable(dialog, tmpfile))) return;
    gen_set_text_var("EXEC", execute);
    const MemPtr<> language(res_load_string(kLanguage));
    gen_set_text_var("LANGUAGE", language.get());
    gen_set_text_var("MODE", mode);
    gen_set_text_var("FILE", file);
    if (tmpfile) gen_set_text_var("TMPFILE", tmpfile);
    gen_set_text_var("HANDLE", std::to_string(dialog).c_str());
    const MemPtr<> text(res_load_string(arguments));
    gen_tw_run_program(dialog, execute, prog_expand_arguments(text.get()));
}

// ---- 14000 ----

void swg_init(HWND dialog) {
    if (!gen_prepare_batch_dialog(dialog, SWG_FIELD_MODEL, SWG_BROWSE_MODEL)) {
        char model[PATH_BUF_SIZE] = {};
        read_path_setting("ModelFileName", model);
        ctl_set_text(dialog, SWG_FIELD_MODEL, model);
    }
    TwOptions& o = g_options;
    read_path_setting("CsvFileName", o.csv_file);
    read_setting("Owner", o.owner, sizeof o.owner);
    o.not_import = settings_section_get_bool(TW_SECTION, "NotImport", 0);
    SendDlgItemMessageA(dialog, SWG_FIELD_MODEL, EM_LIMITTEXT, TW_FIELD_MAX, 0);
    SendDlgItemMessageA(dialog, SWG_FIELD_CSV, EM_LIMITTEXT, TW_FIELD_MAX, 0);
    SendDlgItemMessageA(dialog, SWG_FIELD_OWNER, EM_LIMITTEXT, TW_OWNER_MAX, 0);
    ctl_set_text(dialog, SWG_FIELD_CSV, o.csv_file);
    ctl_set_text(dialog, SWG_FIELD_OWNER, o.owner);
    CheckDlgButton(dialog, SWG_CHECK_NOT_IMPORT, o.not_import ? BST_CHECKED : BST_UNCHECKED);
}

void swg_ok(HWND dialog) {
    if (!ctl_has_text(dialog, SWG_FIELD_MODEL, 1) || !ctl_has_text(dialog, SWG_FIELD_CSV, 1) ||
        !ctl_has_text(dialog, SWG_FIELD_OWNER, 1))
        return;
    TwOptions& o = g_options;
    if (!ctl_get_path(dialog, SWG_FIELD_MODEL, o.model_file) || !ctl_get_path(dialog, SWG_FIELD_CSV, o.csv_file)) {
        batch_note_run(0);
        return;
    }
    ctl_get_text(dialog, SWG_FIELD_OWNER, o.owner, sizeof o.owner - 1);
    o.not_import = IsDlgButtonChecked(dialog, SWG_CHECK_NOT_IMPORT) == BST_CHECKED;
    if (!o.not_import && !fits_variable(dialog, o.csv_file)) {
        batch_note_run(0);
        return;
    }
    const int ok = gen_swg_run(dialog, &o);
    batch_note_run(ok);
    if (!ok) return;
    if (!o.not_import) gen_swg_start_import(dialog);
    write_setting("ModelFileName", o.model_file);
    write_setting("CsvFileName", o.csv_file);
    write_setting("Owner", o.owner);
    settings_section_set_bool(TW_SECTION, "NotImport", o.not_import);
    gen_end_dialog(dialog, IDOK);
}

// ---- 14100 ----

void swr_init(HWND dialog) {
    if (!gen_prepare_batch_dialog(dialog, SWR_FIELD_EXA, SWR_BROWSE_EXA)) {
        char exa[PATH_BUF_SIZE] = {};
        read_path_setting("ExaFileName", exa);
        ctl_set_text(dialog, SWR_FIELD_EXA, exa);
    }
    SendDlgItemMessageA(dialog, SWR_FIELD_EXA, EM_LIMITTEXT, TW_FIELD_MAX, 0);
}

void swr_ok(HWND dialog) {
    if (!ctl_has_text(dialog, SWR_FIELD_EXA, 1)) return;
    TwOptions& o = g_options;
    if (!ctl_get_path(dialog, SWR_FIELD_EXA, o.exa_file)) {
        batch_note_run(0);
        return;
    }
    write_setting("ExaFileName", o.exa_file);
    // The caller's -c file is written without a question; else the named file, after one.
    if (!batch_copy_second_file(o.exa_file, sizeof o.exa_file)) {
        ctl_get_path(dialog, SWR_FIELD_EXA, o.exa_file);
        if (batch_names_model_file(o.exa_file)) {
            tmpl_set_var("@FILENAME", TV_TEXT, o.exa_file);
            msg_error(dialog, IDS_INVALID_FILE_NAME);
            batch_note_run(0);
            return;
        }
        if (!file_confirm_overwrite(dialog, o.exa_file)) return;
    }
    gen_swr_start_export(dialog);
    batch_note_run(1);
    gen_end_dialog(dialog, IDOK);
}

}  // namespace

int gen_tw_run_program(HWND dialog, const char* program, const std::vector<std::string>& arguments) {
    std::vector<std::string> words = prog_split_arguments(program);
    const std::string name = words.empty() ? std::string(program ? program : "") : words.front();
    std::vector<const char*> args;
    for (std::size_t k = 1; k < words.size(); ++k) args.push_back(words[k].c_str());
    for (const std::string& a : arguments) args.push_back(a.c_str());
    args.push_back(nullptr);
    return prog_run_modal_args(dialog, TW_WINDOW_CLASS, name.c_str(), args.data());
}

int gen_swg_start_import(HWND dialog) {
    start_program(dialog, "IMPORT", g_options.csv_file, nullptr, kArguments);
    return 1;
}

int gen_swr_start_export(HWND dialog) {
    char display[PATH_BUF_SIZE] = {};
    if (batch_copy_display_name(display, sizeof display))
        start_program(dialog, "EXPORT", display, g_options.exa_file, kBatchArguments);
    else
        start_program(dialog, "EXPORT", g_options.exa_file, nullptr, kArguments);
    return 1;
}

INT_PTR gen_swg_open_dialog(HWND parent) { return gen_run_dialog(parent, gen_swg_dialog_proc, SWG_DIALOG); }
INT_PTR gen_swr_open_dialog(HWND parent) { return gen_run_dialog(parent, gen_swr_dialog_proc, SWR_DIALOG); }

LRESULT gen_swg_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    if (message == WM_INITDIALOG) {
        swg_init(dialog);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    switch (LOWORD(wparam)) {
    case SWG_BROWSE_MODEL: gen_browse_file(dialog, SWG_FIELD_MODEL, kTitleModel, kFilterModel, kProposedMax); return 1;
    case SWG_BROWSE_CSV: gen_browse_file(dialog, SWG_FIELD_CSV, kTitleCsv, kFilterCsv, kProposedMax); return 1;
    case DLG_HELP_BUTTON: shell_show_help(dialog, SWG_HELP_CONTEXT); return 1;
    case IDCANCEL: gen_end_dialog(dialog, 0); return 1;
    case IDOK: swg_ok(dialog); return 1;
    default: return 0;
    }
}

LRESULT gen_swr_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    if (message == WM_INITDIALOG) {
        swr_init(dialog);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    switch (LOWORD(wparam)) {
    case SWR_BROWSE_EXA: gen_browse_file(dialog, SWR_FIELD_EXA, kTitleExa, kFilterExa, kProposedMax); return 1;
    case DLG_HELP_BUTTON: shell_show_help(dialog, SWR_HELP_CONTEXT); return 1;
    case IDCANCEL:
        if (batch_request().batch) batch_delete_second_file(dialog);
        gen_end_dialog(dialog, 0);
        return 1;
    case IDOK: swr_ok(dialog); return 1;
    default: return 0;
    }
}
