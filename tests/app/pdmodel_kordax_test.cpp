// KORDAX's output loads: the kordax of this tree is run on the bundled example databases and the
// file it writes is read by the loader. Every table, column, index and index column that KORDAX
// wrote is checked against the file's own rows (read as plain Datasets), links included; KORDAX
// declares no ASCD, so every index column reads as ascending.
#include <spawn.h>
#include <sys/wait.h>

#include <map>
#include <string>
#include <vector>

#include "app/pdmodel/pdmodel.h"
#include "app/support/app_env.h"
#include "framework/base/stream.h"
#include "model/dataset.h"
#include "model/pdm.h"

// POSIX leaves it to the program to declare this variable; run_kordax passes it on so the child
// gets the test's own environment.
extern char** environ;

namespace {

// One table of the file as KORDAX wrote it: each row as column name -> text.
using Row = std::map<std::string, std::string>;

// Walks the stream once, front to back, and files the rows under their table's name. The entry is
// made before the first row is read, so a table with declarations but no rows is present with an
// empty vector, while one without declarations has no entry at all.
std::map<std::string, std::vector<Row>> read_rows(Stream* file) {
    std::map<std::string, std::vector<Row>> tables;
    char name[PDM_NAME_BUF];
    while (pdm_next_table(file, name)) {
        DatasetPtr ds(ds_create(nullptr, 0));
        if (pdm_read_field_decls(file, name, ds.get()) == 0) continue;
        DatasetRowPtr row(ds_row_new(ds.get()));
        std::vector<Row>& rows = tables[name];
        while (pdm_read_row(file, name, row.get())) {
            Row r;
            for (int c = 0; c < ds_column_count(ds.get()); ++c) {
                // A blob column gets no key in the Row, so text() answers "" for it and number()
                // answers 0.
                if (ct_is_blob(ds_column(ds.get(), c)->type)) continue;
                char text[PDM_LINE_MAX + 1];
                ds_row_get_text(row.get(), c, text, PDM_LINE_MAX);
                r[ds_column(ds.get(), c)->name] = text;
            }
            rows.push_back(r);
            // The one row object serves the whole table, so its values are given back before the
            // next read fills it again.
            ds_row_free_values(row.get());
        }
        // Covers values that the read ending the loop may have left in the row.
        ds_row_free_values(row.get());
    }
    return tables;
}

// A column the table doesn't declare counts as 0. One that is present must start with a number,
// since std::stoi throws on an empty text.
int number(const Row& row, const char* column) {
    const auto it = row.find(column);
    return it == row.end() ? 0 : std::stoi(it->second);
}

std::string text(const Row& row, const char* column) {
    const auto it = row.find(column);
    return it == row.end() ? std::string() : it->second;
}

class PdmodelKordax : public AppEnv {
protected:
    // Runs kordax on every example file; answers its exit status.
    int run_kordax(const std::string& output) {
        const std::string program = KORDAX_PROGRAM;
        // No shell stands between, so the pattern reaches kordax as written, not as a list of file
        // names.
        const std::string files = std::string(KORDAX_EXAMPLES) + "/*.*";
        // The array holds bare pointers into program, output and files, so those strings must
        // outlive the spawn call. The null entry ends the list.
        std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(output.c_str()),
                                   const_cast<char*>(files.c_str()), nullptr};
        pid_t pid = 0;
        // posix_spawn returns an error number directly, and 0 is its only success.
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return -1;
        // A child ended by a signal has no exit status and gives -1, so a crash can't pass for the
        // 0 the test expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(PdmodelKordax, ExamplesLoadAsWritten) {
    const std::string output = path("examples.pdm");
    ASSERT_EQ(run_kordax(output), 0);
    ASSERT_EQ(read_model(output, 1, 1), 1);
    EXPECT_STREQ(model.name, "kordax");
    ASSERT_NE(model.xattr, nullptr);  // no attribute tables: an empty store

    Stream* file = open_path(output);
    ASSERT_NE(file, nullptr);
    const auto tables = read_rows(file);
    stream_close(file);
    // The order of the entries matters: the index at runs on from one kind to the next. With 3
    // tables, the first column is expected at index 3.
    const struct {
        const char* tag;
        std::int32_t class_id;
        const char* id;
    } kinds[] = {
        {"KUVTABL", PDM_CLASS_TABLE, "TABL"},
        {"KUVCOLN", PDM_CLASS_COLUMN, "COLN"},
        {"KUVINDX", PDM_CLASS_INDEX, "INDX"},
        {"KUVCIDX", PDM_CLASS_INDEX_COLUMN, "CIDX"},
    };
    // The loader keeps the file's order: table by table, row by row.
    int at = 0;
    for (const auto& kind : kinds) {
        const auto found = tables.find(kind.tag);
        // Without these two checks a kind missing from the output would pass with nothing
        // compared.
        ASSERT_NE(found, tables.end()) << kind.tag;
        ASSERT_FALSE(found->second.empty()) << kind.tag;
        for (const Row& row : found->second) {
            SCOPED_TRACE(std::string(kind.tag) + " " + text(row, kind.id));
            PdmObject* object = pdmodel_object_at(at++);
            ASSERT_NE(object, nullptr);
            // Must hold before the switch, whose static_casts rely on the class.
            ASSERT_EQ(object->class_id, kind.class_id);
            EXPECT_EQ(object->object_id, number(row, kind.id));
            EXPECT_EQ(object->oid, number(row, "OID"));
            // The std::string on the right makes this a comparison of contents, not of addresses.
            EXPECT_EQ(object->code, text(row, "CODE"));
            switch (kind.class_id) {
            case PDM_CLASS_TABLE: {
                auto* t = static_cast<PdmTable*>(object);
                EXPECT_EQ(t->name, text(row, "NAME"));
                EXPECT_EQ(t->records, number(row, "NBRC"));
                break;
            }
            case PDM_CLASS_COLUMN: {
                auto* c = static_cast<PdmColumn*>(object);
                EXPECT_EQ(c->name, text(row, "NAME"));
                ASSERT_NE(c->table, nullptr);
                // The row holds only the table's id; the loader turned it into a pointer, so the
                // id is compared through the object it leads to.
                EXPECT_EQ(c->table->object_id, number(row, "TABL"));
                EXPECT_EQ(c->type.data_type, text(row, "DTTP"));
                // The loader reads a negative length or precision as 0, so these two hold only for
                // values from 0 up.
                EXPECT_EQ(c->type.length, number(row, "MLEN"));
                EXPECT_EQ(c->type.precision, number(row, "PREC"));
                EXPECT_EQ(c->primary, number(row, "PRIM"));
                EXPECT_EQ(c->mandatory, number(row, "MAND"));
                EXPECT_EQ(c->number, number(row, "NUMR"));
                break;
            }
            case PDM_CLASS_INDEX: {
                auto* x = static_cast<PdmIndex*>(object);
                EXPECT_STREQ(x->name, "");
                ASSERT_NE(x->table, nullptr);
                EXPECT_EQ(x->table->object_id, number(row, "TABL"));
                EXPECT_EQ(x->unique, number(row, "UNIQ"));
                EXPECT_EQ(x->primary, number(row, "PRIM"));
                break;
            }
            // Takes the last kind, PDM_CLASS_INDEX_COLUMN, which has two links to follow: its
            // index and its column.
            default: {
                auto* c = static_cast<PdmIndexColumn*>(object);
                ASSERT_NE(c->index, nullptr);
                ASSERT_NE(c->column, nullptr);
                EXPECT_EQ(c->index->object_id, number(row, "INDX"));
                EXPECT_EQ(c->column->object_id, number(row, "COLN"));
                EXPECT_EQ(c->ascending, 1);
                break;
            }
            }
        }
    }
    // Finds objects left over after the last row compared, which the loop itself would not notice.
    EXPECT_EQ(pdmodel_object_count(), at);
}

}  // namespace
