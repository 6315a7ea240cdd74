// Dialogs 13000 (export of the PowerBuilder attributes) and 13100 (import of PowerBuilder's
// constants), their settings in the section PB, and where pb.ini and its database profiles are
// found.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/gen/kit/batch.h"
#include "app/gen/kit/dialog.h"
#include "app/gen/kit/help.h"
#include "app/gen/kit/line_writer.h"
#include "app/gen/kit/settings_section.h"
#include "app/gen/powerbuilder/powerbuilder.h"
#include "framework/base/fsys.h"
#include "framework/base/mem.h"
#include "framework/base/msgbox.h"
#include "framework/base/settings.h"
#include "framework/base/str.h"
#include "framework/base/tmpl.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/look3d.h"
#include "framework/window/wclass.h"
#include "platform/kernel/profile.h"
#include "platform/user/user.h"

namespace {

// Runs the two PowerBuilder dialogs, from filling their controls to starting the work behind OK.
// Each dialog procedure fills its controls from the PB section at WM_INITDIALOG and hands OK to
// export_ok or import_ok, which copy the controls into a static option record. The export first
// has gen_pbg_run write a temporary XAD file and only then starts the DDE conversation, while the
// import only holds a conversation. Both conversations go through run_disabled. Most settings are
// saved after a successful run, while the dialog still exists, because the tick boxes are read
// from it again.
constexpr UINT kTitleModel = 13001;   // "Select the PDM file name"
constexpr UINT kTitleExa = 13003;     // "Select the .EXA file name"
constexpr UINT kFilterModel = 13011;  // "PDM files|*.pdm|"
constexpr UINT kFilterExa = 13013;    // "EXA File|*.exa|"
constexpr UINT kSettingsFile = 20013; // "MVQLK.INI"
constexpr int kFieldMax = static_cast<int>(PATH_BUF_SIZE) - 1;  // a path proposed to the file chooser whole
constexpr char kPbIni[] = "pb.ini";
constexpr char kXadPrefix[] = "XAD";

// A settings text of the section that may hold a path or a command: false (and an empty text)
// when it is longer than PB_SETTING_MAX characters, which would be cut.
bool read_long_setting(const char* key, std::string& out) {
    // One byte more than the longest allowed text and its terminator: a value of 1024 characters
    // or more still shows a length of 1024 here and is refused, while one of exactly 1023 passes.
    char buffer[PB_SETTING_MAX + 2] = {};
    settings_section_get_string(PB_SECTION, key, buffer, sizeof buffer, "");
    if (std::strlen(buffer) > static_cast<std::size_t>(PB_SETTING_MAX)) {
        out.clear();
        return false;
    }
    out = buffer;
    return true;
}

void read_setting(const char* key, char* out, int size) { settings_section_get_string(PB_SECTION, key, out, size, ""); }

// CB_SELECTSTRING with -1 searches from the top and takes the first entry that begins with the
// text, so "Sal" would select "Sales". The list must be filled before this call; without a match
// the selection stays as it was.
void combo_select_prefix(HWND dialog, int combo, const char* text) {
    if (text && *text)
        SendDlgItemMessageA(dialog, combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
}

// The position of a letter in known is the index of its box: with known "TCFV", the letters "CV"
// tick boxes[1] and boxes[3]. Letters not in known are skipped. Boxes are only ticked, never
// cleared, so this relies on a freshly created dialog.
void tick_letters(HWND dialog, const char* letters, const char* known, const int* boxes) {
    for (const char* p = letters; *p; ++p)
        if (const char* at = std::strchr(known, *p)) CheckDlgButton(dialog, boxes[at - known], BST_CHECKED);
}

// The inverse of tick_letters: the result follows the order of letters and is empty when no box is
// ticked. Both arrays must run in parallel.
std::string ticked_letters(HWND dialog, const char* letters, const int* boxes) {
    std::string out;
    for (int k = 0; letters[k]; ++k)
        if (IsDlgButtonChecked(dialog, boxes[k]) == BST_CHECKED) out += letters[k];
    return out;
}

bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// The settings reader removes a pair of quotes around the whole value, so that 'Sales','Stock 2'
// comes back as Sales','Stock 2: the outer quotes are put back when the value still holds one.
void restore_outer_quotes(std::string& list) {
    // A single name without quotes stays as it is, and gen_pb_fill_profiles then adds it whole.
    // Without the opening quote, a list of several names would also be taken there for one name.
    if (!list.empty() && list.front() != '\'' && list.find('\'') != std::string::npos) list = "'" + list + "'";
}

// What both dialogs show at their start: the owners, the saved owner and profile, the profiles of
// pb.ini.
void init_common(HWND dialog, int profile_combo, int owner_combo) {
    // The keys run Owner1, Owner2 and so on, and the first empty one ends the list: with Owner1
    // and Owner3 set but no Owner2, only Owner1 is shown.
    for (int n = 1;; ++n) {
        char key[16];
        std::snprintf(key, sizeof key, "Owner%d", n);
        char owner[PB_OWNER_MAX + 1] = {};
        read_setting(key, owner, sizeof owner);
        if (!*owner) break;
        SendDlgItemMessageA(dialog, owner_combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(owner));
    }
    char profile[PB_PROFILE_MAX + 1] = {};
    read_setting("DataBaseProfile", profile, sizeof profile);
    char owner[PB_OWNER_MAX + 1] = {};
    read_setting("CatalogOwner", owner, sizeof owner);
    // Must follow the loop above, since only entries already in the list can be selected.
    combo_select_prefix(dialog, owner_combo, owner);

    std::string pb_ini;
    read_long_setting("PBInit", pb_ini);
    char path[PATH_BUF_SIZE] = {};
    std::snprintf(path, sizeof path, "%s", pb_ini.c_str());
    // Reached with an empty path when PBInit is unset or was refused as too long. The search
    // stores what it finds under PBInit, so the next dialog skips it. A path that is set is used
    // without checking that the file exists.
    if (!*path) {
        const MemPtr<> settings(res_load_string(kSettingsFile));
        gen_pb_find_pb_ini(dialog, settings.get(), PB_SECTION, "PBInit", path);
    }
    if (*path) {
        char profiles[PB_PROFILES_MAX + 1] = {};
        GetPrivateProfileStringA("DBMS_PROFILES", "PROFILES", "", profiles, sizeof profiles, path);
        std::string list = profiles;
        restore_outer_quotes(list);
        gen_pb_fill_profiles(dialog, profile_combo, list.c_str());
        // The saved profile can be selected only now that the list is filled.
        combo_select_prefix(dialog, profile_combo, profile);
    }
}

// The directory of temporary files: TMPDIR when it is an absolute path of a directory without
// blanks or control characters (the XAD file's name is a word of the Import command), else /tmp.
std::string temp_directory() {
    const char* dir = std::getenv("TMPDIR");
    // The 16 bytes leave room for what make_temp_file appends: "/XADXXXXXX" is 10 characters, 11
    // with the terminator.
    if (dir && *dir == '/' && std::strlen(dir) < PATH_BUF_SIZE - 16) {
        bool plain = true;
        // Read as unsigned so that bytes above 0x7F, as in UTF-8 names, do not become negative and
        // count as control characters.
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(dir); *p; ++p)
            if (*p <= ' ' || *p == 0x7F) plain = false;
        if (plain && access(dir, W_OK) == 0) return dir;
    }
    return "/tmp";
}

// A new empty file of a name of its own (made, not only named, so that no other program takes it).
bool make_temp_file(char* out, std::size_t size) {
    // mkstemp replaces the six X in place and creates the file, so the pattern must be a writable
    // buffer ending in them.
    std::string pattern = temp_directory() + "/" + kXadPrefix + "XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return false;
    // Only the name is needed from here on: gen_pbg_run opens the file again by its path. The file
    // stays on disk until the caller deletes it.
    close(fd);
    std::snprintf(out, size, "%s", pattern.c_str());
    return true;
}

// Runs the conversation with the dialog disabled and the wait cursor shown.
template <typename Conversation>
int run_disabled(HWND dialog, Conversation conversation) {
    std::string server;
    // A command too long to read whole is reported as a failed connection, and the conversation is
    // never called. An empty setting is passed on as an empty string.
    if (!read_long_setting("DDEServer", server)) {
        msg_error(dialog, IDS_PB_DDE_CONNECT);
        return 0;
    }
    const HCURSOR previous = win_wait_cursor();
    // The conversation dispatches messages while it waits for a reply, so with the dialog enabled
    // a second OK or a Cancel could arrive in the middle of it.
    EnableWindow(dialog, FALSE);
    const int ok = conversation(server.c_str());
    win_restore_cursor(previous);
    EnableWindow(dialog, TRUE);
    return ok;
}

// The settings reader takes the outer quotes off again, so init_common gets the bare owner. An
// empty owner is stored as two quotes.
void write_quoted_owner(const char* owner) {
    const std::string quoted = std::string("'") + owner + "'";
    settings_section_set_string(PB_SECTION, "CatalogOwner", quoted.c_str());
}

// ---- Export ----

constexpr char kExportLetters[] = "TCFV";
// Parallel to kExportLetters: T, C, F and V belong to these boxes in this order. A new box needs a
// letter at the same position.
constexpr int kExportBoxes[] = {PBG_CHECK_TABLES, PBG_CHECK_COLUMNS, PBG_CHECK_FORMATS, PBG_CHECK_RULES};

// Lives as long as the program and keeps its contents between runs, so export_ok has to set every
// option again before it is used.
PbExportOptions g_export{};

void export_init(HWND dialog) {
    // The saved model name is shown only when gen_prepare_batch_dialog returns false; otherwise
    // the field is left as that call leaves it.
    if (!gen_prepare_batch_dialog(dialog, PBG_FIELD_MODEL, PBG_BROWSE_MODEL)) {
        std::string model;
        read_long_setting("ModelFileName", model);
        ctl_set_text(dialog, PBG_FIELD_MODEL, model.c_str());
    }
    char tables[PB_OWNER_MAX + 1] = {};
    read_setting("TablesOwner", tables, sizeof tables);
    ctl_set_text(dialog, PBG_FIELD_TABLES, tables);
    char flags[16] = {};
    read_setting("ExportFlags", flags, sizeof flags);
    tick_letters(dialog, flags, kExportLetters, kExportBoxes);
    init_common(dialog, PBG_FIELD_PROFILE, PBG_FIELD_CATALOG);
    // Eight characters and a terminator exactly fill the owner fields of PbExportOptions.
    SendDlgItemMessageA(dialog, PBG_FIELD_CATALOG, CB_LIMITTEXT, PB_OWNER_MAX, 0);
    SendDlgItemMessageA(dialog, PBG_FIELD_TABLES, EM_LIMITTEXT, PB_OWNER_MAX, 0);
}

// Only complete success closes the dialog; every earlier return leaves it open with the entries in
// place, so the user can correct them and press OK again. The catalogue owner is the one text that
// may be empty.
void export_ok(HWND dialog) {
    if (!ctl_has_text(dialog, PBG_FIELD_MODEL, 1) || !ctl_has_text(dialog, PBG_FIELD_PROFILE, 1) ||
        !ctl_has_text(dialog, PBG_FIELD_TABLES, 1))
        return;
    PbExportOptions& o = g_export;
    if (!ctl_get_path(dialog, PBG_FIELD_MODEL, o.model_file)) {
        batch_note_run(0);
        return;
    }
    ctl_get_text(dialog, PBG_FIELD_PROFILE, o.profile, sizeof o.profile - 1);
    ctl_get_text(dialog, PBG_FIELD_CATALOG, o.catalog_owner, sizeof o.catalog_owner - 1);
    ctl_get_text(dialog, PBG_FIELD_TABLES, o.tables_owner, sizeof o.tables_owner - 1);
    if (!make_temp_file(o.xad_file, sizeof o.xad_file)) {
        msg_error(dialog, IDS_PB_WRITE_ERROR);
        batch_note_run(0);
        return;
    }
    o.replace_tables = checked(dialog, PBG_CHECK_TABLES);
    o.replace_columns = checked(dialog, PBG_CHECK_COLUMNS);
    o.replace_formats = checked(dialog, PBG_CHECK_FORMATS);
    o.replace_rules = checked(dialog, PBG_CHECK_RULES);
    // gen_pbg_run shows its own error messages and closes the XAD file before returning, so the
    // conversation starts only with a finished file.
    int ok = gen_pbg_run(dialog, &o);
    if (ok) ok = run_disabled(dialog, [&](const char* server) { return gen_pbg_dde_import(dialog, &o, server); });
    // The temporary file goes on every path, whatever the conversation did.
    gen_delete_regular_file(o.xad_file);
    batch_note_run(ok);
    if (!ok) return;
    // Saved only after success, so a failed run leaves the previous settings in force.
    settings_section_set_string(PB_SECTION, "ModelFileName", o.model_file);
    settings_section_set_string(PB_SECTION, "DataBaseProfile", o.profile);
    write_quoted_owner(o.catalog_owner);
    settings_section_set_string(PB_SECTION, "TablesOwner", o.tables_owner);
    settings_section_set_string(PB_SECTION, "ExportFlags", ticked_letters(dialog, kExportLetters, kExportBoxes).c_str());
    msg_info(dialog, IDS_PB_COMPLETED);
    gen_end_dialog(dialog, IDOK);
}

// ---- Import ----

constexpr char kImportLetters[] = "FVE";
// Parallel to kImportLetters. F and V also occur in the export's letters, but the two sets are
// saved under separate keys.
constexpr int kImportBoxes[] = {PBR_CHECK_FORMATS, PBR_CHECK_RULES, PBR_CHECK_STYLES};

PbImportOptions g_import{};

void import_init(HWND dialog) {
    if (!gen_prepare_batch_dialog(dialog, PBR_FIELD_EXA, PBR_BROWSE_EXA)) {
        std::string exa;
        read_long_setting("ExaFileName", exa);
        ctl_set_text(dialog, PBR_FIELD_EXA, exa.c_str());
    }
    char flags[16] = {};
    read_setting("ImportFlags", flags, sizeof flags);
    tick_letters(dialog, flags, kImportLetters, kImportBoxes);
    init_common(dialog, PBR_FIELD_PROFILE, PBR_FIELD_CATALOG);
    SendDlgItemMessageA(dialog, PBR_FIELD_CATALOG, CB_LIMITTEXT, PB_OWNER_MAX, 0);
}

void import_ok(HWND dialog) {
    if (!ctl_has_text(dialog, PBR_FIELD_EXA, 1) || !ctl_has_text(dialog, PBR_FIELD_PROFILE, 1)) return;
    PbImportOptions& o = g_import;
    if (!ctl_get_path(dialog, PBR_FIELD_EXA, o.exa_file)) {
        batch_note_run(0);
        return;
    }
    // Saved before the run, unlike the other settings, so the name is remembered even if the
    // overwrite is declined or the conversation fails. It is also the name from the field, taken
    // before batch_copy_second_file receives the buffer.
    settings_section_set_string(PB_SECTION, "ExaFileName", o.exa_file);
    ctl_get_text(dialog, PBR_FIELD_PROFILE, o.profile, sizeof o.profile - 1);
    ctl_get_text(dialog, PBR_FIELD_CATALOG, o.catalog_owner, sizeof o.catalog_owner - 1);
    o.import_formats = checked(dialog, PBR_CHECK_FORMATS);
    o.import_rules = checked(dialog, PBR_CHECK_RULES);
    o.import_styles = checked(dialog, PBR_CHECK_STYLES);
    // The caller's -c file is written without a question; else the named file, after one.
    if (!batch_copy_second_file(o.exa_file, sizeof o.exa_file)) {
        // Reads the field again, so that exa_file holds the user's path whatever the call above
        // left in the buffer.
        ctl_get_path(dialog, PBR_FIELD_EXA, o.exa_file);
        // Checked before the overwrite question, so the user is never asked to confirm a name that
        // is refused anyway.
        if (batch_names_model_file(o.exa_file)) {
            tmpl_set_var("@FILENAME", TV_TEXT, o.exa_file);
            msg_error(dialog, IDS_INVALID_FILE_NAME);
            batch_note_run(0);
            return;
        }
        // Declining counts as neither success nor failure: no run is noted and the dialog stays
        // open.
        if (!file_confirm_overwrite(dialog, o.exa_file)) return;
    }
    const int ok = run_disabled(dialog, [&](const char* server) { return gen_pbr_dde_export(dialog, &o, server); });
    batch_note_run(ok);
    if (!ok) return;
    settings_section_set_string(PB_SECTION, "DataBaseProfile", o.profile);
    write_quoted_owner(o.catalog_owner);
    settings_section_set_string(PB_SECTION, "ImportFlags", ticked_letters(dialog, kImportLetters, kImportBoxes).c_str());
    msg_info(dialog, IDS_PB_COMPLETED);
    gen_end_dialog(dialog, IDOK);
}

}  // namespace

// For example, a PBL value of "/opt/pb/pbrun ^.pbl" gives the program "/opt/pb/pbrun" and the
// candidate "/opt/pb/pb.ini". The caller's path is written only once that file is known to exist,
// so it stays empty after every failure.
void gen_pb_find_pb_ini(HWND parent, const char* settings_file, const char* section, const char* key, char* path) {
    if (path == nullptr || *path) return;
    char value[PB_SETTING_MAX + 2] = {};
    GetProfileStringA("Extensions", "PBL", "", value, sizeof value);
    if (!*value || std::strlen(value) > static_cast<std::size_t>(PB_SETTING_MAX)) return;
    str_normalize_spaces(value);
    const char* blank = std::strchr(value, ' ');
    if (blank == nullptr) {
        path[0] = '\0';
        return;
    }
    // The program's directory: up to its last "/" before the first blank.
    const std::string program(value, static_cast<std::size_t>(blank - value));
    const std::size_t slash = program.rfind('/');
    // A program named without a directory gives plain "pb.ini", which is then looked up relative
    // to the current directory.
    const std::string found = (slash == std::string::npos ? std::string() : program.substr(0, slash + 1)) + kPbIni;
    if (found.size() >= PATH_BUF_SIZE) return;
    char candidate[PATH_BUF_SIZE];
    std::snprintf(candidate, sizeof candidate, "%s", found.c_str());
    if (!file_exists(parent, candidate)) return;
    std::snprintf(path, PATH_BUF_SIZE, "%s", candidate);
    // With a null settings_file the path is only returned, not remembered.
    if (settings_file != nullptr) ini_set_string(settings_file, section, key, path);
}

void gen_pb_fill_profiles(HWND dialog, int combo, const char* list) {
    if (list == nullptr || !*list) return;
    const auto add = [&](const std::string& name) {
        SendDlgItemMessageA(dialog, combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    };
    if (*list != '\'') {
        add(list);
        return;
    }
    // For 'Sales','Stock 2' the first pass adds Sales and the second Stock 2; the comma between
    // the pairs is skipped by the search for the next quote. An opening quote without a partner
    // ends the loop, so 'A','B adds only A.
    for (const char* p = list; (p = std::strchr(p, '\'')) != nullptr;) {
        const char* end = std::strchr(p + 1, '\'');
        if (end == nullptr) break;
        add(std::string(p + 1, end));
        // Steps past the closing quote; otherwise it would be taken for an opening one and the
        // comma added as a name.
        p = end + 1;
    }
}

INT_PTR gen_pbg_open_dialog(HWND parent) { return gen_run_dialog(parent, gen_pbg_dialog_proc, PBG_DIALOG); }
INT_PTR gen_pbr_open_dialog(HWND parent) { return gen_run_dialog(parent, gen_pbr_dialog_proc, PBR_DIALOG); }

LRESULT gen_pbg_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    // Comes first because colour messages need their own return value, a brush, rather than the 1
    // or 0 for handled or not.
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    if (message == WM_INITDIALOG) {
        export_init(dialog);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    switch (LOWORD(wparam)) {
    case PBG_BROWSE_MODEL: gen_browse_file(dialog, PBG_FIELD_MODEL, kTitleModel, kFilterModel, kFieldMax); return 1;
    case DLG_HELP_BUTTON: shell_show_help(dialog, PBG_HELP_CONTEXT); return 1;
    case IDCANCEL: gen_end_dialog(dialog, 0); return 1;
    // Returns 1 even when export_ok refuses the input: the command was handled, and the dialog
    // simply stays open.
    case IDOK: export_ok(dialog); return 1;
    default: return 0;
    }
}

LRESULT gen_pbr_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    if (message == WM_INITDIALOG) {
        import_init(dialog);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    switch (LOWORD(wparam)) {
    case PBR_BROWSE_EXA: gen_browse_file(dialog, PBR_FIELD_EXA, kTitleExa, kFilterExa, kFieldMax); return 1;
    case DLG_HELP_BUTTON: shell_show_help(dialog, PBR_HELP_CONTEXT); return 1;
    case IDCANCEL:
        // In batch mode, cancelling also removes the caller's second file; outside it, no file is
        // touched.
        if (batch_request().batch) batch_delete_second_file(dialog);
        gen_end_dialog(dialog, 0);
        return 1;
    case IDOK: import_ok(dialog); return 1;
    default: return 0;
    }
}
