// Test environment of the Progress generator.
#include "app/support/progress_env.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/window/msgwin.h"
#include "framework/base/file.h"
#include "framework/base/path.h"
#include "framework/base/stream.h"
#include "framework/base/tmpl.h"

// Turns the rows of a ModelText into PDM text, reads that file into the model, and builds the run
// model that writers take. A test calls load() before run_model(), then either captures one
// writer's bytes or collects the files left in the output folder. The current directory belongs to
// the whole process, so it is saved before the move and put back at the end.
void ProgressEnv::SetUp() {
    AppEnv::SetUp();
    out_dir = path("out");
    std::filesystem::create_directory(out_dir);
    saved_cwd_ = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(out_dir.c_str()), 0);
    gen_prg_set_include_counter(1);
    msgwin_clear();
    tmpl_set_var("@PROG", TV_TEXT, "Morvanta / Quorlink");
}

void ProgressEnv::TearDown() {
    // The run model was built on the address of model, so it goes before AppEnv::TearDown frees
    // what model holds.
    run_model_.reset();
    // An empty saved path means SetUp stopped before it recorded one, so there is no directory to
    // go back to.
    if (!saved_cwd_.empty()) {
        EXPECT_EQ(chdir(saved_cwd_.c_str()), 0);
    }
    AppEnv::TearDown();
}

void ProgressEnv::load(const ModelText& m) {
    write_file("case.pdm", m.text());
    ASSERT_EQ(read_model(path("case.pdm"), 0, 1), 1);
    run_model_.reset();
    run_model_.emplace(&model);
}

// The checks are EXPECT because gtest's ASSERT macros need a function returning void. The scratch
// file sits in out_dir and is removed after reading, so outputs() does not list it.
std::string ProgressEnv::capture(const std::function<int(Stream*)>& write, int expected) {
    char name[PATH_BUF_SIZE];
    std::snprintf(name, sizeof name, "%s/capture.df", out_dir.c_str());
    Stream* s = stream_open(0, name, FM_CREATE);
    EXPECT_NE(s, nullptr);
    EXPECT_EQ(write(s), expected);
    // The stream is closed before the file is read, so that bytes still buffered reach the disk.
    EXPECT_EQ(stream_close(s), 1);
    const std::string bytes = read_bytes(name);
    std::filesystem::remove(name);
    return bytes;
}

ProgressOptions ProgressEnv::options(const std::string& model_file, bool integrity, bool version7,
                                     const std::string& df) const {
    ProgressOptions o{};
    o.referential_integrity = integrity ? 1 : 0;
    o.version7 = version7 ? 1 : 0;
    std::snprintf(o.model_file, sizeof o.model_file, "%s", model_file.c_str());
    // A name starting with '/' is used as it stands, which lets a test point outside the folder;
    // "model.df" becomes out_dir + "/model.df".
    std::snprintf(o.df_file, sizeof o.df_file, "%s", (df.find('/') == 0 ? df : out_dir + "/" + df).c_str());
    return o;
}

std::map<std::string, std::string> ProgressEnv::outputs() const {
    std::map<std::string, std::string> files;
    // Directory order is unspecified; the map sorts the files by name, so comparisons don't depend
    // on it.
    for (const auto& entry : std::filesystem::directory_iterator(out_dir))
        files[entry.path().filename().string()] = read_bytes(entry.path().string());
    return files;
}

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The values in each row must follow the order of the column list given to pdm_table. Each kind of
// row has its own OID base, such as 1000 for tables and 2000 for columns, so table 3 gets 1003 and
// column 3 gets 2003. The OIDs stay distinct as long as ids run from 1 to 999.
std::string ModelText::text() const {
    using Rows = std::vector<std::vector<std::string>>;
    auto n = [](int v) { return std::to_string(v); };
    std::string s = pdm_header();
    s += pdm_table("KUVMODL", {"@ N5", "OID N8", "MODL N8", "NAME A30", "CODE A30"}, {{"0", "1", "1", "Model", "MODEL"}});
    Rows rows;
    for (const Domain& d : domains)
        rows.push_back({"0", n(8000 + d.id), n(d.id), d.name.empty() ? d.code : d.name, d.code, d.type, n(d.length),
                        n(d.precision), d.low, d.high, d.values});
    // The domain table is left out when there are no domains, while the tables below are written
    // even with no rows.
    if (!rows.empty())
        s += pdm_table("KUVDOMN",
                       {"@ N5", "OID N8", "DOMN N8", "NAME A30", "CODE A30", "DTTP A30", "MLEN N8", "PREC N1",
                        "LVAL A20", "HVAL A20", "VALS TXT"},
                       rows);
    rows.clear();
    for (const auto& [id, code, name, label] : tables) {
        // The lookup uses find because operator[] would insert and cannot be called in a const
        // method.
        const auto nbrc = records.find(id);
        rows.push_back({"0", n(1000 + id), n(id), name.empty() ? code : name, code, label, n(id),
                        n(nbrc != records.end() ? nbrc->second : 0)});
    }
    s += pdm_table("KUVTABL", {"@ N5", "OID N8", "TABL N8", "NAME A30", "CODE A30", "LABL A80", "NUMR N8", "NBRC N8"},
                   rows);
    rows.clear();
    for (const Column& c : columns)
        rows.push_back({"0", n(2000 + c.id), n(c.id), c.name.empty() ? c.code : c.name, c.code, c.label, n(c.table),
                        c.type, n(c.length), n(c.precision), c.format, c.low, c.high, c.initial, n(c.no_modify),
                        c.values, n(c.primary), n(c.foreign), n(c.mandatory), n(c.number)});
    s += pdm_table("KUVCOLN",
                   {"@ N5", "OID N8", "COLN N8", "NAME A30", "CODE A30", "LABL A80", "TABL N8", "DTTP A30", "MLEN N8",
                    "PREC N1", "FRMT A20", "LVAL A20", "HVAL A20", "DVAL A30", "NMDF N1", "VALS TXT", "PRIM N1",
                    "FORN N1", "MAND N1", "NUMR N8"},
                   rows);
    rows.clear();
    for (const Reference& r : references)
        rows.push_back({"0", n(3000 + r.id), n(r.id), "R" + n(r.id), "R" + n(r.id), n(r.parent), n(r.child),
                        n(r.update_rule), n(r.delete_rule), n(r.mandatory)});
    s += pdm_table("KUVREFR",
                   {"@ N5", "OID N8", "REFR N8", "NAME A30", "CODE A30", "TABL1 N8", "TABL2 N8", "URUL N1", "DRUL N1",
                    "MAND N1"},
                   rows);
    Rows ccol;
    Rows cref;
    // One couple makes two rows: the column pair, and the link from that pair to its reference.
    // Both use the couple's id, so {2, 2, 1, 11} gives pair 2 of columns 1 and 11, then link 2
    // from reference 2 to pair 2.
    for (const Couple& c : couples) {
        ccol.push_back({"0", n(4000 + c.id), n(c.id), n(c.parent_column), n(c.child_column)});
        cref.push_back({"0", n(5000 + c.id), n(c.id), n(c.reference), n(c.id)});
    }
    s += pdm_table("KUVCCOL", {"@ N5", "OID N8", "CCOL N8", "COLN1 N8", "COLN2 N8"}, ccol);
    s += pdm_table("KUVCREF", {"@ N5", "OID N8", "CREF N8", "REFR N8", "CCOL N8"}, cref);
    Rows indx;
    Rows cidx;
    // The counter runs on across indexes, since a restart for each index would repeat ids and
    // OIDs. Two indexes of one column each give 1 and 2, with OIDs 7001 and 7002.
    int cidx_id = 1;
    for (const Index& i : indexes) {
        indx.push_back({"0", n(6000 + i.id), n(i.id), i.code, n(i.table), n(i.primary), n(i.unique)});
        for (const auto& [column, ascending] : i.columns) {
            cidx.push_back({"0", n(7000 + cidx_id), n(cidx_id), n(i.id), n(column), n(ascending)});
            ++cidx_id;
        }
    }
    s += pdm_table("KUVINDX", {"@ N5", "OID N8", "INDX N8", "CODE A30", "TABL N8", "PRIM N1", "UNIQ N1"}, indx);
    s += pdm_table("KUVCIDX", {"@ N5", "OID N8", "CIDX N8", "INDX N8", "COLN N8", "ASCD N1"}, cidx);
    Rows exat;
    Rows exav;
    int def_id = 1;
    int value_id = 1;
    // A definition's id is its position in the list, counted from 1, and its values refer to it by
    // that id. With two values on the first attribute, value rows 1 and 2 point to definition 1,
    // and the next attribute's first value is row 3, pointing to definition 2. An attribute
    // without values still gets its definition row.
    for (const Attribute& a : attributes) {
        exat.push_back({"0", n(def_id), "1", a.name, "(Text)", a.name, a.default_value, n(a.class_id), "0"});
        for (const auto& [object, value] : a.values) exav.push_back({"0", n(value_id++), "1", n(def_id), value, n(object)});
        ++def_id;
    }
    s += pdm_table("KUVEXAT", {"@ N5", "EXAT N8", "MODL N8", "NAME A30", "TYPE A20", "LABL A80", "VALE A80", "TOBJ N5", "RSRV N1"},
                   exat);
    s += pdm_table("KUVEXAV", {"@ N5", "EXAV N8", "MODL N8", "EXAT N8", "VALE A80", "OBJT N8"}, exav);
    return s;
}

std::string crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& line : lines) s += line + "\r\n";
    return s;
}
