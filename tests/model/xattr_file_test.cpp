// Extended-attribute tables: loading a model file's tables, importing .exa files with and without
// questions, the definition file of a store, and the exact bytes of an export.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/base/fsys.h"
#include "framework/base/path.h"
#include "framework/base/settings.h"
#include "framework/base/stream.h"
#include "model/idmap.h"
#include "model/object.h"
#include "model/pdm.h"
#include "model/support/model_env.h"
#include "model/xattr.h"
#include "model/xattr_file.h"
#include "model/xattr_settings.h"
#include "platform/kernel/resource.h"
#include "platform/user/user.h"
#include "resources/resources.h"

namespace {

// Feeds small attribute tables, built as text by pdm_table, to the loading, importing and
// exporting functions and checks the store, the log and the written bytes. The fixture sets up a
// model with two columns and a table, and a store that knows their classes; script() supplies the
// answers to questions and file choosers. Loading finds a value's definition and object through
// program-wide id maps, so tests that expect values open the maps and call enter_objects first.
// Constants, definitions and values follow one another in a file, and values hang from their
// definition in the store.
constexpr std::int32_t kModel = 30;
constexpr std::int32_t kTable = 34;
constexpr std::int32_t kColumn = 35;

// One entry per column, name and type, and the rows in the tests give their values in this order.
// The first column holds state bits: 0 is a plain record, 4 a deleted one, and 5 one both new and
// deleted.
const std::vector<std::string> kCnst = {"@ N5", "CNST N8", "MODL N8", "NAME A30", "TYPE A20", "VALE A80", "RSRV N1"};
// TOBJ is the class that the definition belongs to, such as 35 for columns, and VALE is its
// default value.
const std::vector<std::string> kExat = {"@ N5",     "EXAT N8",  "MODL N8", "NAME A30", "TYPE A20",
                                        "LABL A80", "VALE A80", "TOBJ N5", "RSRV N1"};
// The second id names the definition and OBJT the object, so a value row means something only once
// both can be found.
const std::vector<std::string> kExav = {"@ N5", "EXAV N8", "MODL N8", "EXAT N8", "VALE A80", "OBJT N8"};

// The help calls of the file choosers, recorded.
int g_help_context = 0;
// The service is a plain function pointer and cannot reach the fixture, so the context number goes
// through a global that SetUp clears.
int record_help(HWND, int context) {
    g_help_context = context;
    return 1;
}

// Owns the model and the store. The three objects belong to the model and are not freed one by
// one.
class ModelXattrFile : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        register_class(kModel, IDS_TEST_MODEL);
        register_class(kTable, IDS_TEST_TABLE);
        register_class(kColumn, IDS_TEST_COLUMN);
        model = model_create(0, 0, kModel);
        // The same number as in the MODL column of the table rows below.
        model->object_id = 1;
        store = xattr_store_create();
        // The name "Pdm" also begins the settings keys of this store, as in "PdmExaDefFile".
        xattr_store_set_owner(store, model, "Pdm");
        // The store knows these three classes and no other; a definition for class 99 is dropped
        // on loading.
        xattr_type_add(store, kModel, "Model", 1, 0);
        xattr_type_add(store, kTable, "Table", 0, 0);
        xattr_type_add(store, kColumn, "Column", 0, 1);
        col1 = obj_create(model, kColumn);
        col2 = obj_create(model, kColumn);
        tab = obj_create(model, kTable);
        // Files refer to objects by object_id, so a value row with OBJT 101 belongs to this
        // column.
        col1->object_id = 101;
        // An object whose numbers fall into the range of the definitions' keys.
        col2->oid = col2->object_id = IDMAP_DEFINITION_BASE + 5;
        tab->object_id = 201;
        // Equal to the key of a definition with id 8. A value row that names the missing
        // definition 8 could thus meet this table in the map and must not take it for a
        // definition.
        tab->oid = IDMAP_DEFINITION_BASE + 8;
        start_dir = std::filesystem::current_path();
        WindowServices services{};
        services.show_help = record_help;
        fsys_install_window_services(&services);
        g_help_context = 0;
    }
    void TearDown() override {
        // The maps point to the objects, so they are closed before the model goes. Tests that
        // opened no map come through here as well.
        idmap_close_all();
        fsys_install_window_services(nullptr);
        std::filesystem::current_path(start_dir);  // the choosers make their directory current
        // The store refers to the model as its owner and its values to the model's objects, so it
        // is destroyed first.
        xattr_store_destroy(store);
        model_destroy(model);
        model_free(model);
        ModelEnv::TearDown();
    }
    // Enters each object under both of its numbers. The maps must be open already, which is why
    // the callers run idmap_open_all first.
    void enter_objects() {
        for (ObjectRecord* o : {col1, col2, tab}) idmap_put_both(o->oid, o->object_id, o);
    }
    bool logged(const std::string& text) const {
        for (const std::string& line : log()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::string value(const ModelObject* object, const char* name) {
        // One byte more than the longest text, for the closing null.
        char out[XA_TEXT_MAX + 1];
        if (!xattr_get_value(store, out, object->class_id, name, object, 0)) return "<none>";
        return out;
    }
    // Makes a definition of type "(Text)" that counts as unchanged, since state 0 clears the mark
    // of a new record. The texts are copied without a length check, so they have to fit the
    // record's fields.
    ExtAttrDefinition* definition(std::int32_t cls, const char* name, const char* label, const char* value) {
        ExtAttrDefinition* d = xattr_def_new(store);
        d->class_id = cls;
        d->state = 0;
        std::strcpy(d->name, name);
        std::strcpy(d->type_name, "(Text)");
        std::strcpy(d->label, label);
        std::strcpy(d->default_value, value);
        return d;
    }
    // The type is fixed to COLOR because constants are looked up by name and type together, and
    // the RED of exa_file has that type.
    ExtAttrConstant* constant(const char* name, const char* value) {
        ExtAttrConstant* c = xattr_const_new(store);
        c->state = 0;
        std::strcpy(c->name, name);
        std::strcpy(c->type_name, "COLOR");
        std::strcpy(c->value, value);
        return c;
    }
    // The shared import file. Against a store with RED FF0000 and a PG_LABEL labelled "Label", RED
    // and PG_LABEL differ while BLUE and PG_NEW are new. Its one value row ties definition 40 to
    // object 101, and the byte 0x1A ends the file.
    std::string exa_file() {
        return pdm_table("KUVCNST", kCnst, {{"0", "1", "1", "RED", "COLOR", "00FF00", "0"},
                                        {"0", "2", "1", "BLUE", "COLOR", "0000FF", "0"}}) +
               pdm_table("KUVEXAT", kExat, {{"0", "40", "1", "PG_LABEL", "(Text)", "Other label", "y", "35", "0"},
                                        {"0", "41", "1", "PG_NEW", "(Text)", "New", "n", "35", "0"}}) +
               pdm_table("KUVEXAV", kExav, {{"0", "1", "1", "40", "imported", "101"}}) + "\x1a";
    }

    Model* model = nullptr;
    ExtAttrStore* store = nullptr;
    ObjectRecord* col1 = nullptr;
    ObjectRecord* col2 = nullptr;
    ObjectRecord* tab = nullptr;
    // The directory to go back to, so that the temporary one is not current when the base class
    // cleans up.
    std::filesystem::path start_dir;
};

// One file with a good row and a refused row of nearly each kind. The table before the constants
// has to be passed over and the one after the values left unread.
TEST_F(ModelXattrFile, ModelFileTablesFillTheStore) {
    // Both the object_id of col2 and the key of definition 5, so row 16 shows that the two are
    // kept apart.
    const std::string big = std::to_string(IDMAP_DEFINITION_BASE + 5);
    const std::string text =
        pdm_table("KUVSUBM", {"@ N5", "OID N8"}, {{"1", "50"}}) +
        pdm_table("KUVCNST", kCnst, {{"0", "3", "1", "RED", "COLOR", "FF0000", "0"},
                                 {"5", "4", "1", "GONE", "COLOR", "1", "0"}}) +
        pdm_table("KUVEXAT", kExat, {{"0", "5", "1", "PG_LABEL", "(Text)", "Label", "x", "35", "0"},
                                 {"0", "6", "1", "PG_UNKNOWN", "(Text)", "", "", "99", "0"},
                                 {"4", "7", "1", "PG_TITLE", "(Text)", "Title", "t", "30", "0"}}) +
        pdm_table("KUVEXAV", kExav, {{"0", "11", "1", "5", "col value", "101"},
                                 {"0", "12", "1", "6", "lost", "101"},
                                 {"0", "13", "1", "7", "model title", "0"},
                                 {"0", "14", "1", "5", "wrong class", "201"},
                                 {"0", "15", "1", "8", "no definition", big},
                                 {"0", "16", "1", "5", "big id", big}}) +
        pdm_table("KUVGRPH", {"@ N5"}, {});
    // Has to come before the load, which looks up 101, 201 and the big number in the maps.
    idmap_open_all();
    enter_objects();
    Stream* file = open_text("model.pdm", text);
    ASSERT_EQ(xattr_load(0, file, store), 1);
    char name[PDM_NAME_BUF];
    ASSERT_EQ(pdm_next_table(file, name), 1);  // the next table is left for the next reader
    EXPECT_STREQ(name, "KUVGRPH");
    stream_close(file);

    // The constants are read through a position kept in the store, so it is set back to the start
    // first.
    xattr_consts_rewind(store);
    ExtAttrConstant* red = xattr_consts_next(store);
    ASSERT_NE(red, nullptr);
    EXPECT_STREQ(red->name, "RED");
    EXPECT_EQ(red->id, 3);
    EXPECT_EQ(xattr_consts_next(store), nullptr);  // the new-and-deleted row was skipped
    // Class 99 is unknown to the store, so this definition was dropped, and the value row 12 that
    // names it went with it.
    EXPECT_EQ(xattr_def_find(store, 99, "PG_UNKNOWN"), nullptr);
    ASSERT_NE(xattr_def_find(store, kColumn, "PG_LABEL"), nullptr);
    EXPECT_EQ(xattr_def_find(store, kColumn, "PG_LABEL")->id, 5);
    EXPECT_EQ(value(col1, "PG_LABEL"), "col value");
    EXPECT_EQ(value(col2, "PG_LABEL"), "big id");
    EXPECT_EQ(value(model, "PG_TITLE"), "<none>");  // flagged deleted: loaded, not shown
    // The list is walked by hand to reach a deleted definition, which a read by name does not
    // show.
    ExtAttrDefinition* title = nullptr;
    for (int i = 0; i < list_count(&store->definitions); ++i) {
        auto* d = static_cast<ExtAttrDefinition*>(plist_at(&store->definitions, i));
        if (std::strcmp(d->name, "PG_TITLE") == 0) title = d;
    }
    ASSERT_NE(title, nullptr);
    // Row 13 has the object number 0, which for a definition of the model's class means the
    // store's owner.
    ASSERT_NE(xattr_value_find(title, model), nullptr);  // the owner takes the model class's value
    EXPECT_STREQ(xattr_value_find(title, model)->value, "model title");
    // Row 14 names the table 201, but definition 5 is for class 35, so no value may be made.
    EXPECT_EQ(xattr_value_find(xattr_def_find(store, kColumn, "PG_LABEL"), tab), nullptr);
    // Of the six value rows, 11 and 16 stay here. Row 12 lost its definition, 13 belongs to
    // PG_TITLE, 14 has the wrong class, and 15 names a definition that does not exist.
    EXPECT_EQ(list_count(&xattr_def_find(store, kColumn, "PG_LABEL")->values), 2);
}

// Constants come before definitions in the file, so No goes to RED and Yes to PG_LABEL. BLUE and
// PG_NEW are new and cause no question, which is why two answers are enough.
TEST_F(ModelXattrFile, ImportAsksBeforeReplacing) {
    constant("RED", "FF0000");
    definition(kColumn, "PG_LABEL", "Label", "x");
    write_file("defs.exa", exa_file());
    script("answer no\nanswer yes\n");
    ASSERT_EQ(xattr_import_file(0, store, path("defs.exa").c_str(), 0, 1, 1), 1);
    EXPECT_TRUE(logged("Replace RED COLOR 'FF0000' by '00FF00' ?"));
    EXPECT_TRUE(logged("Replace PG_LABEL ?"));
    // The refused record keeps its value, and the import goes on to the next one.
    EXPECT_STREQ(xattr_const_find(store, "RED", "COLOR")->value, "FF0000");
    EXPECT_NE(xattr_const_find(store, "BLUE", "COLOR"), nullptr);
    EXPECT_STREQ(xattr_def_find(store, kColumn, "PG_LABEL")->label, "Other label");
    EXPECT_NE(xattr_def_find(store, kColumn, "PG_NEW"), nullptr);
}

// Cancel ends the whole import, unlike No: BLUE comes right after RED in the file and is not
// added, and the definitions are not reached.
TEST_F(ModelXattrFile, CancelledImportAnswersZero) {
    constant("RED", "FF0000");
    write_file("defs.exa", exa_file());
    script("answer cancel\n");
    EXPECT_EQ(xattr_import_file(0, store, path("defs.exa").c_str(), 0, 1, 1), 0);
    EXPECT_EQ(xattr_const_find(store, "BLUE", "COLOR"), nullptr);
    EXPECT_EQ(xattr_def_find(store, kColumn, "PG_NEW"), nullptr);
}

// Reads the tables from an open stream instead of a named file, this time with values. No script
// is loaded, since differing records are kept without a question.
TEST_F(ModelXattrFile, ImportWithoutOverwriteKeepsRecordsAndResolvesValues) {
    constant("RED", "FF0000");
    ExtAttrDefinition* label = definition(kColumn, "PG_LABEL", "Label", "x");
    // The value row names object 101, which can be found only through the maps.
    idmap_open_all();
    enter_objects();
    Stream* file = open_text("defs.exa", exa_file());
    ASSERT_EQ(xattr_import_tables(0, file, store, 1, 0, 0), 1);
    stream_close(file);
    EXPECT_STREQ(xattr_const_find(store, "RED", "COLOR")->value, "FF0000");
    EXPECT_STREQ(label->label, "Label");
    // The existing PG_LABEL stays as it was, yet the value lands on it: the id 40 counts within
    // the file and is led to the definition of the same name and class.
    EXPECT_EQ(value(col1, "PG_LABEL"), "imported");  // found through the file's id 40
}

// Three failures: a file without constants, a file that does not exist, and a path too long for a
// path buffer. The script holds more answers than there are calls, as a failure may show more than
// one box.
TEST_F(ModelXattrFile, FilesWithoutConstantsAreRefused) {
    write_file("nocnst.exa", pdm_table("KUVEXAT", kExat, {}) + "\x1a");
    script("answer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\n");
    // A known cursor is set first, so that a wait cursor left behind shows up as a difference
    // below.
    const HCURSOR arrow = LoadCursorA(0, IDC_ARROW);
    SetCursor(arrow);
    EXPECT_EQ(xattr_import_file(0, store, path("nocnst.exa").c_str(), 0, 0, 1), 0);
    EXPECT_TRUE(logged("Can't import '" + path("nocnst.exa") + "'"));
    EXPECT_EQ(xattr_import_file(0, store, path("missing.exa").c_str(), 0, 0, 1), 0);
    // The name alone has PATH_BUF_SIZE characters, so with the directory in front it cannot fit
    // and has to be refused.
    EXPECT_EQ(xattr_import_file(0, store, (dir + "/" + std::string(PATH_BUF_SIZE, 'x')).c_str(), 0, 0, 1), 0);
    EXPECT_EQ(GetCursor(), arrow);  // the wait cursor goes on every failure

    // The argument is read before open_text writes the file anew, so reusing the name loses
    // nothing.
    Stream* file = open_text("nocnst.exa", read_file("nocnst.exa"));
    EXPECT_EQ(xattr_file_has_constants(0, file, 1), 0);
    EXPECT_TRUE(logged("No constants"));
    char name[PDM_NAME_BUF];
    // Had the check kept its place behind the table it looked at, KUVEXAT would not be found here.
    EXPECT_EQ(pdm_next_table(file, name), 1);  // the position was given back
    EXPECT_STREQ(name, "KUVEXAT");
    stream_close(file);
}

TEST_F(ModelXattrFile, DefinitionFileIsImportedWhenTheSettingsAskForIt) {
    write_file("defs.exa", exa_file());
    write_file("nocnst.exa", pdm_table("KUVEXAT", kExat, {}));
    // Nothing to import counts as success; 0 is kept for an import that was tried and failed.
    EXPECT_EQ(xattr_load_def_file(0, store, 1), 1);  // no definition file: nothing to do
    xattr_set_use_def_file("Pdm", 1);
    xattr_set_def_file("Pdm", path("defs.exa").c_str());
    char key[64];
    // Reads the entry by its full key, which pins how the store's name and the rest are put
    // together.
    EXPECT_EQ(settings_get_string("PdmExaDefFile", key, sizeof key, ""), 1);
    ASSERT_EQ(xattr_load_def_file(0, store, 1), 1);
    EXPECT_NE(xattr_def_find(store, kColumn, "PG_NEW"), nullptr);
    xattr_set_def_file("Pdm", path("nocnst.exa").c_str());
    script("answer ok\n");
    EXPECT_EQ(xattr_load_def_file(0, store, 1), 0);  // a failed import is not reported as done
    xattr_set_use_def_file("Pdm", 0);
}

// The output is compared byte by byte, so the numbers of the model and the constant are set by
// hand instead of left to the running counters.
TEST_F(ModelXattrFile, ExportWritesTheExactBytes) {
    model->object_id = 9;
    ExtAttrConstant* c = xattr_const_new(store);
    xattr_const_set_id(c, 7);
    std::strcpy(c->name, "RED");
    std::strcpy(c->type_name, "COLOR");
    std::strcpy(c->value, "FF0000");
    c->reserved = 12;
    ExtAttrConstant* dropped = xattr_const_new(store);  // new and deleted: never written
    // The same pair of bits as state 5 in a file, here on the writing side.
    dropped->state = XATTR_NEW | XATTR_DELETED;
    // Help, then a name typed without extension: the chooser's .exa type gives it one.
    script(("click 1038\nchoose-file " + path("out") + "\n").c_str());
    ASSERT_EQ(xattr_export_dialog(0, store), 1);
    EXPECT_EQ(g_help_context, XATTR_EXPORT_HELP);
    ASSERT_FALSE(log().empty());
    // The chooser's line is the last in the log, so the export showed no box after it.
    EXPECT_EQ(log().back(), "file Export | " + path("out.exa"));
    char saved[PATH_BUF_SIZE];
    settings_get_string("ExaPath", saved, sizeof saved, "");
    // The directory is remembered with its closing slash and without the file name.
    EXPECT_EQ(std::string(saved), dir + "/");
    // Binary mode matters, since the line ends and the closing byte are part of what is compared.
    std::ifstream golden(MVQLK_TEST_DATA "/model/one_constant.exa", std::ios::binary);
    std::ostringstream expected;
    expected << golden.rdbuf();
    // A stream on a missing file reads as empty text, so this tells a missing sample from a wrong
    // export.
    ASSERT_FALSE(expected.str().empty());
    EXPECT_EQ(read_file("out.exa"), expected.str());
    // An existing file is replaced only after Yes.
    write_file("out.exa", "kept");
    script(("choose-file " + path("out.exa") + "\nanswer no\n").c_str());
    // No at the question ends the export with 0 before the file is touched.
    EXPECT_EQ(xattr_export_dialog(0, store), 0);
    EXPECT_EQ(read_file("out.exa"), "kept");
}

// On Linux a write to /dev/full fails for want of space, so the file opens and the failure comes
// while writing. The name exists already, hence the Yes before the boxes.
TEST_F(ModelXattrFile, ExportThatCannotBeWrittenAnswersZero) {
    xattr_const_new(store);
    // A file of the chosen name whose writes all fail.
    std::filesystem::create_symlink("/dev/full", path("full.exa"));
    script(("choose-file " + path("full.exa") + "\nanswer yes\nanswer ok\nanswer ok\nanswer ok\n").c_str());
    const HCURSOR arrow = LoadCursorA(0, IDC_ARROW);
    SetCursor(arrow);
    EXPECT_EQ(xattr_export_dialog(0, store), 0);
    // The arrow is back although the export failed halfway.
    EXPECT_EQ(GetCursor(), arrow);
    script("choose-file\n");
    EXPECT_EQ(xattr_export_dialog(0, store), 0);  // chooser cancelled
    script("choose-file\n");
    EXPECT_EQ(xattr_import_dialog(0, store), 0);
}

TEST_F(ModelXattrFile, ImportDialogMergesTheChosenFile) {
    constant("RED", "FF0000");
    write_file("defs.exa", exa_file());
    // Cleared so that MODEL_CHANGED below can come only from the import.
    model->state = 0;
    // The differing constant is asked about (Yes), then the information box.
    script(("click 1038\nchoose-file " + path("defs.exa") + "\nanswer yes\nanswer ok\n").c_str());
    // RED is the one record that differs, as this store holds no PG_LABEL, so a single Yes is
    // enough.
    ASSERT_EQ(xattr_import_dialog(0, store), 1);
    EXPECT_EQ(g_help_context, XATTR_IMPORT_HELP);
    EXPECT_TRUE(logged("file Import | " + path("defs.exa")));
    EXPECT_TRUE(logged("Imported"));
    EXPECT_STREQ(xattr_const_find(store, "RED", "COLOR")->value, "00FF00");
    EXPECT_NE(xattr_def_find(store, kColumn, "PG_NEW"), nullptr);
    EXPECT_NE(model->state & MODEL_CHANGED, 0u);
    // The values of the file are not taken by the dialog.
    EXPECT_EQ(value(col1, "PG_LABEL"), "y");
}

TEST_F(ModelXattrFile, WithoutTheDictionarysMessagesNothingIsAskedOrReplaced) {
    // MVQLK's resources alone: the strings 26701 to 26763 are not among them. Each missing text
    // shows the resource layer's box, and a question that cannot be asked counts as refused.
    platform_clear_resources();
    // Puts back the program's own resources after the clearing; the dictionary's texts stay away.
    resources_install();
    constant("RED", "FF0000");
    write_file("defs.exa", exa_file());
    script("answer ok\n");
    ASSERT_EQ(xattr_import_file(0, store, path("defs.exa").c_str(), 0, 1, 1), 1);
    // The box stands in for the question about RED, which therefore keeps its value.
    EXPECT_TRUE(logged("String #26725 not found !"));
    EXPECT_STREQ(xattr_const_find(store, "RED", "COLOR")->value, "FF0000");
    EXPECT_NE(xattr_const_find(store, "BLUE", "COLOR"), nullptr);  // the import went on
    EXPECT_NE(xattr_def_find(store, kColumn, "PG_NEW"), nullptr);

    write_file("nocnst.exa", pdm_table("KUVEXAT", kExat, {}) + "\x1a");
    script("answer ok\n");
    EXPECT_EQ(xattr_import_file(0, store, path("nocnst.exa").c_str(), 0, 0, 1), 0);
    EXPECT_TRUE(logged("String #26759 not found !"));

    std::string boxes;
    // One answer for each standard type name, 26701 to 26714.
    for (int i = 0; i < 14; ++i) boxes += "answer ok\n";
    script(boxes.c_str());
    char type[] = "(Text)";
    // The names are compared as texts from the resources, so without them even "(Text)" matches
    // nothing.
    EXPECT_EQ(xattr_std_type_id(type), 0u);  // no standard type is known
    EXPECT_EQ(log().size(), 14u);            // one box for each name
    // Without their titles the file choosers do not open: the dialogs do nothing.
    script("answer ok\nanswer ok\n");
    EXPECT_EQ(xattr_import_dialog(0, store), 0);
    EXPECT_EQ(xattr_export_dialog(0, store), 0);
    // A chooser that opens leaves a line beginning with "file ", so its absence shows that neither
    // did.
    EXPECT_FALSE(logged("file "));
}

// Writes a store and reads it into a second one with the same owner, so the object ids in the file
// still lead to the same objects.
TEST_F(ModelXattrFile, ExportedTablesReadBackIntoAFreshStore) {
    idmap_open_all();
    enter_objects();
    constant("RED", "FF0000");
    ExtAttrDefinition* label = definition(kColumn, "PG_LABEL", "Label", "x");
    ExtAttrValue* v = xattr_value_new(store, label, col1);
    std::strcpy(v->value, "v1");
    Stream* out = create("all.pdm");
    ASSERT_EQ(xattr_write_all(0, out, store), 1);
    stream_close(out);
    ExtAttrStore* fresh = xattr_store_create();
    xattr_store_set_owner(fresh, model, "Pdm");
    // Without this class the definition would be dropped on loading, and its value with it.
    xattr_type_add(fresh, kColumn, "Column", 0, 1);
    Stream* in = open_text("all.pdm", read_file("all.pdm"));
    ASSERT_EQ(xattr_load(0, in, fresh), 1);
    stream_close(in);
    char out_text[XA_TEXT_MAX + 1];
    ASSERT_EQ(xattr_get_value(fresh, out_text, kColumn, "PG_LABEL", col1, 0), 1);
    // The default is "x", so "v1" can come only from the value row.
    EXPECT_STREQ(out_text, "v1");
    EXPECT_NE(xattr_const_find(fresh, "RED", "COLOR"), nullptr);
    xattr_store_destroy(fresh);
}

// An attribute table that ends before its end line fails the load, as a model table fails the
// model's read: a file cut inside a row, right after a data head, or a table without its data head.
TEST_F(ModelXattrFile, TablesCutBeforeTheirEndFailTheLoad) {
    const std::string cnst = pdm_table("KUVCNST", kCnst, {{"0", "3", "1", "RED", "COLOR", "FF0000", "0"}});
    const std::string exat = pdm_table("KUVEXAT", kExat, {{"0", "5", "1", "PG_LABEL", "(Text)", "Label", "x", "35", "0"}});
    const std::string exav = pdm_table("KUVEXAV", kExav, {{"0", "11", "1", "5", "col value", "101"}});
    const auto cut_after = [](const std::string& text, const std::string& mark, int lines) {
        std::size_t at = text.find(mark);
        for (int i = 0; i < lines && at != std::string::npos; ++i) at = text.find('\n', at) + 1;
        return text.substr(0, at);
    };
    // Removes the first occurrence. The line must be in the text, since erase throws when find has
    // found nothing.
    const auto without = [](std::string text, const std::string& line) {
        return text.erase(text.find(line), line.size());
    };
    const struct {
        const char* what;
        std::string text;
        int answer;
    } cases[] = {
        {"whole", cnst + exat + exav, 1},
        {"constants cut inside a row", cut_after(cnst, "/BEGIN_DATA", 4), 0},
        {"definitions cut after the data head", cnst + cut_after(exat, "/BEGIN_DATA", 1), 0},
        {"values cut inside a row", cnst + exat + cut_after(exav, "/BEGIN_DATA", 3), 0},
        {"values cut before the end line", cnst + exat + cut_after(exav, "/BEGIN_DATA", 7), 0},
        {"definitions without a data head", cnst + without(exat, "/BEGIN_DATA KUVEXAT\r\n") + exav, 0},
    };
    // Once for all cases; the store is shared too, so records of one case are still there in the
    // next.
    idmap_open_all();
    enter_objects();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stream* file = open_text("cut.pdm", c.text);
        EXPECT_EQ(xattr_load(0, file, store), c.answer);
        stream_close(file);
    }
}

// A file may hold ids up to 2147483647; the next record then has no fresh id left, and its reader
// fails instead of counting on into ids that wrap onto others. The id counters are program-wide,
// so each case runs in a child process and the other tests keep the counters they had.
TEST_F(ModelXattrFile, AnIdThatLeavesNoRoomFailsTheRead) {
    const std::string most = "2147483647";
    // The values case needs a definition to hang from, and its id 5 leaves that counter plenty of
    // room.
    const std::string defs = pdm_table("KUVEXAT", kExat, {{"0", "5", "1", "PG_LABEL", "(Text)", "L", "x", "35", "0"}});
    const struct {
        const char* what;
        std::string text;
        bool (*made_by_hand)(ExtAttrStore*, ModelObject*);  // a new record of the same kind after the load
    } cases[] = {
        {"constants",
         pdm_table("KUVCNST", kCnst, {{"0", most, "1", "RED", "COLOR", "1", "0"}, {"0", "9", "1", "BLUE", "COLOR", "2", "0"}}),
         [](ExtAttrStore* s, ModelObject*) { return xattr_const_new(s) != nullptr; }},
        {"definitions",
         pdm_table("KUVEXAT", kExat, {{"0", most, "1", "PG_A", "(Text)", "A", "a", "35", "0"},
                                      {"0", "0", "1", "PG_B", "(Text)", "B", "b", "35", "0"}}),
         [](ExtAttrStore* s, ModelObject*) { return xattr_def_new(s) != nullptr; }},
        {"values",
         defs + pdm_table("KUVEXAV", kExav, {{"0", most, "1", "5", "v", "101"}, {"0", "12", "1", "5", "w", "101"}}),
         [](ExtAttrStore* s, ModelObject* o) {
             // Looked up by name when called, since the definition exists only after the load.
             return xattr_value_new(s, xattr_def_find(s, kColumn, "PG_LABEL"), o) != nullptr;
         }},
    };
    // Opened in the test itself, so the child processes find the maps and objects ready.
    idmap_open_all();
    enter_objects();
    for (const auto& c : cases) {
        // The block runs in a child process and its findings come back as the exit code: 0 when
        // the load failed, no id is negative and no further record can be made. The store of the
        // test itself stays empty from case to case.
        EXPECT_EXIT(
            {
                Stream* file = open_text("ids.pdm", c.text);
                const int loaded = xattr_load(0, file, store);
                stream_close(file);
                // Every record made holds the file's id or a fresh one below it, none a wrapped one.
                bool wrapped = false;
                for (int i = 0; i < list_count(&store->constants); ++i)
                    wrapped |= static_cast<ExtAttrConstant*>(plist_at(&store->constants, i))->id < 0;
                for (int i = 0; i < list_count(&store->definitions); ++i) {
                    // Values have no list of their own in the store, so they are reached through
                    // each definition.
                    auto* d = static_cast<ExtAttrDefinition*>(plist_at(&store->definitions, i));
                    // A signed 32-bit id counted past its maximum would show up as negative.
                    wrapped |= d->id < 0;
                    for (int j = 0; j < list_count(&d->values); ++j)
                        wrapped |= static_cast<ExtAttrValue*>(plist_at(&d->values, j))->id < 0;
                }
                const bool none_left = !c.made_by_hand(store, col2);  // nor for a record made by hand
                std::fprintf(stderr, "loaded %d wrapped %d none_left %d\n", loaded, wrapped, none_left);
                std::exit(loaded == 0 && !wrapped && none_left ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << c.what;
    }
}

}  // namespace
