// Report types: reading and writing a type's settings in rpt.ini, and the current type.
#include "report/rpttypes.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/base/path.h"
#include "framework/base/settings.h"
#include "framework/base/waitcursor.h"
#include "framework/draw/font.h"
#include "report/state.h"

namespace {

// This section shares rpt.ini with one section per report type, named after the type, so
// rpt_type_name_valid refuses its name for a type.
constexpr const char* kListSection = "Report Types";
constexpr int kValueMax = 80;

ReportTypeSetup g_setup{};
char g_current[RPT_TYPE_NAME_MAX + 1] = "";

// The pointers lead into the live report state, so loading through them changes the current fonts
// at once.
struct FontKey {
    const char* key;
    char* face;
    int* size;
};

// The three font keys and the fields they hold.
std::array<FontKey, 3> font_keys() {
    ReportState& s = rpt_state();
    return {{{"RptFont", s.body_face, &s.body_size},
             {"RptHeadFont", s.head_face, &s.head_size},
             {"RptFootFont", s.foot_face, &s.foot_size}}};
}

// Margins are in twips: 510 is about 9 mm. A key absent from the type's section gives def, not the
// margin now in use.
struct MarginKey {
    const char* key;
    std::int32_t PageGeometry::*field;
    int def;
};
constexpr MarginKey kMargins[] = {{"RptLeft", &PageGeometry::margin_left, 510},
                                  {"RptRight", &PageGeometry::margin_right, 680},
                                  {"RptTop", &PageGeometry::margin_top, 566},
                                  {"RptBottom", &PageGeometry::margin_bottom, 566}};

// The switches after the margins, in file order; each read with its current value as default.
struct SwitchKey {
    const char* key;
    int ReportState::*field;
    bool boolean;  // "yes"/"no", else an integer
};
constexpr SwitchKey kSwitches[] = {{"RptPageBreak", &ReportState::page_break, true},
                                   {"RptWithHeader", &ReportState::with_header, true},
                                   {"RptWithFooter", &ReportState::with_footer, true},
                                   {"RptListMode", &ReportState::list_mode, false},
                                   {"RptSortByName", &ReportState::sort_by_name, true}};

}  // namespace

void rpt_types_setup(const ReportTypeSetup* setup) {
    if (setup == nullptr) return;
    // The struct is copied, so the caller's may go away, but the hooks it points to must stay
    // callable until the setup is cleared or replaced.
    g_setup = *setup;
    // A directory that fills its field to the last byte would otherwise let the %s in rpt_ini_path
    // run past the array.
    g_setup.directory[RPT_TYPES_DIR_MAX] = '\0';
}

void rpt_types_clear_setup() { g_setup = ReportTypeSetup{}; }

const ReportTypeSetup* rpt_types_current_setup() { return &g_setup; }

int rpt_ini_path(char* out) {
    if (out == nullptr) return 0;
    // No separator is inserted, so a non-empty directory has to end with one; an empty one gives
    // plain "rpt.ini". The caller's buffer must hold PATH_BUF_SIZE bytes.
    std::snprintf(out, PATH_BUF_SIZE, "%srpt.ini", g_setup.directory);
    return 1;
}

int rpt_ini_read_default_type(const char* path) {
    if (path == nullptr) return 0;
    char value[kValueMax + 1];
    // Without a "Default" key the value is empty, which leaves no current type.
    ini_get_string(path, kListSection, "Default", value, sizeof value, "");
    rpt_copy_field(g_current, sizeof g_current, value);
    return 1;
}

const char* rpt_current_type() { return g_current; }

int rpt_type_name_valid(const char* name) {
    if (name == nullptr || *name == '\0' || std::strlen(name) > RPT_TYPE_NAME_MAX) return 0;
    // Control characters and the marks of ini syntax would break the section header. The unsigned
    // cast keeps bytes above 127 from counting as negative and being refused.
    for (const char* p = name; *p; ++p)
        if (static_cast<unsigned char>(*p) < 32 || std::strchr("[]=;", *p) != nullptr) return 0;
    std::string folded = name;
    for (char& c : folded) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return folded == "REPORT TYPES" ? 0 : 1;
}

// Loads into the report state but leaves the current type's name alone; callers set that
// separately. An invalid name changes nothing.
int rpt_type_load(const char* name) {
    if (!rpt_type_name_valid(name)) return 0;
    WaitCursor wait;
    char path[PATH_BUF_SIZE];
    rpt_ini_path(path);
    for (const FontKey& f : font_keys()) {
        char value[kValueMax + 1];
        ini_get_string(path, name, f.key, value, sizeof value, "");
        // A missing font key keeps the present font, whereas a value that cannot be parsed falls
        // back to Arial 10 below.
        if (value[0] == '\0') continue;
        char face[FONT_SPEC_FACE] = "";
        int size = 0, style = 0;
        // Sizes are half points (one outside the font sizes is taken as 8 before halving); the
        // face and size are fitted to the fonts available.
        if (!font_parse_spec(face, &size, &style, value, 1)) face[0] = '\0';
        if (face[0] == '\0') {
            rpt_copy_field(f.face, RPT_FACE_MAX + 1, "Arial");
            *f.size = 10;
        } else {
            rpt_copy_field(f.face, RPT_FACE_MAX + 1, face);
            *f.size = size;
        }
    }
    ReportState& s = rpt_state();
    for (const MarginKey& m : kMargins) s.geometry.*m.field = ini_get_int(path, name, m.key, m.def);
    // A switch missing from the section keeps its value from before, so what a load yields can
    // depend on the type loaded earlier.
    for (const SwitchKey& k : kSwitches)
        s.*k.field = k.boolean ? ini_get_bool(path, name, k.key, s.*k.field) : ini_get_int(path, name, k.key, s.*k.field);
    // The hook runs last, when fonts, margins and switches of the type are already in the state.
    if (g_setup.after_read) g_setup.after_read(path, name);
    return 1;
}

int rpt_type_load_default() {
    char path[PATH_BUF_SIZE];
    rpt_ini_path(path);
    rpt_ini_read_default_type(path);
    // Answers 0 and leaves the settings as they were when no default is recorded or its name is
    // invalid.
    return g_current[0] != '\0' ? rpt_type_load(g_current) : 0;
}

int rpt_type_save(const char* name) {
    if (!rpt_type_name_valid(name)) return 0;
    WaitCursor wait;
    char path[PATH_BUF_SIZE];
    rpt_ini_path(path);
    for (const FontKey& f : font_keys()) {
        char value[kValueMax + 1];
        // Sizes are stored doubled to match the half points that loading expects: Arial at 10 is
        // written as "Arial,20" and read back as 10.
        std::snprintf(value, sizeof value, "%s,%d", f.face, *f.size * 2);
        ini_set_string(path, name, f.key, value);
    }
    const ReportState& s = rpt_state();
    for (const MarginKey& m : kMargins) ini_set_int(path, name, m.key, s.geometry.*m.field);
    for (const SwitchKey& k : kSwitches) {
        if (k.boolean) ini_set_bool(path, name, k.key, s.*k.field);
        else ini_set_int(path, name, k.key, s.*k.field);
    }
    if (g_setup.after_write) g_setup.after_write(path, name);
    return 1;
}

int rpt_type_save_current() {
    // Saving comes first, so a name that rpt_type_save refuses is never recorded as the default.
    if (g_current[0] == '\0' || !rpt_type_save(g_current)) return 0;
    char path[PATH_BUF_SIZE];
    rpt_ini_path(path);
    ini_set_string(path, kListSection, "Default", g_current);
    return 1;
}

// The name is neither checked nor loaded here; an invalid one is refused later, when the type is
// loaded or saved.
void rpt_set_current_type(const char* name) { rpt_copy_field(g_current, sizeof g_current, name); }
