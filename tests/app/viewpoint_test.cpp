// ViewPoint load files: the files of the tools model against their golden copies, a superview
// without joins line by line, the names, joins and aliases as tables of cases, and the run's
// outcomes (files only inside the work directory, the current directory kept).
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/gen/viewpoint/viewpoint.h"
#include "app/support/golden.h"
#include "app/support/tools_model.h"
#include "framework/base/datetime.h"

namespace {

namespace fs = std::filesystem;
using Column = ModelText::Column;
using Values = std::vector<std::pair<int, std::string>>;

const std::string kGolden = std::string(MVQLK_TEST_DATA) + "/app/viewpoint/";
const std::string kCompleted = "box  Morvanta / Quorlink - Message  | Generation completed | ok";
const std::string kTerminated = "box  Morvanta / Quorlink - Error  | Generation terminated with error | ok";

class ViewPoint : public ProgressEnv {
protected:
    void SetUp() override {
        ProgressEnv::SetUp();
        golden_fix_clock();
        work = out_dir + "/vp";
        fs::create_directory(work);
    }
    void TearDown() override {
        gen_vwp_set_model(run, nullptr);
        golden_fix_clock(false);
        ProgressEnv::TearDown();
    }

    ViewPointOptions vwp_options(const std::string& model_file, const std::string& directory) const {
        ViewPointOptions o{};
        std::snprintf(o.model_file, sizeof o.model_file, "%s", model_file.c_str());
        std::snprintf(o.directory, sizeof o.directory, "%s", directory.c_str());
        std::snprintf(o.owner, sizeof o.owner, "OWN");
        return o;
    }
    // Loads the model and makes it the writers' model.
    void use(const ModelText& m) {
        load(m);
        gen_vwp_set_model(run, &model);
    }
    // The load files written for the model, by name.
    std::map<std::string, std::string> files(const ModelText& m) {
        use(m);
        const ViewPointOptions o = vwp_options("", work);
        EXPECT_EQ(gen_vwp_write_superviews(run, 0, &o), 1);
        return written();
    }
    std::map<std::string, std::string> written() const {
        std::map<std::string, std::string> out;
        for (const auto& entry : fs::directory_iterator(work)) {
            out[entry.path().filename().string()] = read_bytes(entry.path().string());
            fs::remove(entry.path());
        }
        return out;
    }
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const std::string& line : log())
            if (line.rfind("box ", 0) == 0) out.push_back(line);
        return out;
    }

    std::string work;
    ViewPointRun run;  // the model and lists of the steps called directly
};

void attribute(ModelText& m, const char* name, std::int32_t class_id, Values values) {
    m.attributes.push_back({name, class_id, "", std::move(values)});
}

// A parent table P (id 1, columns ID and NAME) and one child table per reference, each with a
// column P_ID referring to P; every reference is followed in superview SV.
ModelText star(const std::vector<bool>& p_is_parent) {
    ModelText m;
    m.tables.emplace_back(1, "P", "", "");
    m.columns = {Column(1, 1, "ID"), Column(2, 1, "NAME", "CHAR", 10)};
    m.columns[0].primary = 1;
    Values views;
    for (std::size_t i = 0; i < p_is_parent.size(); ++i) {
        const int id = static_cast<int>(i) + 2;
        m.tables.emplace_back(id, "C" + std::to_string(id), "", "");
        m.columns.push_back(Column(id + 10, id, "P_ID"));
        if (p_is_parent[i])
            m.references.push_back({id, 1, id, 0, 0, 0});
        else
            m.references.push_back({id, id, 1, 0, 0, 1});
        m.couples.push_back({id, id, p_is_parent[i] ? 1 : id + 10, p_is_parent[i] ? id + 10 : 1});
        views.emplace_back(id, "SV");
    }
    attribute(m, "VP_MasterOf", PDM_CLASS_TABLE, {{1, "SV"}});
    attribute(m, "VP_ViewsList", PDM_CLASS_REFERENCE, views);
    return m;
}

TEST_F(ViewPoint, GoldenFiles) {
    write_file("tools.pdm", tools_model().text());
    script("answer ok\n");
    const std::string cwd = fs::current_path().string();
    const ViewPointOptions o = vwp_options(path("tools.pdm"), work);
    ASSERT_EQ(gen_vwp_run(0, &o), 1);
    EXPECT_EQ(boxes(), std::vector<std::string>{kCompleted});
    EXPECT_EQ(fs::current_path().string(), cwd);
    const auto got = written();
    ASSERT_EQ(got.size(), 2u);
    for (const auto& [name, bytes] : got) expect_golden(kGolden + name, bytes);
}

TEST_F(ViewPoint, SuperviewWithoutJoins) {
    ModelText m;
    m.tables.emplace_back(1, "T", "", "");
    m.columns = {Column(1, 1, "A"), Column(2, 1, "B")};
    m.columns[0].primary = 1;
    attribute(m, "VP_MasterOf", PDM_CLASS_TABLE, {{1, "SV"}});
    attribute(m, "VP_HideColumn", PDM_CLASS_COLUMN, {{2, "true"}});
    char today[TIME_TEXT_SIZE] = {};
    time_format_today(today);
    const std::string stars(52, '*');
    const auto got = files(m);
    ASSERT_EQ(got.count("SV"), 1u);
    EXPECT_EQ(got.at("SV"), crlf({stars, "***      SUPERVIEW DESCRIPTION & LOAD FILE       ***", stars, "SuperView Name : SV",
                                  "Source Database : ", std::string("File Created    : ") + today,
                                  "*** SYSSUPERVIEWS ***", "0|OWN|SV|", "*** SYSSVWTABLES ***",
                                  "_svwid_|1|OWN|t||M|L|t|t|", "*** SYSSVWJOINS ***", "*** SYSSVWALIASES ***",
                                  "_svwid_|t|1|a|a|a|a|0", "_svwid_|t|-1|b|b|b|b|0", "*** SYSSVWORDER ***",
                                  "*** SYSSVWAUTH ***", "_svwid_|||||||"}));
}

// The model belongs to the run it was given to: a run without one writes nothing, and the lists
// of one run are not another's.
TEST_F(ViewPoint, EachRunHasItsOwnModel) {
    ModelText m;
    m.tables.emplace_back(1, "T", "", "");
    attribute(m, "VP_MasterOf", PDM_CLASS_TABLE, {{1, "SV"}});
    use(m);
    ViewPointRun other;
    const ViewPointOptions o = vwp_options("", work);
    EXPECT_EQ(gen_vwp_write_superviews(other, 0, &o), 0);
    EXPECT_EQ(gen_vwp_collect_superviews(other, 0), 0);
    EXPECT_TRUE(written().empty());
    ASSERT_EQ(gen_vwp_collect_superviews(run, 0), 1);
    EXPECT_EQ(gen_vwp_superviews(run).size(), 1u);
    EXPECT_TRUE(gen_vwp_superviews(other).empty());
    gen_vwp_clear_lists(run);
    EXPECT_EQ(gen_vwp_write_superviews(run, 0, &o), 1);
    EXPECT_EQ(written().size(), 1u);
}

TEST_F(ViewPoint, SuperviewsAndFileNames) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> master_of;  // by table
        std::vector<std::pair<std::string, std::string>> superviews;  // name, file name
    };
    const std::vector<Case> cases = {
        {"first root wins", {{1, "SV"}, {2, "SV;Other"}}, {{"SV", "SV"}, {"Other", "Other"}}},
        {"shared first eight", {{1, "Superview1;Superview2;Superview3"}},
         {{"Superview1", "Supervie"}, {"Superview2", "Supervi1"}, {"Superview3", "Supervi2"}}},
        {"case only", {{1, "Orders;ORDERS"}}, {{"Orders", "Orders"}, {"ORDERS", "ORDERS1"}}},
        {"items as they stand", {{1, ";A; B;;"}}, {{"A", "A"}, {" B", " B"}}},
        {"names that would leave the directory", {{1, "../../etc/x;.hidden;a/b"}},
         {{"../../etc/x", "_._.._et"}, {".hidden", "_hidden"}, {"a/b", "a_b"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelText m;
        m.tables.emplace_back(1, "T1", "", "");
        m.tables.emplace_back(2, "T2", "", "");
        attribute(m, "VP_MasterOf", PDM_CLASS_TABLE, c.master_of);
        use(m);
        ASSERT_EQ(gen_vwp_collect_superviews(run, 0), 1);
        std::vector<std::pair<std::string, std::string>> got;
        for (const SuperViewEntry& s : gen_vwp_superviews(run)) got.emplace_back(s.name, s.file_name);
        EXPECT_EQ(got, c.superviews);
        EXPECT_EQ(gen_vwp_superviews(run).front().root, object<PdmTable>(PDM_CLASS_TABLE, 1));
        gen_vwp_set_model(run, nullptr);
        pdmodel_free_all(&model);
    }
}

// A hostile superview name writes inside the work directory, and the current directory stays.
TEST_F(ViewPoint, FilesStayInTheWorkDirectory) {
    ModelText m;
    m.tables.emplace_back(1, "T", "", "");
    attribute(m, "VP_MasterOf", PDM_CLASS_TABLE, {{1, "../../x;/tmp/y;.z"}});
    write_file("hostile.pdm", m.text());
    script("answer ok\n");
    const std::string cwd = fs::current_path().string();
    const auto before = std::distance(fs::directory_iterator(out_dir), fs::directory_iterator());
    const ViewPointOptions o = vwp_options(path("hostile.pdm"), "vp");  // relative to the current directory
    ASSERT_EQ(gen_vwp_run(0, &o), 1);
    EXPECT_EQ(fs::current_path().string(), cwd);
    EXPECT_EQ(std::distance(fs::directory_iterator(out_dir), fs::directory_iterator()), before);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : written()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"_._.._x", "_tmp_y", "_z"}));
}

TEST_F(ViewPoint, JoinAliases) {
    struct Case {
        const char* name;
        std::vector<bool> p_is_parent;
        std::vector<std::pair<std::string, std::string>> joins;  // cardinality, alias
    };
    const std::vector<Case> cases = {
        {"three one-to-many", {true, true, true}, {{"n", ""}, {"n", "p1"}, {"n", "p2"}}},
        {"one-to-many and many-to-one mixed", {true, false, true, false}, {{"n", ""}, {"1", ""}, {"n", "p1"}, {"1", "p2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        use(star(c.p_is_parent));
        ASSERT_EQ(gen_vwp_collect_superviews(run, 0), 1);
        ASSERT_EQ(gen_vwp_build_joins(run, 0, gen_vwp_superviews(run).front()), 1);
        std::vector<std::pair<std::string, std::string>> got;
        for (const SuperViewJoin& j : gen_vwp_joins(run)) {
            got.emplace_back(j.cardinality, j.alias);
            EXPECT_EQ(j.parent_id, VWP_ROOT_JOIN);
        }
        EXPECT_EQ(got, c.joins);
        gen_vwp_set_model(run, nullptr);
        pdmodel_free_all(&model);
    }
}

// A join with an alias: the second instance of P in the tables block, its primary key in the joins
// block, and P's columns under it hidden unless they are primary.
TEST_F(ViewPoint, JoinWithAnAlias) {
    const auto got = files(star({true, true}));
    const std::string& sv = got.at("SV");
    const std::string tables = crlf({"*** SYSSVWTABLES ***", "_svwid_|1|OWN|p||M|L|p|p|", "_svwid_|2|OWN|c2|p|n|L|c2|c2|",
                                     "_svwid_|3|OWN|p|p|1|L|p1|p|", "_svwid_|4|OWN|c3|p1|n|L|c3|c3|"});
    EXPECT_NE(sv.find(tables), std::string::npos) << sv;
    const std::string joins = crlf({"*** SYSSVWJOINS ***", "_svwid_|c2|1|id|p_id||=", "_svwid_|c3|1|id1|p_id1||=",
                                    "_svwid_|p1|1|id|id1||="});
    EXPECT_NE(sv.find(joins), std::string::npos) << sv;
    const std::string aliases = crlf({"*** SYSSVWALIASES ***", "_svwid_|p|1|id|id|id|id|0", "_svwid_|p|1|name|name|name|name|0",
                                      "_svwid_|c2|1|p_id|p_id|p_id|p_id|0", "_svwid_|c3|1|p_id|p_id1|p_id|p_id|0",
                                      "_svwid_|p1|1|id|id1|id|id|0", "_svwid_|p1|-1|name|name1|name|name|0"});
    EXPECT_NE(sv.find(aliases), std::string::npos) << sv;
}

// Joins go breadth first through references whose views list names the superview, each reference
// once.
TEST_F(ViewPoint, JoinsFollowTheViewsLists) {
    ModelText m;
    for (int id = 1; id <= 4; ++id) m.tables.emplace_back(id, "T" + std::to_string(id), "", "");
    // T1 <- T2 <- T3, T1 <- T4 (not in the list), T2 -> T2 (a self-reference).
    m.references = {{1, 1, 2, 0, 0, 1}, {2, 2, 3, 0, 0, 0}, {3, 1, 4, 0, 0, 0}, {4, 2, 2, 0, 0, 0}};
    attribute(m, "VP_MasterOf", PDM_CLASS_TABLE, {{1, "SV"}});
    attribute(m, "VP_ViewsList", PDM_CLASS_REFERENCE, {{1, "other;sv"}, {2, "SV"}, {3, " SV"}, {4, "SV"}});
    use(m);
    ASSERT_EQ(gen_vwp_collect_superviews(run, 0), 1);
    ASSERT_EQ(gen_vwp_build_joins(run, 0, gen_vwp_superviews(run).front()), 1);
    const auto& joins = gen_vwp_joins(run);
    ASSERT_EQ(joins.size(), 3u);
    EXPECT_STREQ(joins[0].joined->code, "t2");
    EXPECT_EQ(joins[0].parent_id, VWP_ROOT_JOIN);
    EXPECT_STREQ(joins[1].joined->code, "t3");
    EXPECT_EQ(joins[1].parent_id, joins[0].id);
    EXPECT_STREQ(joins[2].joined->code, "t2");  // the self-reference, from T2
    EXPECT_EQ(joins[2].cardinality, "0");
    EXPECT_STREQ(object<PdmTable>(PDM_CLASS_TABLE, 4)->code, "T4");  // never took part
}

TEST_F(ViewPoint, ViewsListItems) {
    const std::vector<std::tuple<const char*, const char*, int>> cases = {
        {"Staff", "staff", 1}, {"Staff", "A;STAFF;B", 1}, {"Staff", "A; Staff", 0}, {" Staff", "A; Staff", 1},
        {"Staff", "", 0},      {"Staff", ";;", 0},        {"Staff", "Staffs", 0},
    };
    for (const auto& [name, list, want] : cases) EXPECT_EQ(gen_vwp_in_views_list(name, list), want) << name << " in " << list;
}

TEST_F(ViewPoint, TableAliasesAreCutAndMadeUnique) {
    ModelText m;
    m.tables.emplace_back(1, "T1", "", "");
    m.tables.emplace_back(2, "T2", "", "");
    const std::string alias(25, 'A');
    attribute(m, "VP_TableAlias", PDM_CLASS_TABLE, {{1, alias}, {2, alias}});
    attribute(m, "VP_MasterOf", PDM_CLASS_TABLE, {{1, "S1"}, {2, "S2"}});
    const auto got = files(m);
    EXPECT_STREQ(object<PdmTable>(PDM_CLASS_TABLE, 1)->work_name, std::string(20, 'A').c_str());
    EXPECT_STREQ(object<PdmTable>(PDM_CLASS_TABLE, 2)->work_name, (std::string(19, 'A') + "1").c_str());
    // The root row carries the expansion whole.
    EXPECT_NE(got.at("S2").find("_svwid_|1|OWN|t2||M|L|" + alias + "|" + alias + "|\r\n"), std::string::npos);
}

TEST_F(ViewPoint, SeparatorsInTextsBecomeBlanks) {
    ModelText m;
    m.tables.emplace_back(1, "T", "", "");
    m.columns = {Column(1, 1, "A")};
    attribute(m, "VP_MasterOf", PDM_CLASS_TABLE, {{1, "a|b"}});
    attribute(m, "VP_ColumnLabel", PDM_CLASS_COLUMN, {{1, "%ColumnLabl%"}});
    use(m);
    std::snprintf(object<PdmColumn>(PDM_CLASS_COLUMN, 1)->label, 81, "x|y\r\nz");
    const ViewPointOptions o = vwp_options("", work);
    ASSERT_EQ(gen_vwp_write_superviews(run, 0, &o), 1);
    const std::string file = written().at("a|b");
    EXPECT_NE(file.find("\r\nSuperView Name : a b\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\r\n0|OWN|a b|\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\r\n_svwid_|t|1|a|a|x y  z|a|0\r\n"), std::string::npos) << file;

    // The table's code heads every alias row, the column's code and name stand in several
    // fields: each copy is cleaned.
    std::snprintf(object<PdmTable>(PDM_CLASS_TABLE, 1)->code, 10, "T|\rU");
    PdmColumn* column = object<PdmColumn>(PDM_CLASS_COLUMN, 1);
    std::snprintf(column->code, 10, "A|B");
    std::snprintf(column->name, 10, "N\nM|");
    column->work_name[0] = '\0';
    column->label[0] = '\0';
    ASSERT_EQ(gen_vwp_write_superviews(run, 0, &o), 1);
    const std::string again = written().at("a|b");
    EXPECT_NE(again.find("\r\n_svwid_|1|OWN|t  u||M|L|t  u|t  u|\r\n"), std::string::npos) << again;
    EXPECT_NE(again.find("\r\n_svwid_|t  u|1|a b|a b|n m |n m |0\r\n"), std::string::npos) << again;
}

TEST_F(ViewPoint, RunOutcomes) {
    ModelText none;
    none.tables.emplace_back(1, "T", "", "");
    write_file("none.pdm", none.text());
    write_file("tools.pdm", tools_model().text());
    script("answer ok\nanswer ok\n");
    // No table names a superview: nothing is written, and the run is completed.
    ViewPointOptions o = vwp_options(path("none.pdm"), work);
    EXPECT_EQ(gen_vwp_run(0, &o), 1);
    EXPECT_TRUE(written().empty());
    // A work directory that is none: no file, the error ending.
    o = vwp_options(path("tools.pdm"), work + "/missing");
    EXPECT_EQ(gen_vwp_run(0, &o), 0);
    EXPECT_EQ(boxes(), (std::vector<std::string>{kCompleted, kTerminated}));
    EXPECT_FALSE(fs::exists(work + "/missing"));
}

// A load file that cannot be made ends the run with the error; the files written before it stay.
TEST_F(ViewPoint, FileThatCannotBeMadeEndsTheRun) {
    ModelText m;
    m.tables.emplace_back(1, "T", "", "");
    attribute(m, "VP_MasterOf", PDM_CLASS_TABLE, {{1, "A;B;C"}});
    write_file("abc.pdm", m.text());
    fs::create_directory(work + "/B");  // in the way of superview B's file
    script("answer ok\nanswer ok\nanswer ok\n");
    const ViewPointOptions o = vwp_options(path("abc.pdm"), work);
    EXPECT_EQ(gen_vwp_run(0, &o), 0);
    EXPECT_EQ(boxes().back(), kTerminated);
    EXPECT_TRUE(fs::is_regular_file(work + "/A"));
    EXPECT_FALSE(fs::exists(work + "/C"));
}

}  // namespace
