// The Uniface CIF file: the whole file of a small model against its golden copy, the record rules
// as tables of cases, and the run's outcome boxes.
//
// The golden model: DEPT (a primary key listed after a plain index, a unique index, more records
// than Uniface counts), EMP (a self-reference BOSS, two parallel references to DEPT, a range and a
// value list, an accented label), CODES (two unique indexes and no primary one), NOKEY (neither
// keys nor primary columns, the parent of a reference) and two domains.
//
// MVQLK_UPDATE_GOLDEN=1 rewrites the expected file from what the generator wrote.
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "app/gen/uniface/unf_common.h"
#include "app/gen/uniface/uniface.h"
#include "app/support/golden.h"
#include "app/support/msgwin_standin.h"
#include "app/support/progress_env.h"
#include "framework/base/mem.h"
#include "framework/base/tmpl.h"

namespace {

using Column = ModelText::Column;

const std::string kGolden = std::string(MVQLK_TEST_DATA) + "/app/uniface/";
const std::string kCompleted = "box  Morvanta / Quorlink - Message  | Generation completed | ok";
const std::string kTerminated = "box  Morvanta / Quorlink - Error  | Generation terminated with error | ok";

// The model file holds OEM text (code page 850): \x82 is e acute, \x90 capital E acute.
ModelText golden_model() {
    ModelText m;
    m.tables.emplace_back(1, "DEPT", "Department", "D\x82partement");
    m.tables.emplace_back(2, "EMP", "Employee", "");
    m.tables.emplace_back(3, "CODES", "Codes", "");
    m.tables.emplace_back(4, "NOKEY", "No key", "");
    m.records[1] = 40000;
    m.records[2] = 120;
    m.columns = {
        Column(1, 1, "DEPT_ID", "INTEGER"),
        Column(2, 1, "DNAME", "VARCHAR", 40),
        Column(3, 2, "EMP_ID", "INTEGER"),
        Column(4, 2, "DEPT_ID", "INTEGER"),
        Column(5, 2, "ALT_DEPT", "INTEGER"),
        Column(6, 2, "BOSS_ID", "INTEGER"),
        Column(7, 2, "SALARY", "NUMBER", 10, 2).with_bounds("1", "9999"),
        Column(8, 2, "STATUS", "CHAR", 1).with_values("A\tActive\\\nR\tRetired\\\n"),
        Column(9, 3, "C1", "CHAR", 4),
        Column(10, 3, "C2", "CHAR", 4),
        Column(11, 4, "N1", "INTEGER"),
        Column(12, 2, "NOKEY_N1", "INTEGER"),
    };
    m.columns[0].primary = 1;
    m.columns[1].mandatory = 1;
    m.columns[2].primary = 1;
    m.columns[3].foreign = 1;
    m.columns[7].label = "\x90tat";
    m.references = {{1, 1, 2, 2, 1, 1}, {2, 1, 2, 1, 2, 0}, {3, 2, 2, 0, 3, 0}, {4, 4, 2, 0, 0, 0}};
    m.couples = {{1, 1, 1, 4}, {2, 2, 1, 5}, {3, 3, 3, 6}, {4, 4, 11, 12}};
    m.indexes = {{1, 1, "DEPT_IX", 0, 0, {{2, 1}}},  {2, 1, "DEPT_PK", 1, 1, {{1, 1}}},
                 {3, 1, "DNAME_UK", 0, 1, {{2, 1}}}, {4, 2, "EMP_PK", 1, 1, {{3, 1}}},
                 {5, 3, "C1_UK", 0, 1, {{9, 1}}},    {6, 3, "C2_UK", 0, 1, {{10, 1}}}};
    m.domains.push_back({1, "D_STATUS"});
    m.domains.back().length = 1;
    m.domains.back().values = "A\\\nR\\\n";
    m.domains.push_back({2, "D_AMOUNT", "NUMERIC"});
    return m;
}

class UnifaceCif : public ProgressEnv {
protected:
    void SetUp() override {
        ProgressEnv::SetUp();
        golden_fix_clock();
    }
    void TearDown() override {
        golden_fix_clock(false);
        ProgressEnv::TearDown();
    }

    UnifaceOptions unf_options(const std::string& model_file, const std::string& cif = "model.cif") const {
        UnifaceOptions o{};
        std::snprintf(o.model_file, sizeof o.model_file, "%s", model_file.c_str());
        std::snprintf(o.cif_file, sizeof o.cif_file, "%s", (cif.find('/') == 0 ? cif : out_dir + "/" + cif).c_str());
        std::snprintf(o.dbms, sizeof o.dbms, "DEF");
        return o;
    }

    // The CIF text of the model, from its S record on (the two header lines dropped).
    std::string body(const ModelText& m, const char* dbms = "DEF") {
        load(m);
        UnifaceOptions o = unf_options("");
        std::snprintf(o.dbms, sizeof o.dbms, "%s", dbms);
        const std::string all = capture([&](Stream* s) { return gen_unf_write_cif(0, s, &o, &model); });
        std::size_t at = all.find("\r\n");
        at = all.find("\r\n", at + 2);
        return all.substr(at + 2);
    }

    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const std::string& line : log())
            if (line.rfind("box ", 0) == 0) out.push_back(line);
        return out;
    }
};

TEST_F(UnifaceCif, GoldenFile) {
    write_file("golden.pdm", golden_model().text());
    script("answer ok\n");
    UnifaceOptions o = unf_options(path("golden.pdm"), "golden.cif");
    ASSERT_EQ(gen_unf_run(0, &o), 1);
    EXPECT_EQ(boxes().back(), kCompleted);
    const std::string got = read_bytes(out_dir + "/golden.cif");
    if (std::getenv("MVQLK_UPDATE_GOLDEN") != nullptr) {
        std::filesystem::create_directories(kGolden);
        std::ofstream(kGolden + "golden.cif", std::ios::binary) << got;
    }
    EXPECT_EQ(got, read_bytes(kGolden + "golden.cif"));
}

TEST_F(UnifaceCif, KeysOfATable) {
    struct Case {
        const char* name;
        std::vector<ModelText::Index> indexes;
        std::vector<int> primary_columns;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        {"primary after plain", {{1, 1, "IX", 0, 0, {{2, 1}}}, {2, 1, "PK", 1, 1, {{1, 1}}}}, {}, {"KX 2.T  #Y I  #F B", "KX 1.T  #Y P  #F A"}},
        {"two unique, no primary", {{1, 1, "U1", 0, 1, {{1, 1}}}, {2, 1, "U2", 0, 1, {{2, 1}}}}, {},
         {"KX 1.T  #Y P  #F A", "KX 2.T  #Y C  #F B"}},
        {"primary columns only", {}, {1, 2}, {"KX 1.T  #Y P #F A,B"}},
        {"plain index and primary columns", {{1, 1, "IX", 0, 0, {{2, 1}}}}, {1}, {"KX 2.T  #Y I  #F B", "KX 1.T  #Y P #F A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelText m;
        m.tables.emplace_back(1, "T", "", "");
        m.columns = {Column(1, 1, "A"), Column(2, 1, "B")};
        for (int id : c.primary_columns) m.columns[static_cast<std::size_t>(id - 1)].primary = 1;
        m.indexes = c.indexes;
        const std::string cif = body(m);
        std::string want;
        for (const std::string& k : c.keys) want += k + "\r\n";
        EXPECT_NE(cif.find(want), std::string::npos) << cif;
        pdmodel_free_all(&model);
    }
}

TEST_F(UnifaceCif, RolesAndRelationships) {
    ModelText m;
    m.tables.emplace_back(1, "EMP", "", "");
    m.tables.emplace_back(2, "EMP1", "", "");  // a table's code is never a role name
    m.tables.emplace_back(3, "NOKEY", "", "");
    m.columns = {Column(1, 1, "ID"), Column(2, 1, "BOSS"), Column(3, 1, "MENTOR"), Column(4, 3, "N"), Column(5, 1, "N")};
    m.columns[0].primary = 1;
    m.references = {{1, 1, 1, 0, 2, 0}, {2, 1, 1, 0, 0, 0}, {3, 3, 1, 0, 0, 0}, {4, 1, 2, 0, 0, 0}};
    m.couples = {{1, 1, 1, 2}, {2, 2, 1, 3}, {3, 3, 4, 5}};
    const std::string cif = body(m, "");
    const std::string want = crlf({"EX EMP2(EMP)  #Z  DEF ", "RX EMP->EMP2  #G CAS #F BOSS #J 1", "EX EMP3(EMP)  #Z  DEF ",
                                   "RX EMP->EMP3  #G RES #F MENTOR #J 1", "RX NOKEY->EMP  #G RES", "RX EMP->EMP1  #G RES #F  #J 1"});
    EXPECT_NE(cif.find(want), std::string::npos) << cif;
}

TEST_F(UnifaceCif, EntityRecord) {
    struct Case {
        const char* name;
        std::string label;
        int records;
        std::vector<std::pair<std::string, std::string>> attributes;
        std::string line;
    };
    const std::string long_label(70, 'L');
    const std::vector<Case> cases = {
        {"records capped", "Label", 40000, {}, "EX T  #Z DEF #P 32767  #C Label\r\n"},
        {"long label continues", long_label, 0, {}, "EX T  #Z DEF\r\n- #C " + long_label + "\r\n"},
        {"attributes", "L", 5, {{"UN_NumberOfOccMax", "99999"}, {"UN_InDatabase", "FALSE"}, {"UN_Update", "N"},
          {"UN_FixedLengthOfOccurence", "12"}, {"UN_EntityFixedLength", "3"}, {"UN_DBMS", "ORA"}},
         "EX T  #D N  #Z ORA #P 32767 #U N #I C12(3) #C L\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelText m;
        m.tables.emplace_back(1, "T", "", c.label);
        m.records[1] = c.records;
        for (const auto& [name, value] : c.attributes) m.attributes.push_back({name, PDM_CLASS_TABLE, "", {{1, value}}});
        EXPECT_NE(body(m).find("\r\n" + c.line), std::string::npos) << body(m);
        pdmodel_free_all(&model);
    }
}

TEST_F(UnifaceCif, MinimumWithoutMaximumIsReported) {
    ModelText m;
    m.tables.emplace_back(1, "T", "", "");
    m.attributes.push_back({"UN_NumberOfOccMin", PDM_CLASS_TABLE, "", {{1, "4"}}});
    EXPECT_NE(body(m).find("EX T  #Z DEF #O 4 #C T\r\n"), std::string::npos);
    const std::vector<std::string> shown = {" Warning! The entity T has no maximum number of occurences."};
    EXPECT_EQ(msgwin_standin_lines(), shown);
}

// A whole run looks its attributes up once per attribute: own values, a class default, and the
// domains' UN_EntryFormat default that a column takes as its PRO item.
TEST_F(UnifaceCif, FieldAttributesOfARun) {
    ModelText m;
    m.tables.emplace_back(1, "T", "", "");
    m.columns = {Column(1, 1, "A", "CHAR", 10), Column(2, 1, "B", "CHAR", 10)};
    m.attributes = {{"UN_DataType", PDM_CLASS_COLUMN, "", {{1, "X"}}},
                    {"UN_FieldDataPacking", PDM_CLASS_COLUMN, "", {{2, "C8"}}},
                    {"UN_AutoJump", PDM_CLASS_COLUMN, "TRUE", {{2, "FALSE"}}},
                    {"UN_VideoBlink", PDM_CLASS_COLUMN, "", {{1, "FALSE"}}},
                    {"UN_EntryFormat", PDM_CLASS_DOMAIN, "99", {}}};
    const std::string cif = body(m);
    EXPECT_NE(cif.find(" #T X #I C10\r\n- #S JMP,PRO(99)\r\n- #L NBL\r\n"), std::string::npos) << cif;
    EXPECT_NE(cif.find(" #T S #I C8\r\n- #S PRO(99)\r\n- #B B"), std::string::npos) << cif;
}

TEST_F(UnifaceCif, AccentsFoldedOnRequest) {
    ModelText m;
    m.tables.emplace_back(1, "T\x90", "Soci\x82t\x82", "");
    write_file("MVQLK.INI", "[Uniface]\r\nEnableAccent=no\r\n");
    EXPECT_NE(body(m).find("EX T\xC9  #Z DEF #C Societe\r\n"), std::string::npos);
}

TEST_F(UnifaceCif, FullDiskEndsWithOneErrorBox) {
    write_file("golden.pdm", golden_model().text());
    script("answer yes\nanswer ok\nanswer ok\n");
    UnifaceOptions o = unf_options(path("golden.pdm"), "/dev/full");
    EXPECT_EQ(gen_unf_run(0, &o), 0);
    const std::vector<std::string> shown = boxes();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1], "box  Morvanta / Quorlink - Error  | Unable to write this file to disk ! | ok");
    EXPECT_EQ(shown[2], kTerminated);
}

TEST_F(UnifaceCif, ReferenceOnPrimaryColumns) {
    ModelText m = golden_model();
    load(m);
    const GenModelIndex& index = run_model().index();
    EXPECT_EQ(gen_unf_reference_on_primary(index, object<PdmReference>(PDM_CLASS_REFERENCE, 1)), 1);
    EXPECT_EQ(gen_unf_reference_on_primary(index, object<PdmReference>(PDM_CLASS_REFERENCE, 4)), 0);
    EXPECT_EQ(gen_unf_reference_on_primary(index, nullptr), 0);
}

// The record pieces follow the line writer's rule piece by piece, however a piece is put
// together: cut at its first zero byte, then at 252 characters, CR and LF blanked; a line begun
// and dropped leaves nothing.
TEST_F(UnifaceCif, PiecesAreCutAndCleanedAsWholes) {
    const std::string long_text(300, 'L');
    // Model fields as the writer copies them: cleaned as they are copied, up to their end.
    const char mixed[20] = "0123456789\rAB\tC\nD";
    const char early_end[16] = {'a', 'b', '\0', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X', 'X'};
    char full[9];
    std::fill(std::begin(full), std::end(full), 'F');
    char label[81];
    std::fill(std::begin(label), std::end(label) - 1, 'A');
    label[80] = '\0';
    struct Case {
        const char* name;
        std::function<void(unf::CifOut&)> put;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"CR and LF blanked", [](unf::CifOut& o) { o << "a\rb\nc\r\n"; }, "a b c  "},
        {"cut at a zero byte", [](unf::CifOut& o) { o << std::string("ab\0cd", 5) << "e"; }, "abe"},
        {"cut at 252", [&](unf::CifOut& o) { o << long_text; }, std::string(252, 'L')},
        {"composed piece cut as one",
         [&](unf::CifOut& o) {
             const std::size_t at = o.begin();
             o.text("- #S ").text(long_text).number(42).end(at);
         },
         "- #S " + std::string(247, 'L')},
        {"composed piece cleaned past a word", [](unf::CifOut& o) {
             const std::size_t at = o.begin();
             o.text("12345678\r2345678\n").text(std::string("x\0y", 3)).text("z").end(at);
         },
         "12345678 2345678 x"},
        {"line ends between pieces", [](unf::CifOut& o) { o.eol() << "x"; o.eol(); }, "\r\nx\r\n"},
        {"field cleaned as copied", [&](unf::CifOut& o) { o.lit("<").field(mixed).lit(">"); }, "<0123456789 AB\tC D>"},
        {"field up to its end", [&](unf::CifOut& o) { o.field(early_end).lit("|"); }, "ab|"},
        {"field without an end within its size", [&](unf::CifOut& o) { o.field(full).lit("|"); }, "FFFFFFFF|"},
        {"fields and literals cut as one",
         [&](unf::CifOut& o) {
             const std::size_t at = o.begin();
             o.lit(" #C ").field(label).field(label).field(label).field(label).end(at);
         },
         " #C " + std::string(248, 'A')},
        {"checked and copied parts in one piece",
         [&](unf::CifOut& o) {
             const std::size_t at = o.begin();
             o.field(mixed).text("\n").field(early_end).end(at);
         },
         "0123456789 AB\tC D ab"},
        {"dropped line", [](unf::CifOut& o) {
             o << "kept";
             const std::size_t at = o.begin();
             o.text("\r\n- #L ");
             o.drop_from(at);
         },
         "kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(capture([&](Stream* s) {
                      unf::CifOut out(s);
                      c.put(out);
                      return out.flush() ? 1 : 0;
                  }),
                  c.bytes);
    }
}

// The objects hang from their owners wherever these stand in the list: with the owners moved
// behind what hangs from them (an index column before its index before its table), or some of a
// table's columns before it, every table, key and relationship comes out as in list order.
TEST_F(UnifaceCif, ObjectsGroupedWhereverTheirOwnersStand) {
    load(golden_model());
    UnifaceOptions o = unf_options("");
    auto write = [&] { return capture([&](Stream* s) { return gen_unf_write_cif(0, s, &o, &model); }); };
    auto listed = [] {
        std::vector<PdmObject*> all;
        for (int i = 0; i < pdmodel_object_count(); ++i) all.push_back(pdmodel_entry(i));
        return all;
    };
    auto reorder = [](const std::vector<PdmObject*>& wanted) {
        for (int i = 0; i < static_cast<int>(wanted.size()); ++i) {
            int j = i;
            while (pdmodel_entry(j) != wanted[static_cast<std::size_t>(i)]) ++j;
            if (j != i) pdmodel_swap_objects(i, j);
        }
    };
    const std::string natural = write();
    const std::vector<PdmObject*> original = listed();

    // Owners last, each class behind the one that hangs from it; within a class the list order.
    auto rank = [](const PdmObject* x) {
        switch (x->class_id) {
        case PDM_CLASS_INDEX_COLUMN: case PDM_CLASS_REFERENCE_COUPLE: return 1;
        case PDM_CLASS_INDEX: case PDM_CLASS_COLUMN: case PDM_CLASS_REFERENCE: return 2;
        case PDM_CLASS_TABLE: return 3;
        default: return 0;
        }
    };
    std::vector<PdmObject*> owners_last = original;
    std::stable_sort(owners_last.begin(), owners_last.end(), [&](auto* a, auto* b) { return rank(a) < rank(b); });
    reorder(owners_last);
    EXPECT_EQ(write(), natural);

    // EMP's first three columns before EMP (table 2), the others after it.
    std::vector<PdmObject*> among = original;
    const auto is_emp = [](const PdmObject* x) { return x->class_id == PDM_CLASS_TABLE && x->object_id == 2; };
    PdmObject* table = *std::find_if(among.begin(), among.end(), is_emp);
    std::vector<PdmObject*> moved;
    for (auto it = among.begin(); it != among.end() && moved.size() < 3;) {
        if ((*it)->class_id == PDM_CLASS_COLUMN && static_cast<const PdmColumn*>(*it)->table == table) {
            moved.push_back(*it);
            it = among.erase(it);
        } else {
            ++it;
        }
    }
    ASSERT_EQ(moved.size(), 3u);
    among.insert(std::find_if(among.begin(), among.end(), is_emp), moved.begin(), moved.end());
    reorder(among);
    EXPECT_EQ(write(), natural);
}

// A CIF file larger than the output's blocks comes out whole and in order.
TEST_F(UnifaceCif, LargeModelWrittenWhole) {
    ModelText m;
    std::string want;
    for (int t = 1; t <= 300; ++t) {
        const std::string code = "T" + std::to_string(t);
        m.tables.emplace_back(t, code, "", "");
        want += "\r\nEX " + code + "  #Z DEF #C " + code + "\r\n";
        for (int c = 1; c <= 4; ++c) {
            const int id = (t - 1) * 4 + c;
            const std::string column = "COLUMN_" + std::to_string(c);
            m.columns.push_back(Column(id, t, column, "CHAR", 10));
            want += "FX " + column + "." + code + "  #D Y #T S #I C10\r\n- #B " + column + "\r\n- #C " + column + "\r\n";
        }
    }
    const std::string cif = body(m);
    ASSERT_GT(cif.size(), 64u * 1024);
    EXPECT_TRUE(cif == "SX MODEL #C Model\r\n" + want) << "first difference at " << std::mismatch(cif.begin(), cif.end(), want.begin(), want.end()).first - cif.begin();
}

// The variables that the records set reach every expansion that may read them at the moment it
// runs (entry formats, message settings), and stay set after the run as the last record left them.
TEST_F(UnifaceCif, RecordVariablesReachEveryExpansion) {
    ModelText m;
    m.tables.emplace_back(1, "T", "", "");
    m.tables.emplace_back(2, "U", "", "");
    m.columns = {Column(1, 1, "A", "CHAR", 10), Column(2, 2, "B", "CHAR", 4).with_values("X\\\n")};
    m.columns[1].label = "Bee";
    m.columns[1].number = 2;
    m.attributes = {{"UN_EntryFormat", PDM_CLASS_COLUMN, "", {{1, "%ColumnCode%/%@COLNCODE%/%TableCode%/%@SEQNO%"},
                                                              {2, "%ColumnLabel%/%@ENTTCODE%/%Format%"}}}};
    write_file("MVQLK.INI", "[Uniface]\r\nMessage4=message \"%ColumnCode% of %TableCode%\"\r\n");
    const std::string cif = body(m);
    EXPECT_NE(cif.find("FX A.T  #D Y #T S #I C10\r\n- #S ENT(A/A.T/T/1)\r\n"), std::string::npos) << cif;
    EXPECT_NE(cif.find("FX B.U  #D Y #T S #I C4\r\n- #S ENT(Bee/U/)\r\n"), std::string::npos) << cif;
    EXPECT_NE(cif.find("   message \"B of U\" #\r\n"), std::string::npos) << cif;
    for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
             {"@COLNCODE", "B.U"}, {"ColumnLabel", "Bee"}, {"TableCode", "U"}, {"@ENTTCODE", "U"}, {"@SEQNO", "2"}}) {
        const MemPtr<> text(tmpl_var_text(name));
        ASSERT_TRUE(text) << name;
        EXPECT_STREQ(text.get(), value) << name;
    }
}

}  // namespace
