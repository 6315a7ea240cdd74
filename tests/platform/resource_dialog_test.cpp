// The resource compiler's template statements: DIALOG, MENU and ACCELERATORS.
#include <gtest/gtest.h>

#include <string>

#include "platform/user/user.h"
#include "resources/tool/rc_typed.h"

namespace {

rc::CompiledResources compile(const std::string& source) { return rc::compile(source, ".", "test.rc"); }

std::string compile_error(const std::string& source) {
    try {
        compile(source);
    } catch (const rc::Error& e) {
        return e.what();
    }
    return "(no error)";
}

template <typename T>
const T& typed(const rc::CompiledResources& res, std::size_t index = 0) {
    const auto* data = dynamic_cast<const T*>(res.resources.at(index).typed.get());
    if (!data) throw std::runtime_error("resource is not of the expected kind");
    return *data;
}

constexpr std::uint32_t kChild = WS_CHILD | WS_VISIBLE;

TEST(ResourceDialog, TemplateOptionsAndControls) {
    rc::CompiledResources res = compile(
        "#define IDC_NAME 10001\n"
        "200 DIALOG DISCARDABLE 10, 20, 180, 90\n"
        "STYLE DS_MODALFRAME | WS_POPUP\n"
        "CAPTION \"Options \\xE9\"\n"
        "FONT 8, \"MS Sans Serif\"\n"
        "MENU 131\n"
        "BEGIN\n"
        "  LTEXT \"&Name:\", -1, 4, 6, 30, 8\n"
        "  EDITTEXT IDC_NAME, 40, 4, 100, 12, ES_AUTOHSCROLL\n"
        "  COMBOBOX 10002, 40, 20, 100, 60, CBS_DROPDOWNLIST | WS_VSCROLL\n"
        "  AUTOCHECKBOX \"&Sorted\", 10003, 4, 40, 60, 10\n"
        "  CONTROL \"BTN_NEXT\", 20024, \"KuvBmpBtn\", 1 | WS_TABSTOP, 150, 4, 20, 20\n"
        "  CONTROL \"\", 101, LISTBOX, LBS_SORT, 4, 54, 100, 30, WS_EX_CLIENTEDGE\n"
        "  ICON IDI_QUESTION, -1, 150, 40\n"
        "  DEFPUSHBUTTON \"OK\", IDOK, 120, 72, 50, 14\n"
        "END\n");
    ASSERT_EQ(res.resources.size(), 1u);
    EXPECT_EQ(res.resources[0].type, rc::ResourceId::of(5));
    EXPECT_EQ(res.resources[0].name, rc::ResourceId::of(200));
    const auto& d = typed<rc::DialogData>(res);
    // CAPTION adds WS_CAPTION, FONT adds DS_SETFONT to the style given.
    EXPECT_EQ(d.style, DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT);
    EXPECT_EQ(d.x, 10);
    EXPECT_EQ(d.cy, 90);
    EXPECT_EQ(d.caption.text, "Options \xE9");
    EXPECT_EQ(d.font_face.text, "MS Sans Serif");
    EXPECT_EQ(d.point_size, 8);
    EXPECT_EQ(d.menu.text, "#131");

    struct Want {
        const char* cls;
        const char* text;  // null: no text
        int id;
        std::uint32_t style;
        std::uint32_t ex_style;
    };
    const Want want[] = {
        {"Static", "&Name:", -1, kChild | SS_LEFT | WS_GROUP, 0},
        {"Edit", nullptr, 10001, kChild | ES_LEFT | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
        {"ComboBox", nullptr, 10002, kChild | CBS_SIMPLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0},
        {"Button", "&Sorted", 10003, kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 0},
        {"KuvBmpBtn", "BTN_NEXT", 20024, kChild | 1 | WS_TABSTOP, 0},
        {"ListBox", "", 101, kChild | LBS_SORT, WS_EX_CLIENTEDGE},
        {"Static", "#32514", -1, kChild | SS_ICON, 0},
        {"Button", "OK", IDOK, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
    };
    ASSERT_EQ(d.items.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        const rc::DialogItemData& it = d.items[i];
        SCOPED_TRACE("control " + std::to_string(i));
        EXPECT_EQ(it.class_name, want[i].cls);
        EXPECT_EQ(it.text.present, want[i].text != nullptr);
        if (want[i].text) {
            EXPECT_EQ(it.text.text, want[i].text);
        }
        EXPECT_EQ(it.id, want[i].id);
        EXPECT_EQ(it.style, want[i].style);
        EXPECT_EQ(it.ex_style, want[i].ex_style);
    }
    EXPECT_EQ(d.items[4].x, 150);
    EXPECT_EQ(d.items[5].cy, 30);

    // The generated source defines the template and registers its address.
    const std::string cpp = rc::emit_cpp(res, "test.rc");
    EXPECT_NE(cpp.find("{\"Static\", \"#32514\", -1, 150, 40, 0, 0, 0x50000003u, 0x0u},"), std::string::npos) << cpp;
    EXPECT_NE(cpp.find("\"Options \\351\", \"#131\", nullptr, 8, \"MS Sans Serif\", kData0_items, 8};"), std::string::npos)
        << cpp;
    EXPECT_NE(cpp.find("{nullptr, 5, nullptr, 200, &kData0, sizeof kData0},"), std::string::npos) << cpp;
}

TEST(ResourceDialog, DefaultStyleAndExtendedForm) {
    rc::CompiledResources res = compile(
        "1 DIALOG 0, 0, 10, 10 BEGIN END\n"
        "2 DIALOGEX 0, 0, 10, 10, 77\n"
        "FONT 8, \"MS Sans Serif\", 400, 0, 1\n"
        "CLASS \"MyDialog\"\n"
        "BEGIN PUSHBUTTON \"x\", 5, 1, 1, 8, 8, WS_DISABLED, 0, 99 END\n");
    const auto& plain = typed<rc::DialogData>(res, 0);
    EXPECT_EQ(plain.style, WS_POPUP | WS_BORDER | WS_SYSMENU);
    EXPECT_FALSE(plain.caption.present);
    EXPECT_TRUE(plain.items.empty());
    const auto& ex = typed<rc::DialogData>(res, 1);
    EXPECT_EQ(ex.class_name.text, "MyDialog");
    ASSERT_EQ(ex.items.size(), 1u);
    EXPECT_EQ(ex.items[0].style, kChild | BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED);
    const std::string cpp = rc::emit_cpp(res, "test.rc");
    EXPECT_NE(cpp.find("nullptr, nullptr, nullptr, 0, nullptr, nullptr, 0};"), std::string::npos) << cpp;
}

TEST(ResourceDialog, MenuLevelsEndWithTheirLastItem) {
    rc::CompiledResources res = compile(
        "131 MENU\n"
        "BEGIN\n"
        "  POPUP \"&File\"\n"
        "  BEGIN\n"
        "    MENUITEM \"&Open\\tCtrl+O\", 101\n"
        "    POPUP \"&Recent\", GRAYED\n"
        "    BEGIN\n"
        "      MENUITEM \"one\", 110, CHECKED INACTIVE\n"
        "    END\n"
        "    MENUITEM SEPARATOR\n"
        "    MENUITEM \"E&xit\", 21038\n"
        "  END\n"
        "  MENUITEM \"&Help\", 21341, HELP, MENUBARBREAK\n"
        "END\n");
    const auto& m = typed<rc::MenuData>(res);
    struct Want {
        std::uint32_t flags;
        std::uint32_t id;
        const char* text;
    };
    const Want want[] = {
        {MF_POPUP, 0, "&File"},
        {0, 101, "&Open\tCtrl+O"},
        {MF_POPUP | MF_GRAYED, 0, "&Recent"},
        {MF_CHECKED | MF_DISABLED | MF_END, 110, "one"},
        {MF_SEPARATOR, 0, nullptr},
        {MF_END, 21038, "E&xit"},
        {MF_HELP | MF_MENUBARBREAK | MF_END, 21341, "&Help"},
    };
    ASSERT_EQ(m.items.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(m.items[i].flags, want[i].flags);
        EXPECT_EQ(m.items[i].id, want[i].id);
        EXPECT_EQ(m.items[i].text.present, want[i].text != nullptr);
        if (want[i].text) {
            EXPECT_EQ(m.items[i].text.text, want[i].text);
        }
    }
    const std::string cpp = rc::emit_cpp(res, "test.rc");
    EXPECT_NE(cpp.find("const MenuTemplateItem kData0[] = {"), std::string::npos) << cpp;
    EXPECT_NE(cpp.find("{0x800u, 0, nullptr},"), std::string::npos) << cpp;
}

TEST(ResourceDialog, AcceleratorKeysAndFlags) {
    rc::CompiledResources res = compile(
        "131 ACCELERATORS\n"
        "BEGIN\n"
        "  VK_F1, 21341, VIRTKEY\n"
        "  \"^C\", 30013\n"
        "  \"o\", 30002, VIRTKEY, CONTROL, SHIFT\n"
        "  \"x\", 30004, ASCII, ALT\n"
        "  65, 30005, VIRTKEY, NOINVERT\n"
        "END\n");
    const auto& a = typed<rc::AcceleratorData>(res);
    struct Want {
        std::uint8_t flags;
        std::uint16_t key;
        std::uint16_t cmd;
    };
    const Want want[] = {
        {FVIRTKEY, VK_F1, 21341},
        {0, 3, 30013},
        {FVIRTKEY | FCONTROL | FSHIFT, 'O', 30002},
        {FALT, 'x', 30004},
        {FVIRTKEY | FNOINVERT | FLASTACCEL, 65, 30005},
    };
    ASSERT_EQ(a.entries.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(a.entries[i].flags, want[i].flags);
        EXPECT_EQ(a.entries[i].key, want[i].key);
        EXPECT_EQ(a.entries[i].command, want[i].cmd);
    }
    const std::string cpp = rc::emit_cpp(res, "test.rc");
    EXPECT_NE(cpp.find("{0x83, 65, 30005},"), std::string::npos) << cpp;
}

TEST(ResourceDialog, Errors) {
    struct Case {
        const char* source;
        const char* error;
    };
    const Case cases[] = {
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  WIDGET \"a\", 1, 0, 0, 1, 1\nEND", "test.rc:3: unknown control statement WIDGET"},
        {"1 DIALOG 0, 0, 10, 10\nSIZE 3\nBEGIN END", "test.rc:2: BEGIN or a dialog option"},
        {"1 DIALOG 0, 0, 40000, 10 BEGIN END", "test.rc:1: width 40000 does not fit 16 bits"},
        {"1 DIALOG 0, 0, 10, 10 BEGIN\n LTEXT \"a\", 70000, 0, 0, 1, 1 END", "test.rc:2: control id 70000"},
        {"1 DIALOG 0, 0, 10, 10 BEGIN\n LTEXT \"a\", 1, 0, 0, 1, 1\n", "test.rc:3: END of the dialog expected"},
        {"1 DIALOG 0, 0, 10, 10 BEGIN\n CONTROL \"a\", 1, WIDGET, 0, 0, 0, 1, 1 END", "test.rc:2: a window class"},
        {"1 MENU BEGIN\n POPUP \"a\" BEGIN END\nEND", "test.rc:2: a menu or popup needs at least one item"},
        {"1 MENU BEGIN\n MENUITEM \"a\", 1, BOLD\nEND", "test.rc:2: a menu item option"},
        {"1 MENU BEGIN\n MENUITEM \"a\", 70000\nEND", "test.rc:2: menu id 70000"},
        {"1 ACCELERATORS BEGIN\n \"a\", 1, SHIFT\nEND", "test.rc:2: SHIFT and CONTROL need VIRTKEY"},
        {"1 ACCELERATORS BEGIN\n \"ab\", 1\nEND", "test.rc:2: an accelerator key is one character"},
        {"1 ACCELERATORS BEGIN\n \"^1\", 1\nEND", "test.rc:2: ^ must be followed by a letter"},
        {"1 ACCELERATORS BEGIN END", "test.rc:1: an accelerator table needs at least one entry"},
        {"1 MENU BEGIN MENUITEM \"a\", 1 END\n1 MENU BEGIN MENUITEM \"b\", 2 END",
         "test.rc:2: resource 1 of type 4 is defined twice"},
    };
    for (const Case& c : cases) {
        const std::string error = compile_error(c.source);
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "source: " << c.source << "\nerror: " << error;
    }
}

}  // namespace
