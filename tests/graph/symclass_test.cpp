// The class table: the fourteen built-in classes, the user's defaults read from the settings at
// registration and written back, the first registration of a type id winning, the table's limit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/window/hooks.h"
#include "graph/install.h"
#include "graph/symclass.h"
#include "graph/view.h"
#include "platform/kernel/kernel.h"
#include "platform/script/script.h"
#include "platform/user/user.h"
#include "resources/resources.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own empty Windows directory, so the settings file it reads and writes starts
// out absent, and the script and its log are cleared before graph_install runs. A test then calls
// settings() if it needs entries, registers classes and looks them up in the table. TearDown
// closes the class table because the tests count from an empty one: fourteen entries after the
// built-ins, or exactly SYMCLASS_MAX free places.
class SymClass : public ::testing::Test {
protected:
    void SetUp() override {
        resources_install();
        // The process id and the test name keep test processes that run side by side out of each
        // other's settings file.
        dir = fs::path(::testing::TempDir()) /
              ("symclass_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A leftover directory of the same name would feed old settings into the registration.
        fs::remove_all(dir);
        fs::create_directories(dir);
        platform_set_windows_directory(dir.c_str());
        script_clear();
        script_clear_log_lines();
        graph_install();
    }
    void TearDown() override {
        symclass_table_close();
        script_clear();
        platform_set_windows_directory(nullptr);
        fs::remove_all(dir);
    }
    // Replaces the whole file, so it has to come before the registration, which is when the class
    // defaults are read. Binary mode keeps the CR LF pairs as written, and the caller ends each
    // line itself.
    void settings(const std::string& lines) {
        std::ofstream(dir / "MVQLK.INI", std::ios::binary) << "[Morvanta/QLK]\r\n" << lines;
    }
    // Returns the raw bytes, line ends included, or an empty string when the file does not exist.
    std::string settings_text() const {
        std::ifstream in(dir / "MVQLK.INI", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
};

TEST_F(SymClass, BuiltinsInOrderWithTheirFlags) {
    ASSERT_EQ(symclass_register_builtins(), 1);
    // The rows stand in registration order, since the loop compares the row number with
    // symclass_index. Names are single-byte text; "Fl\xE8" and "che" are separate literals because
    // the c would otherwise be read as another digit of the hexadecimal escape.
    const struct {
        std::int32_t type;
        const char* name;
        int transforms, copyable, per_chunk;
        Colour fill;
    } want[] = {
        {1, "Ligne", 1, 1, 10, 0xFFFFFF},          {6, "Texte", 0, 1, 100, 0xFFFFFF},
        {2, "Rectangle", 0, 1, 10, 0xFFFFFF},      {3, "Ellipse", 0, 1, 10, 0xFFFFFF},
        {4, "Ovale", 0, 1, 10, 0xFFFFFF},          {7, "Polyligne", 1, 1, 10, 0x0000FF},
        {8, "Polygone", 1, 1, 10, 0xFFFFFF},       {10, "Bitmap", 0, 1, 10, 0xFFFFFF},
        {11, "Metafile", 0, 1, 10, 0xFFFFFF},      {16, "Symbole group\xE9", 1, 1, 10, 0xFFFFFF},
        {17, "Graphique", 1, 0, 10, 0xFFFFFF},     {18, "Symbole lien", 1, 1, 10, 0x0000FF},
        {19, "Fl\xE8" "che", 1, 0, 200, 0xFFFFFF}, {20, "Tableau", 1, 0, 10, 0xFFFFFF},
    };
    ASSERT_EQ(symclass_count(), 14);
    for (int i = 0; i < 14; ++i) {
        const SymbolClass* c = symclass_find(want[i].type);
        ASSERT_NE(c, nullptr) << want[i].name;
        EXPECT_EQ(symclass_index(want[i].type), i);
        EXPECT_STREQ(c->name, want[i].name);
        EXPECT_EQ(c->transforms_points, want[i].transforms) << want[i].name;
        EXPECT_EQ(c->copyable, want[i].copyable) << want[i].name;
        EXPECT_EQ(c->per_chunk, want[i].per_chunk) << want[i].name;
        EXPECT_EQ(c->pen_color, 0x0000FFu) << want[i].name;
        EXPECT_EQ(c->fill_color, want[i].fill) << want[i].name;
        EXPECT_EQ(c->allows_synonyms, 0);
    }
    // Type ids and table indexes are different numbers: 21 is no registered type, so its index is
    // -1.
    EXPECT_EQ(symclass_index(21), -1);
    Symbol s{};
    // Index 5 is the sixth row, type 7. Index 14 is one past the last entry and answers null.
    s.class_index = 5;
    EXPECT_EQ(sym_class(&s), symclass_find(7));
    s.class_index = 14;
    EXPECT_EQ(sym_class(&s), nullptr);
    // A second registration of the built-ins changes nothing.
    EXPECT_EQ(symclass_register_builtins(), 1);
    EXPECT_EQ(symclass_count(), 14);
}

TEST_F(SymClass, SettingsOverTheRegisteredDefaults) {
    // A key is the class name followed by the field, accented byte included. Colours are given
    // here as a decimal triplet, with 0x and with h; in the triplet red comes first and lands in
    // the high byte, so 255 0 0 becomes 0xFF0000.
    settings("LigneWidth=0\r\nLigneHeight=300\r\nLignePen=255 0 0\r\nLigneBack=0x00FF00\r\nLigneText=hZZ\r\n"
             "Fl\xE8" "cheWidth=720\r\n");
    ASSERT_EQ(symclass_register_builtins(), 1);
    const SymbolClass* line = symclass_find(SYM_LINE);
    EXPECT_EQ(line->default_width, 0);  // 0 keeps the registered width
    EXPECT_EQ(line->default_height, 300);
    // The registered and the effective value are separate fields: the setting changes
    // default_height to 300 and leaves builtin_height at 0.
    EXPECT_EQ(line->builtin_height, 0);  // what the class was registered with
    EXPECT_EQ(line->pen_color, 0xFF0000u);
    EXPECT_EQ(line->fill_color, 0x00FF00u);
    EXPECT_EQ(line->text_color, 0xFFFFFFu);  // a bad hexadecimal digit
    EXPECT_EQ(symclass_find(SYM_LINE_END)->default_width, 720);
}

TEST_F(SymClass, FirstRegistrationWinsAndEmptyNamesSaveBareKeys) {
    SymbolClass c;
    symclass_init_defaults(&c);
    c.type_id = 40;
    c.default_width = 1440;
    c.pen_color = 0x102030;
    ASSERT_EQ(symclass_register(&c), 1);
    // Registration writes into the caller's structure too, copying the default width to
    // builtin_width.
    EXPECT_EQ(c.builtin_width, 1440);
    SymbolClass again;
    symclass_init_defaults(&again);
    again.type_id = 40;
    again.pen_color = 0x000000;
    // A repeated type id is answered with 1 like a success, so only the pen colour, still that of
    // the first call, shows that the second was ignored.
    EXPECT_EQ(symclass_register(&again), 1);
    EXPECT_EQ(symclass_find(40)->pen_color, 0x102030u);

    EXPECT_EQ(symclass_save_settings(symclass_find(40)), 1);
    // With an empty class name nothing precedes the field names. The pen 0x102030 is written as
    // decimal bytes, 16 32 48.
    EXPECT_EQ(settings_text(), "[Morvanta/QLK]\r\nWidth=1440\r\nPen=16 32 48\r\nBack=255 255 255\r\nText=0 0 0\r\n");
    EXPECT_EQ(symclass_save_settings(nullptr), 0);

    SymbolClass other;
    symclass_init_defaults(&other);
    // Type 41 was not registered, so there is no class to inherit from.
    EXPECT_EQ(symclass_inherit_methods(&other, 41), 0);
}

TEST_F(SymClass, TheTableHoldsThirtyTwoClasses) {
    std::string answers;
    // Fifteen answers, one for each box: the extra class and the fourteen built-ins.
    for (int i = 0; i < 15; ++i) answers += "answer ok\n";
    script_load_text(answers.c_str());
    // Ids from 100 up stay clear of the built-in ones, which would otherwise count as repeats and
    // be accepted without a box.
    for (int t = 100; t < 100 + SYMCLASS_MAX; ++t) {
        SymbolClass c;
        symclass_init_defaults(&c);
        c.type_id = t;
        ASSERT_EQ(symclass_register(&c), 1);
    }
    SymbolClass extra;
    symclass_init_defaults(&extra);
    extra.type_id = 99;
    EXPECT_EQ(symclass_register(&extra), 0);
    EXPECT_EQ(symclass_find(99), nullptr);
    // Each refused registration shows the box: one for the class above, one per built-in.
    EXPECT_EQ(symclass_register_builtins(), 0);
    EXPECT_EQ(symclass_count(), SYMCLASS_MAX);
    int boxes = 0;
    for (const std::string& line : script_log_lines()) {
        // The log may hold other entries, so only those that start with "box " are counted.
        if (line.rfind("box ", 0) != 0) continue;
        EXPECT_EQ(line, "box  | Can't register symbol | ok");
        ++boxes;
    }
    EXPECT_EQ(boxes, 15);
}

// The view class through the framework's hooks: a new view's record, scroll bars and grid switch.
TEST_F(SymClass, ViewClassAndRecord) {
    settings("ShowGrid=no\r\n");
    ASSERT_EQ(view_register_class(0), 1);
    // Registering the window class a second time also succeeds.
    ASSERT_EQ(view_register_class(0), 1);
    const HWND view = CreateWindowExA(0, VIEW_CLASS_NAME, "", WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL, 0, 0,
                                      200, 100, 0, 0, 0, nullptr);
    ASSERT_NE(view, 0u);
    // The test never creates the record itself; it exists once CreateWindowExA has returned and is
    // found through the window handle.
    ViewRecord* record = view_record(view);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->view, view);
    EXPECT_EQ(record->viewport.scale, VP_SCALE_ONE);
    EXPECT_EQ(record->show_grid, 0);
    EXPECT_EQ(record->print_scale, 1.0f);
    EXPECT_EQ(record->viewport.dc.dc, 0u);  // released after the creation
    int lo = 0, hi = 0;
    GetScrollRange(view, SB_HORZ, &lo, &hi);
    EXPECT_EQ(lo, VIEW_SCROLL_MIN);
    EXPECT_EQ(hi, VIEW_SCROLL_MAX);
    EXPECT_EQ(GetScrollPos(view, SB_VERT), 0);
    DestroyWindow(view);
}

}  // namespace
