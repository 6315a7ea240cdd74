// The extended-attribute dialogs' helpers (class and object combo boxes, labels and their order,
// reserved marks, the value chooser) and the attribute types and value list dialogs run through
// the input script.
#include <cstring>
#include <string>
#include <vector>

#include "framework/window/dlg.h"
#include "model/dataset.h"
#include "model/dslist.h"
#include "model/gridbind.h"
#include "model/objdlg.h"
#include "model/object.h"
#include "model/xattr.h"
#include "model/xattr_settings.h"
#include "model/xattrdlg.h"
#include "model/support/model_env.h"
#include "model/support/xattr_dialogs.h"
#include "platform/user/user.h"

namespace {

// These class numbers return in the expected strings of live_definitions(), where "34:Format" is
// an attribute of kTable.
constexpr std::int32_t kModel = 30;
constexpr std::int32_t kTable = 34;
constexpr std::int32_t kReference = 37;
constexpr int kClassCombo = 102, kObjectCombo = 103, kTypeEdit = 120, kValueEdit = 121;

// Sets up a model with three classes, a store owned by that model and a plain window carrying the
// controls the helpers look up by id. Helpers are called directly on that window, while the
// dialogs are run modally and driven by the text given to script(); results are then read from the
// controls, the store and the log.
class XattrDialogs : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        xattr_dialogs_register();
        grid_install();
        register_class(kModel, IDS_TEST_MODEL);
        register_class(kTable, IDS_TEST_TABLE);
        // References are links with two ends, so their records need the larger LinkRecord size.
        register_class(kReference, IDS_TEST_REFERENCE, sizeof(LinkRecord));
        model = model_create(0, 0, kModel);
        store = xattr_store_create();
        // "Pdm" is also the key under which the definition file settings are read and written in
        // the test of dialog 214.
        xattr_store_set_owner(store, model, "Pdm");
        xattr_type_add(store, kTable, "Table", 0, 0);
        xattr_type_add(store, kReference, "Reference", 0, 1);
        // Labels start out as names, not codes, in every test; a test that wants codes has to
        // switch this itself.
        xattr_set_disp_name(1);
        host = CreateWindowExA(0, "Static", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, 0, nullptr);
        for (int id : {kClassCombo, kObjectCombo})
            CreateWindowExA(0, "ComboBox", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100, host, static_cast<HMENU>(id), 0,
                            nullptr);
        // An edit stands in for the chooser button 20009, since the tests look just at whether
        // that control is enabled.
        for (int id : {kTypeEdit, kValueEdit, 20009})
            CreateWindowExA(0, "Edit", "", WS_CHILD, 0, 0, 100, 20, host, static_cast<HMENU>(id), 0, nullptr);
    }
    // The helpers' object list is freed first, and the store goes before the model because its
    // values were made for the model's objects.
    void TearDown() override {
        xattrdlg_free_objects();
        DestroyWindow(host);
        xattr_store_destroy(store);
        model_destroy(model);
        model_free(model);
        ModelEnv::TearDown();
    }
    ObjectRecord* table(const char* name, const char* code) {
        ObjectRecord* o = obj_create(model, kTable);
        obj_set_name(o, name);
        obj_set_code(o, code);
        return o;
    }
    std::string text(int id) {
        char buffer[256] = {};
        GetDlgItemTextA(host, id, buffer, sizeof buffer);
        return buffer;
    }
    // CB_GETLBTEXT is not told the buffer's size, so an item has to stay under 80 characters.
    std::vector<std::string> items(int id) {
        std::vector<std::string> out;
        const int n = static_cast<int>(SendDlgItemMessageA(host, id, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char buffer[80] = {};
            SendDlgItemMessageA(host, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
            out.push_back(buffer);
        }
        return out;
    }
    bool enabled(int id) { return IsWindowEnabled(GetDlgItem(host, id)) != 0; }

    Model* model = nullptr;
    ExtAttrStore* store = nullptr;
    HWND host = 0;
};

TEST_F(XattrDialogs, ClassComboForOneClassOrAll) {
    ASSERT_EQ(1, xattrdlg_fill_class_combo(host, kClassCombo, store, kReference));
    EXPECT_EQ(std::vector<std::string>{"Reference"}, items(kClassCombo));
    EXPECT_FALSE(enabled(kClassCombo));
    EXPECT_EQ(kReference, xattrdlg_state()->class_id);
    // Class 0 asks for every type in the store. They come in the order SetUp added them, the first
    // one becomes the current class, and the combo is enabled because there is a choice to make.
    ASSERT_EQ(1, xattrdlg_fill_class_combo(host, kClassCombo, store, 0));
    EXPECT_EQ((std::vector<std::string>{"Table", "Reference"}), items(kClassCombo));
    EXPECT_TRUE(enabled(kClassCombo));
    EXPECT_EQ(kTable, xattrdlg_state()->class_id);
    EXPECT_EQ(0, xattrdlg_fill_class_combo(host, 999, store, 0));
}

TEST_F(XattrDialogs, ObjectsLabelledAndSortedWithoutRegardToCaseOrAccents) {
    // A hex escape takes in every hex digit that follows it; the "t" ends the first one here. A
    // letter from a to f in its place would become part of the escape.
    ObjectRecord* first = table("\xE9t\xE9", "E1");  // "été"
    table("Alpha", "A");
    ObjectRecord* second = table("ETE", "E2");
    ObjectRecord* unnamed = table("", "ZCODE");
    // The object combo's fill takes no class, so the class has to be chosen by this call before
    // it.
    xattrdlg_fill_class_combo(host, kClassCombo, store, kTable);
    xattrdlg_fill_object_combo(host, kObjectCombo, store, nullptr, 0);
    // "été" and "ETE" compare as equal and appear in the order they were created. The table
    // without a name is listed under its code, ZCODE.
    EXPECT_EQ((std::vector<std::string>{"Alpha", "\xE9t\xE9", "ETE", "ZCODE"}), items(kObjectCombo));
    EXPECT_TRUE(enabled(kObjectCombo));
    // Kept selection across a refill; a given object is offered alone.
    SendDlgItemMessageA(host, kObjectCombo, CB_SETCURSEL, 2, 0);
    EXPECT_EQ(second, xattrdlg_current_object(host, kObjectCombo));
    // The last argument asks to keep the selection: item 2 was ETE, and the state must still point
    // to that object after the refill.
    xattrdlg_fill_object_combo(host, kObjectCombo, store, nullptr, 1);
    EXPECT_EQ(second, xattrdlg_state()->object);
    xattrdlg_fill_object_combo(host, kObjectCombo, store, second, 0);
    EXPECT_EQ(std::vector<std::string>{"ETE"}, items(kObjectCombo));
    EXPECT_FALSE(enabled(kObjectCombo));
    // Qualified labels: the link's end-1 object and a period, following the name-or-code switch.
    const ExtAttrObjectType* refs = xattr_type_find(store, kReference);
    LinkRecord* link = obj_create_link(model, kReference, first, second);
    obj_set_name(link, "fk");
    obj_set_code(link, "FK1");
    // With no object at end 1 there is nothing to qualify with, so the label is "lone" without a
    // leading period.
    LinkRecord* orphan = obj_create_link(model, kReference, nullptr, second);
    obj_set_name(orphan, "lone");
    struct Case {
        int by_name;
        const ModelObject* object;
        const char* label;
    };
    const Case cases[] = {
        {1, link, "\xE9t\xE9.fk"}, {0, link, "E1.FK1"}, {1, orphan, "lone"}, {1, unnamed, "ZCODE"},
    };
    for (const Case& c : cases) {
        xattr_set_disp_name(c.by_name);
        char label[XATTRDLG_LABEL_MAX + 1];
        // The type passed has to match the object: unnamed is a table, while the other cases are
        // links and take refs.
        ASSERT_EQ(1, xattrdlg_object_label(label, refs->class_id == kReference && c.object != unnamed ? refs
                                                                                                    : xattr_type_find(store, kTable),
                                           c.object));
        EXPECT_STREQ(c.label, label);
    }
}

TEST_F(XattrDialogs, ChooserButtonAndValueChooser) {
    struct Case {
        const char* type;
        bool chooser;
    };
    // Of the standard types here, two have a chooser and two do not; a type of the user's own has
    // none.
    const Case buttons[] = {{"(Text)", false}, {"(Object)", false}, {"(Color)", true}, {"(Directory)", true}, {"mine", false}};
    for (const Case& c : buttons) {
        SetDlgItemTextA(host, kTypeEdit, c.type);
        xattrdlg_enable_chooser(host, kTypeEdit, 20009);
        EXPECT_EQ(c.chooser, enabled(20009)) << c.type;
    }
    // A colour, and a constant's name mapped to its value and back.
    ExtAttrConstant* red = xattr_const_new(store);
    // The stored value equals the colour the script picks below. With the last argument 1, the
    // chosen "255 0 0" is looked up among the constants and the field receives "Red" instead of
    // the numbers.
    std::strcpy(red->name, "Red");
    std::strcpy(red->type_name, "(Color)");
    std::strcpy(red->value, "255 0 0");
    SetDlgItemTextA(host, kTypeEdit, "(Color)");
    SetDlgItemTextA(host, kValueEdit, "0 0 255");
    script("choose-color 255 0 0\n");
    EXPECT_EQ(1, xattrdlg_choose_value(host, kTypeEdit, kValueEdit, store, 1));
    EXPECT_EQ("Red", text(kValueEdit));
    // Files and directories: a chosen path that would not fit the value is refused, not cut.
    write_file("short.txt", "x");
    // 90 letters and ".txt" make 94 characters before the folder is even added, which is too long
    // for a value.
    const std::string long_name = std::string(90, 'f') + ".txt";
    write_file(long_name, "x");
    SetDlgItemTextA(host, kTypeEdit, "(File)");
    SetDlgItemTextA(host, kValueEdit, "old");
    // One script serves the next three calls: the first takes the short file, the second picks the
    // long one and answers the refusal box, and the third has a choose-file without a name, which
    // is Cancel.
    script(("choose-file " + path("short.txt") + "\nchoose-file " + path(long_name) + "\nanswer ok\nchoose-file\n").c_str());
    EXPECT_EQ(1, xattrdlg_choose_value(host, kTypeEdit, kValueEdit, store, 0));
    EXPECT_EQ(path("short.txt"), text(kValueEdit));
    EXPECT_EQ(1, xattrdlg_choose_value(host, kTypeEdit, kValueEdit, store, 0));
    EXPECT_EQ(path("short.txt"), text(kValueEdit));
    EXPECT_NE(std::string::npos, log().back().find("Invalid file name"));
    EXPECT_EQ(1, xattrdlg_choose_value(host, kTypeEdit, kValueEdit, store, 0));  // Cancel: unchanged, still 1
    EXPECT_EQ(path("short.txt"), text(kValueEdit));
    // Types without a chooser answer 0.
    SetDlgItemTextA(host, kTypeEdit, "(Text)");
    EXPECT_EQ(0, xattrdlg_choose_value(host, kTypeEdit, kValueEdit, store, 0));
    SetDlgItemTextA(host, kTypeEdit, "mine");
    EXPECT_EQ(0, xattrdlg_choose_value(host, kTypeEdit, kValueEdit, store, 0));
}

// Clearing the state lets a dialog meet the constant as one that was there before, not as one just
// made. Pass is_new to keep the state xattr_const_new gave it.
ExtAttrConstant* constant(ExtAttrStore* store, const char* name, const char* type, const char* value, bool is_new = false) {
    ExtAttrConstant* c = xattr_const_new(store);
    std::strcpy(c->name, name);
    std::strcpy(c->type_name, type);
    std::strcpy(c->value, value);
    if (!is_new) c->state = 0;
    return c;
}

// The class is set to kTable; a test that needs another class changes class_id through the
// returned pointer.
ExtAttrDefinition* definition(ExtAttrStore* store, const char* name, const char* type, const char* def) {
    ExtAttrDefinition* d = xattr_def_new(store);
    d->class_id = kTable;
    std::strcpy(d->name, name);
    std::strcpy(d->type_name, type);
    std::strcpy(d->default_value, def);
    d->state = 0;
    return d;
}

TEST_F(XattrDialogs, ConstantChangesReachTheirUses) {
    ExtAttrConstant* low = constant(store, "Low", "Level", "1");
    ExtAttrConstant* high = constant(store, "High", "Level", "9");
    ExtAttrDefinition* a = definition(store, "Priority", "Level", "Low");
    ExtAttrDefinition* b = definition(store, "Urgency", "Level", "High");
    // Has the same default text "Low" under another type, to show that a use is recognised by type
    // and text together.
    ExtAttrDefinition* other = definition(store, "Mood", "Other", "Low");
    ObjectRecord* t = table("Clients", "CL");
    ExtAttrValue* v = xattr_value_new(store, a, t);
    std::strcpy(v->value, "Low");
    // Renamed under the same type: the uses follow the name.
    typesdlg_rename_uses(store, low, "Minor", "Level", "1");
    EXPECT_STREQ("Minor", a->default_value);
    EXPECT_STREQ("Minor", v->value);
    EXPECT_STREQ("Low", other->default_value);  // another type's text is not a use
    // A change of type leaves the uses the literal value.
    typesdlg_rename_uses(store, high, "High", "Size", "9");
    EXPECT_STREQ("9", b->default_value);
    // Deleting resolves the uses to the value.
    std::strcpy(low->name, "Minor");
    typesdlg_resolve_uses(store, low);
    EXPECT_STREQ("1", a->default_value);
    EXPECT_STREQ("1", v->value);
    EXPECT_EQ(0, typesdlg_resolve_uses(store, nullptr));
}

// Dialog 210 through the script: a constant typed in the grid, a duplicate refused, one deleted
// and resolved into the default that named it, then OK.
TEST_F(XattrDialogs, AttributeTypesDialogEditsTheConstants) {
    constant(store, "Low", "Level", "1");
    ExtAttrDefinition* d = definition(store, "Priority", "Level", "Low");
    // In "set 101" the number after the control is the grid column: 0 is the name and 2 the value,
    // while the type comes from combo 105. Top never gets a column 2, which is why its value is
    // empty in the expected list.
    script("dialog 210\n"
           "click 20009\nset 101 0 High\nselect 105 Level\nset 101 2 9\n"  // a new row
           "click 20009\nset 101 0 High\nselect 105 Level\n"              // its duplicate
           "click 20026\nanswer ok\n"                                     // refused on leaving
           "set 101 0 Top\nclick 20026\n"                                 // renamed: it may go
           "click 20011\n"                                                // the first row, Low, deleted
           "click 1\n");
    ASSERT_EQ(1, typesdlg_run(0, store));
    std::vector<std::string> names;
    // The dialog may have moved the store's cursor, so the walk starts with a rewind.
    xattr_consts_rewind(store);
    while (ExtAttrConstant* c = xattr_consts_next(store))
        names.push_back(std::string(c->name) + "/" + c->type_name + "/" + c->value);
    bool refused = false;
    // The whole log is searched because the script goes on after the refusal, so that box is not
    // the last line.
    for (const std::string& line : log()) refused |= line.find("already exists") != std::string::npos;
    EXPECT_TRUE(refused);
    // Low went, and the default that named it holds its value now.
    EXPECT_EQ((std::vector<std::string>{"High/Level/9", "Top/Level/"}), names);
    EXPECT_STREQ("1", d->default_value);
    EXPECT_EQ(0, typesdlg_run(0, nullptr));
}

TEST_F(XattrDialogs, CancelDeletesTheConstantsValidationMade) {
    constant(store, "Low", "Level", "1");
    // Leaving the new row with 20026 validates it and puts its constant into the store before any
    // OK. Cancel, confirmed with yes, must take it out again, so the count below is back to the
    // one constant Low.
    script("dialog 210\nclick 20009\nset 101 0 New one\nselect 105 Level\nclick 20026\nclick 2\nanswer yes\n");
    EXPECT_EQ(0, typesdlg_run(0, store));
    int n = 0;
    xattr_consts_rewind(store);
    while (xattr_consts_next(store)) ++n;
    EXPECT_EQ(1, n);
    // Nothing changed: no question.
    script("dialog 210\nclick 2\n");
    EXPECT_EQ(0, typesdlg_run(0, store));
}

TEST_F(XattrDialogs, ValueListChoosesAConstantOfTheType) {
    constant(store, "Low", "Level", "1");
    // The type is written in lower case here and typed as "LEVEL" below; it must still be listed
    // with the others, while Red has a different type and stays out.
    constant(store, "One", "level", "1");
    constant(store, "High", "Level", "9");
    constant(store, "Red", "(Color)", "255 0 0");
    SetDlgItemTextA(host, kTypeEdit, "LEVEL");
    SetDlgItemTextA(host, kValueEdit, "1");
    struct Case {
        int filter;
        const char* script;
        int result;
        const char* value;
    };
    // The value field is not reset between cases, so their order matters. Filtering on "1" leaves
    // Low and One, and #1 is One; Cancel then keeps One; without the filter the list is High, Low,
    // One, and #0 is High.
    const Case cases[] = {
        {1, "dialog 213\nselect 102 #1\nclick 1\n", 1, "One"},  // only the values 1, sorted by name
        {0, "dialog 213\nselect 102 #0\nclick 2\n", 0, "One"},
        {0, "dialog 213\nselect 102 #0\nclick 1\n", 1, "High"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        script(c.script);
        EXPECT_EQ(c.result, valuelist_run(host, kTypeEdit, kValueEdit, store, c.filter));
        EXPECT_EQ(c.value, text(kValueEdit));
    }
    // With the filter on, no constant has this value, so the list offers nothing to choose. OK
    // then answers 0 and leaves the text alone.
    SetDlgItemTextA(host, kValueEdit, "nothing has this");
    script("dialog 213\nclick 1\n");
    EXPECT_EQ(0, valuelist_run(host, kTypeEdit, kValueEdit, store, 1));
    EXPECT_EQ("nothing has this", text(kValueEdit));
    SetDlgItemTextA(host, kTypeEdit, "");
    EXPECT_EQ(0, valuelist_run(host, kTypeEdit, kValueEdit, store, 0));
}

}  // namespace

namespace {

constexpr std::int32_t kDomain = 41;
constexpr std::int32_t kColumn = 35;

// Returns the definitions as "class:name" in store order, for example "41:Layout", so one
// comparison checks both which are left and which class they belong to. It moves the store's
// definition cursor.
std::vector<std::string> live_definitions(ExtAttrStore* store) {
    std::vector<std::string> out;
    xattr_defs_rewind(store);
    while (ExtAttrDefinition* d = xattr_defs_next(store)) out.push_back(std::to_string(d->class_id) + ":" + d->name);
    return out;
}

// Counts by walking from a rewind, which moves the cursor of this definition's values.
int live_values(ExtAttrDefinition* d) {
    int n = 0;
    xattr_values_rewind(d);
    while (xattr_values_next(d)) ++n;
    return n;
}

TEST_F(XattrDialogs, ValueControlFollowsTheConstantsOfTheType) {
    constexpr int kCombo = 122;
    CreateWindowExA(0, "ComboBox", "", WS_CHILD | CBS_DROPDOWN, 0, 0, 100, 100, host, static_cast<HMENU>(kCombo), 0, nullptr);
    constant(store, "Low", "Level", "1");
    SetDlgItemTextA(host, kValueEdit, "typed");
    // Going from Level to (Text) and back to LEVEL makes the controls swap in both directions, and
    // the typed text has to survive each swap.
    for (const char* type : {"Level", "(Text)", "LEVEL"}) {
        SetDlgItemTextA(host, kTypeEdit, type);
        xattrdlg_value_type_changed(host, kValueEdit, kCombo, kTypeEdit, store);
        const bool constants = std::strcmp(type, "(Text)") != 0;  // the type's names match without case
        // The style bit is read directly because the host window is itself hidden, and
        // IsWindowVisible answers false for any child of a hidden parent.
        EXPECT_EQ(constants, (GetWindowLongA(GetDlgItem(host, kCombo), GWL_STYLE) & WS_VISIBLE) != 0) << type;
        EXPECT_EQ(!constants, IsWindowEnabled(GetDlgItem(host, kValueEdit)) != 0) << type;
        // Whichever of the two controls is in use must hold the text, so it is carried over when
        // they change places.
        EXPECT_EQ("typed", text(xattrdlg_value_control(host, kValueEdit, kCombo)));
    }
}

TEST_F(XattrDialogs, DomainAndColumnAttributesGoTogether) {
    xattr_type_add(store, kDomain, "Domain", 0, 0);
    xattr_type_add(store, kColumn, "Column", 0, 0);
    // definition() assigns kTable, so the class is replaced here. Both classes get a Format, the
    // pair that must change together; Other has no counterpart under the domain.
    definition(store, "Format", "(Text)", "")->class_id = kDomain;
    definition(store, "Format", "(Text)", "")->class_id = kColumn;
    definition(store, "Other", "(Text)", "")->class_id = kColumn;
    script("dialog 211\nset 101 0 Layout\nclick 1\n");
    ASSERT_EQ(1, classattr_run(0, store, kDomain));
    // Renaming the domain's Format also renamed the column's attribute of the same name, and Other
    // kept its name.
    EXPECT_EQ((std::vector<std::string>{"41:Layout", "35:Layout", "35:Other"}), live_definitions(store));
    script("dialog 211\nclick 20011\nclick 1\n");
    ASSERT_EQ(1, classattr_run(0, store, kColumn));  // sorted by name: Layout first
    // Deleting Layout from the column's side removes the domain's Layout too, so the link works
    // both ways.
    EXPECT_EQ((std::vector<std::string>{"35:Other"}), live_definitions(store));
}

TEST_F(XattrDialogs, ClassAttributeNamesAreUniqueAndCancelDropsNewOnes) {
    definition(store, "Format", "(Text)", "");
    // A name that differs only in case is refused; Cancel then drops the row's new definition.
    script("dialog 211\nclick 20009\nset 101 0 Fresh\nselect 106 (Text)\nclick 20009\nset 101 0 FORMAT\n"
           "select 106 (Text)\nclick 20026\nanswer ok\nclick 2\nanswer yes\n");
    // Adding the second row leaves Fresh, which makes a definition for it in the store. FORMAT is
    // then refused against the existing Format, and Cancel has to remove Fresh, so 34:Format is
    // what remains.
    EXPECT_EQ(0, classattr_run(0, store, kTable));
    bool refused = false;
    for (const std::string& line : log()) refused |= line.find("An attribute named FORMAT already exists.") != std::string::npos;
    EXPECT_TRUE(refused);
    EXPECT_EQ((std::vector<std::string>{"34:Format"}), live_definitions(store));
}

TEST_F(XattrDialogs, ObjectValuesKeepOnlyWhatDiffersFromTheDefault) {
    ExtAttrDefinition* alpha = definition(store, "Alpha", "(Text)", "x");
    ExtAttrDefinition* beta = definition(store, "Beta", "(Text)", "y");
    ObjectRecord* t = table("Clients", "CL");
    // No values: the defaults are shown, and OK leaves none behind.
    script("dialog 212\nclick 1\n");
    ASSERT_EQ(1, objvalues_run(0, store, kTable, t));
    EXPECT_EQ(0, live_values(alpha));
    EXPECT_EQ(0, live_values(beta));
    // A value of its own, then set back to the default: OK deletes it.
    ExtAttrValue* own = xattr_value_new(store, alpha, t);
    std::strcpy(own->value, "custom");
    own->state = 0;
    // Control 111 belongs to the first row, Alpha. Its default is "x", so the typed text makes the
    // value equal to the default and OK has no reason to keep it.
    script("dialog 212\nset 111 x\nclick 1\n");
    ASSERT_EQ(1, objvalues_run(0, store, kTable, t));
    EXPECT_EQ(0, live_values(alpha));
    // Cancel deletes what the dialog made to show a default, and nothing else: a stored value that
    // holds its default stays.
    ExtAttrValue* stored = xattr_value_new(store, beta, t);
    std::strcpy(stored->value, "y");
    stored->state = 0;
    script("dialog 212\nclick 2\n");
    EXPECT_EQ(0, objvalues_run(0, store, kTable, t));
    // Alpha had no value, so one made to show its default is gone after Cancel. Beta's stored "y"
    // equals its default too, but it was there before the dialog and is kept.
    EXPECT_EQ(0, live_values(alpha));
    EXPECT_EQ(1, live_values(beta));
    EXPECT_EQ(0, objvalues_run(0, nullptr, kTable, t));
}

}  // namespace

namespace {

// A definition file with a constants table, and one without (layouts as the .exa tests have them).
const std::vector<std::string> kCnstDecls = {"@ N5", "CNST N8", "MODL N8", "NAME A30", "TYPE A20", "VALE A80", "RSRV N1"};

TEST_F(XattrDialogs, DefinitionFileDialogNamesAndSwitchesTheFile) {
    // The seven texts of the row match the seven declarations one for one, so a column added to
    // kCnstDecls needs a text here too. The 0x1A after the table is the DOS end-of-file mark.
    write_file("defs.exa", pdm_table("KUVCNST", kCnstDecls, {{"0", "1", "1", "RED", "COLOR", "00FF00", "0"}}) + "\x1a");
    write_file("empty.exa", pdm_table("KUVXXXX", {"@ N5"}, {}) + "\x1a");
    const std::string defs = path("defs.exa");
    // Both settings are cleared so that the first case starts from no file and no use, whatever
    // was stored before.
    xattr_set_def_file("Pdm", "");
    xattr_set_use_def_file("Pdm", 0);
    struct Case {
        std::string script;
        int result;
        // Points into defs in some cases, so that string has to outlive the table.
        const char* file;  // the setting afterwards
        int use;
    };
    // Each case starts from the settings the one before it left. The fourth only ticks the box and
    // relies on the file named by the third; the fifth empties the name, and the use drops from 1
    // to 0 with it.
    const Case cases[] = {
        {"dialog 214\nclick 1\n", 0, "", 0},  // nothing changed
        // A file without constants keeps the dialog open.
        {"dialog 214\nset 101 " + path("empty.exa") + "\nclick 1\nanswer ok\nclick 2\n", 0, "", 0},
        {"dialog 214\nset 101 " + defs + "\nclick 1\n", 1, defs.c_str(), 0},  // new file, not used: no question
        {"dialog 214\ncheck 103 1\nclick 1\nanswer no\n", 1, defs.c_str(), 1},  // switched on: the question
        {"dialog 214\nset 101 \nclick 1\n", 0, "", 0},                          // emptied: the use goes too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        script(c.script.c_str());
        EXPECT_EQ(c.result, exafile_run(0, store));
        EXPECT_STREQ(c.file, xattr_def_file("Pdm"));
        EXPECT_EQ(c.use, xattr_use_def_file("Pdm"));
    }
    // Yes loads the file: its constant joins the store and the load is reported.
    script(("dialog 214\nset 101 " + defs + "\ncheck 103 1\nclick 1\nanswer yes\nanswer ok\n").c_str());
    EXPECT_EQ(1, exafile_run(0, store));
    EXPECT_NE(nullptr, xattr_const_find(store, "RED", "COLOR"));
    EXPECT_NE(std::string::npos, log().back().find("have been loaded"));
}

TEST_F(XattrDialogs, AttributeUsersListTheObjectsWithAValue) {
    ExtAttrDefinition* d = definition(store, "Owner", "(Text)", "");
    // The tables are made in reverse alphabetical order, so a list that is not sorted would show.
    for (const char* name : {"Orders", "Clients"}) {
        ExtAttrValue* v = xattr_value_new(store, d, table(name, (std::string(name) + "_C").c_str()));
        std::strcpy(v->value, name);
    }
    script("dialog 215\nclick 107\nclick 1\n");
    EXPECT_EQ(1, attrusers_run(0, store, d));
    EXPECT_EQ(0, xattr_show_names());  // "codes" was written to the settings
    EXPECT_EQ(0, attrusers_run(0, store, nullptr));
    // The rows, on a list of our own: labels by the switch, sorted; an attribute of the model
    // class lists the model, which is no pooled object record.
    CreateWindowExA(0, "ListBox", "", WS_CHILD | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 0, 0, 200, 100, host,
                    static_cast<HMENU>(ATTRUSERS_LIST), 0, nullptr);
    // Column 1 holds the label and column 2 the value. The buffers in rows() are one character
    // larger than these widths, 62 and 81, to leave room for the terminating null.
    const DatasetColumnSpec layout[] = {{"", CT_ORDER, 0}, {"", CT_TEXT, 61}, {"", CT_TEXT, 80}};
    Dataset* ds = ds_create_layout(layout);
    ds->sort_column = 1;
    dslist_attach(host, ATTRUSERS_LIST, ds);
    auto rows = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < ds_row_count(ds); ++i) {
            char label[62] = {}, value[81] = {};
            ds_cell_text(ds, i, 1, label, 61);
            ds_cell_text(ds, i, 2, value, 80);
            out.push_back(std::string(label) + "=" + value);
        }
        return out;
    };
    ASSERT_EQ(1, attrusers_fill(host, store, d));
    // The labels are codes here because the click on 107 in the dialog above changed the setting,
    // which outlasts the dialog.
    EXPECT_EQ((std::vector<std::string>{"Clients_C=Clients", "Orders_C=Orders"}), rows());
    xattr_set_disp_name(1);
    attrusers_fill(host, store, d);
    // Still two rows after the second fill, so filling replaces the old rows and does not add to
    // them.
    EXPECT_EQ((std::vector<std::string>{"Clients=Clients", "Orders=Orders"}), rows());
    xattr_type_add(store, kModel, "Model", 1, 0);
    obj_set_name(model, "Sales");
    ExtAttrDefinition* of_model = definition(store, "Owner", "(Text)", "");
    of_model->class_id = kModel;
    std::strcpy(xattr_value_new(store, of_model, model)->value, "the team");
    attrusers_fill(host, store, of_model);
    EXPECT_EQ(std::vector<std::string>{"Sales=the team"}, rows());
    // The list is released while its window still exists; TearDown destroys the host afterwards.
    objdlg_release(host, ATTRUSERS_LIST);
}

}  // namespace

namespace {

// The class attributes opened from the object values delete an attribute whose value a row
// shows: the row's record is gone, and OK passes over it.
TEST_F(XattrDialogs, AttributeDeletedFromTheObjectValues) {
    definition(store, "Alpha", "(Text)", "x");
    ExtAttrDefinition* beta = definition(store, "Beta", "(Text)", "y");
    ObjectRecord* t = table("Clients", "CL");
    ExtAttrValue* own = xattr_value_new(store, beta, t);
    std::strcpy(own->value, "mine");
    own->state = 0;
    // 116 opens dialog 211 on top of 212. Deleting its first row, Alpha, and pressing OK leads
    // back to 212, which is named again before its own OK is clicked.
    script("dialog 212\nclick 116\ndialog 211\nclick 20011\nclick 1\ndialog 212\nclick 1\n");
    ASSERT_EQ(1, objvalues_run(0, store, kTable, t));
    EXPECT_EQ((std::vector<std::string>{"34:Beta"}), live_definitions(store));  // Alpha, the first row, went
    // Beta's value "mine" differs from its default "y", so OK keeps it even though the row beside
    // it lost its attribute.
    EXPECT_EQ(1, live_values(beta));
}

}  // namespace
