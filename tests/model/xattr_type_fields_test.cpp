// The attribute type fields of the extended-attribute dialogs: the type and constant combos, the
// check of a typed-in type name, and the offer to add a new one.
#include <cstring>
#include <string>
#include <vector>

#include "framework/window/listhelp.h"
#include "model/support/model_env.h"
#include "model/xattr.h"
#include "model/xattr_settings.h"
#include "platform/kernel/kernel.h"
#include "platform/user/dlgtemplate.h"
#include "platform/user/user.h"

namespace {

constexpr int kTypeCombo = 201, kTypeEdit = 202, kConstCombo = 203;
constexpr DWORD kVisible = WS_VISIBLE | WS_TABSTOP;

// The type can be typed into both the edit and the CBS_DROPDOWN combo, so a check can be run
// against either. The constants combo is CBS_DROPDOWNLIST and takes no typed text.
const DialogItemTemplate kItems[] = {
    {"ComboBox", "", kTypeCombo, 10, 10, 100, 60, kVisible | CBS_DROPDOWN, 0},
    {"Edit", "", kTypeEdit, 10, 30, 100, 12, kVisible, 0},
    {"ComboBox", "", kConstCombo, 10, 50, 100, 60, kVisible | CBS_DROPDOWNLIST, 0},
};
const DialogTemplate kDialog{WS_POPUP | WS_CAPTION, 0, 0, 0, 200, 100, "Attribute", nullptr, nullptr, 0, nullptr,
                             kItems, static_cast<int>(std::size(kItems))};

// Answering 1 to WM_INITDIALOG leaves the initial focus to the dialog manager, and 0 passes every
// other message on to default handling.
LRESULT idle_proc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? 1 : 0; }

// The length leaves out the terminating null, so "No type" gives 7. char_traits is used because
// strlen is not usable in a constant expression.
constexpr PlatformString S(UINT id, const char* text) {
    return {id, text, static_cast<DWORD>(std::char_traits<char>::length(text))};
}
const PlatformString kMessages[] = {
    S(IDS_XATTR_ADD_TYPE, "Add the type %TYPE% ?"),
    S(IDS_XATTR_TYPE_EMPTY, "No type"),
    S(IDS_XATTR_TYPE_PARENTHESIS, "Parenthesis missing"),
    S(IDS_XATTR_TYPE_UNKNOWN, "Unknown type"),
};

// Holds a real dialog and an empty store for each test. Tests fill the store through constant()
// and definition(), call the field functions on the dialog, then read the controls back with
// items() and text() and the message boxes with boxes().
class ModelXattrTypeFields : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        platform_register_strings(kMessages, std::size(kMessages));
        dialog = CreateDialogIndirectParamA(0, &kDialog, 0, idle_proc, 0);
        ASSERT_NE(dialog, 0u);
        store = xattr_store_create();
        ASSERT_NE(store, nullptr);
    }
    // The keyboard state is cleared first, so a Ctrl key set by a test does not reach the next
    // one. The environment goes last, after the store and the dialog that were made inside it.
    void TearDown() override {
        const BYTE keys[256] = {};
        SetKeyboardState(keys);
        xattr_store_destroy(store);
        DestroyWindow(dialog);
        ModelEnv::TearDown();
    }

    // strcpy checks no length, so both texts must fit the record's fields. The new record joins
    // the store at once.
    void constant(const char* name, const char* type) {
        ExtAttrConstant* c = xattr_const_new(store);
        std::strcpy(c->name, name);
        std::strcpy(c->type_name, type);
    }
    void definition(const char* name, const char* type) {
        ExtAttrDefinition* d = xattr_def_new(store);
        std::strcpy(d->name, name);
        std::strcpy(d->type_name, type);
    }
    // Reads the items in the combo's own order and keeps repeats, so a comparison also catches
    // wrong order and double entries.
    std::vector<std::string> items(int id) const {
        std::vector<std::string> out;
        const int n = static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char buf[64];
            combo_get_text(dialog, id, i, buf, 60);
            out.emplace_back(buf);
        }
        return out;
    }
    std::string text(int id) const {
        char buf[64];
        GetDlgItemTextA(dialog, id, buf, sizeof buf);
        return buf;
    }
    // The texts of the message boxes logged since the last script().
    std::vector<std::string> boxes() const {
        // The message is the second field of a "box " line, and 3 is the length of the " | "
        // separator. In "box X | No type | ok" first is 5 and second is 15, so 15 - 5 - 3 = 7
        // characters are taken from position 8: "No type".
        std::vector<std::string> out;
        for (const std::string& line : log()) {
            if (line.rfind("box ", 0) != 0) continue;
            const size_t first = line.find(" | ");
            const size_t second = line.find(" | ", first + 3);
            out.push_back(line.substr(first + 3, second - first - 3));
        }
        return out;
    }

    HWND dialog = 0;
    ExtAttrStore* store = nullptr;
};

TEST_F(ModelXattrTypeFields, TypeComboHoldsTheStandardNamesThenTheNamesInUseOnce) {
    // An item from before the fill; it is missing from the expected list, so the fill has to empty
    // the combo first.
    combo_add(dialog, kTypeCombo, "left over");
    constant("RED", "COLOR");
    constant("BLUE", "COLOR");
    constant("ARIAL", "(Font name)");  // a standard name is not added twice
    definition("PG_LABEL", "LABEL");
    definition("PG_COLOR", "COLOR");
    // The walks leave the store's cursors where they were.
    xattr_consts_rewind(store);
    // One step past RED. If the fill moved this cursor with its own walk, the next call below
    // would not return BLUE.
    xattr_consts_next(store);

    ASSERT_EQ(xattr_fill_type_combo(dialog, kTypeCombo, store), 1);
    std::vector<std::string> expected;
    // The expected names are read from the string table, so a respelled standard name needs no
    // change here. The ids must stay contiguous, with the last one included.
    for (unsigned id = IDS_XATTR_STD_TYPE_FIRST; id <= IDS_XATTR_STD_TYPE_LAST; ++id) {
        char name[32];
        LoadStringA(0, id, name, sizeof name);
        expected.emplace_back(name);
    }
    expected.insert(expected.end(), {"COLOR", "LABEL"});
    EXPECT_EQ(items(kTypeCombo), expected);
    const ExtAttrConstant* next = xattr_consts_next(store);
    ASSERT_NE(next, nullptr);
    EXPECT_STREQ(next->name, "BLUE");

    EXPECT_EQ(xattr_fill_type_combo(dialog, kTypeCombo, nullptr), 1);
    // Without a store just the 14 standard names remain: COLOR and LABEL from the fill before are
    // gone.
    EXPECT_EQ(items(kTypeCombo).size(), 14u);
    EXPECT_EQ(xattr_fill_std_types(dialog, 999), 0);
}

TEST_F(ModelXattrTypeFields, ConstantComboHoldsTheConstantsOfTheTypedType) {
    constant("RED", "COLOR");
    constant("SMALL", "SIZE");
    constant("BLUE", "Color");
    // The lower-case "color" matches both COLOR and Color. RED comes before BLUE in the result, so
    // the items follow the store and are not sorted.
    SetDlgItemTextA(dialog, kTypeEdit, "color");
    EXPECT_EQ(xattr_fill_const_combo(dialog, kConstCombo, kTypeEdit, store), 1);
    EXPECT_EQ(items(kConstCombo), (std::vector<std::string>{"RED", "BLUE"}));
    SetDlgItemTextA(dialog, kTypeEdit, "WEIGHT");
    EXPECT_EQ(xattr_fill_const_combo(dialog, kConstCombo, kTypeEdit, store), 0);
    EXPECT_TRUE(items(kConstCombo).empty());
    EXPECT_EQ(xattr_fill_const_combo(dialog, kConstCombo, kTypeEdit, nullptr), 0);
}

TEST_F(ModelXattrTypeFields, TypeFieldsAreCheckedAsTyped) {
    xattr_fill_type_combo(dialog, kTypeCombo, nullptr);
    // Added after the standard names, so it is the last item; the selection check after the loop
    // relies on that.
    combo_add(dialog, kTypeCombo, "(Mine)");
    struct Case {
        int control;
        const char* typed;
        bool ctrl;
        int answer;
        const char* message;  // null: no box
        const char* after;    // the control's text afterwards
    } const cases[] = {
        {kTypeEdit, "", false, 0, "No type", ""},
        {kTypeEdit, "   ", false, 0, "No type", "   "},
        {kTypeEdit, "MyType", false, 1, nullptr, "MyType"},  // a name of the user's own
        {kTypeEdit, "(Text", false, 0, "Parenthesis missing", "(Text"},
        {kTypeEdit, "Text)", false, 0, "Parenthesis missing", "Text)"},
        {kTypeEdit, "  (font   NAME) ", false, 1, nullptr, "(Font name)"},  // respelled
        {kTypeEdit, "(Unknown)", false, 1, nullptr, "(Unknown)"},           // not a combo box
        {kTypeCombo, "(Unknown)", false, 0, "Unknown type", "(Unknown)"},
        {kTypeCombo, "(Unknown)", true, 1, nullptr, "(Unknown)"},  // Ctrl held
        {kTypeCombo, "(Mine)", false, 1, nullptr, "(Mine)"},       // in the combo's list
    };
    for (const Case& c : cases) {
        BYTE keys[256] = {};
        // The high bit of a key's byte marks it as held down.
        if (c.ctrl) keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        SetDlgItemTextA(dialog, c.control, c.typed);
        // A box is answered only where one is expected. Calling script() for every case also
        // starts boxes() afresh, so messages of earlier cases are not counted again.
        script(c.message != nullptr ? "answer ok\n" : "");
        EXPECT_EQ(xattr_check_type_field(dialog, c.control, 1), c.answer) << c.typed;
        EXPECT_EQ(boxes(), c.message != nullptr ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.typed;
        EXPECT_EQ(text(c.control), c.after) << c.typed;
    }
    // The last case typed "(Mine)", so the selection must now stand on that item, the last in the
    // list.
    EXPECT_EQ(combo_selection(dialog, kTypeCombo), static_cast<int>(items(kTypeCombo).size()) - 1);

    // Without messages nothing is shown and nothing respelled.
    SetDlgItemTextA(dialog, kTypeEdit, "(text)");
    script("");
    EXPECT_EQ(xattr_check_type_field(dialog, kTypeEdit, 0), 1);
    SetDlgItemTextA(dialog, kTypeEdit, "(text");
    EXPECT_EQ(xattr_check_type_field(dialog, kTypeEdit, 0), 0);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(text(kTypeEdit), "(text");
    EXPECT_EQ(xattr_check_type_field(dialog, 999, 1), 0);
}

TEST_F(ModelXattrTypeFields, NewTypeNamesAreAddedWhenTheUserAgrees) {
    combo_add(dialog, kTypeCombo, "COLOR");
    script("");
    EXPECT_EQ(xattr_offer_new_type(dialog, kTypeCombo, "COLOR"), 1);  // held: no question
    script("answer no\n");
    EXPECT_EQ(xattr_offer_new_type(dialog, kTypeCombo, "SIZE"), 0);
    // The %TYPE% mark of the registered message is replaced by the name on offer.
    EXPECT_EQ(boxes(), std::vector<std::string>{"Add the type SIZE ?"});
    // After No the combo is as it was; after Yes below, SIZE is appended and selected at index 1.
    EXPECT_EQ(items(kTypeCombo), std::vector<std::string>{"COLOR"});
    script("answer yes\n");
    EXPECT_EQ(xattr_offer_new_type(dialog, kTypeCombo, "SIZE"), 1);
    EXPECT_EQ(items(kTypeCombo), (std::vector<std::string>{"COLOR", "SIZE"}));
    EXPECT_EQ(combo_selection(dialog, kTypeCombo), 1);
}

}  // namespace
