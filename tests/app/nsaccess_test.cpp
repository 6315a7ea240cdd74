// The NS-Access generator: the import file of the fixture shop.pdm against golden files (all
// lines, and externals only) on a fixed clock, the unique column codes, the NS kinds of data
// types, the control lines and the run's endings.
#include <string>
#include <vector>

#include "app/gen/nsaccess/nsaccess.h"
#include "app/support/golden.h"
#include "app/support/msgwin_standin.h"
#include "app/support/progress_env.h"
#include "platform/kernel/system.h"

namespace {

const std::string kData = std::string(MVQLK_TEST_DATA) + "/app/";
const std::string kCaption = " Morvanta / Quorlink - ";

class NsAccess : public ProgressEnv {
protected:
    void SetUp() override {
        ProgressEnv::SetUp();
        SYSTEMTIME noon{};
        noon.wYear = 1996, noon.wMonth = 3, noon.wDay = 14, noon.wHour = 12, noon.wMinute = 5;
        platform_set_fixed_time(&noon);
    }
    void TearDown() override {
        platform_set_fixed_time(nullptr);
        ProgressEnv::TearDown();
    }
    NsAccessOptions nsa_options(const std::string& model_file, bool externals_only) const {
        NsAccessOptions o{};
        std::snprintf(o.model_file, sizeof o.model_file, "%s", model_file.c_str());
        std::snprintf(o.output_file, sizeof o.output_file, "%s", (out_dir + "/out.nsa").c_str());
        std::snprintf(o.db_target, sizeof o.db_target, "DBT");
        std::snprintf(o.ui_target, sizeof o.ui_target, "UIT");
        o.externals_only = externals_only ? 1 : 0;
        return o;
    }
    std::string run(const std::string& model_file, bool externals_only, int expected = 1) {
        std::remove((out_dir + "/out.nsa").c_str());
        script("answer ok\nanswer ok\nanswer ok\n");
        NsAccessOptions o = nsa_options(model_file, externals_only);
        EXPECT_EQ(gen_nsa_run(0, &o), expected);
        return read_bytes(out_dir + "/out.nsa");
    }
};

TEST_F(NsAccess, ShopModelMatchesGoldenFiles) {
    const struct {
        bool externals_only;
        const char* golden;
    } cases[] = {{false, "nsaccess/shop.nsa"}, {true, "nsaccess/shop_externals.nsa"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        expect_golden(kData + c.golden, run(kData + "gen/shop.pdm", c.externals_only));
        EXPECT_EQ(log().back(), "box " + kCaption + "Message  | Generation completed | ok");
        // Shown as the columns are written: the plain column was renamed after the foreign key.
        const std::vector<std::string> renamed = {"The code for the column CUSTOMER.NAME becomes NAME_CUSTOMER",
                                                  "The code for the column ORDERS.CUST_ID becomes CUST_ID_ORDERS",
                                                  "The code for the column ITEM.ORDER_ID becomes ORDER_ID_ITEM"};
        // The lines reach the window in one append.
        std::string shown;
        for (const std::string& line : renamed) shown += (shown.empty() ? "" : "\r\n") + line;
        EXPECT_EQ(msgwin_standin_lines(), std::vector<std::string>{shown});
    }
}

// The column lines of columns whose fields are awkward to write: quotes (kept in TEXT, blanked
// elsewhere), accented letters and a euro sign (converted to CP850), percent signs, names and
// labels of their longest, an empty label, a lower-case SERIAL, a default value, renamed codes
// cut at 30 characters and a long target; then the same with NS_Text templates that read the
// variables of the column being written and of the column before it.
TEST_F(NsAccess, AwkwardColumnsMatchGoldenFiles) {
    const std::string long_code(30, 'L'), long_name = "N'" + std::string(27, 'n') + "%'",
                      long_label = "L'\xe9" + std::string(76, 'l') + "%'";
    ModelText m;
    m.tables.emplace_back(1, "ORDERS", "Order's", "Cmd '\xe9t\xe9' \x80");
    m.tables.emplace_back(2, "ITEMS", "Items", "");
    const auto column = [&](int id, int table, const std::string& code, const std::string& type,
                            const std::string& name, const std::string& label) -> ModelText::Column& {
        m.columns.emplace_back(id, table, code, type, 10);
        m.columns.back().name = name, m.columns.back().label = label, m.columns.back().number = id;
        return m.columns.back();
    };
    column(11, 1, "ID", "serial", "Num'\xe9ro \x80", "").primary = 1;
    column(12, 1, "NAME", "VARCHAR", "Name", "L'abel %x%").with_initial("'x%y'").no_modify = 1;
    column(13, 1, long_code, "DECIMAL", long_name, long_label).mandatory = 1;
    column(21, 2, "ID", "INTEGER", "Id", "").mandatory = 1;
    column(22, 2, "NAME", "CHAR", "n%ame%", "").with_initial("0");
    column(23, 2, long_code, "DATE", long_name, "");
    m.indexes.push_back({1, 2, "ITEMS_PK", 1, 1, {{21, 1}, {23, 0}}});
    const struct {
        bool texts, externals_only;
        const char* golden;
    } cases[] = {{false, false, "nsaccess/awkward.nsa"},
                 {true, false, "nsaccess/awkward_texts.nsa"},
                 {true, true, "nsaccess/awkward_externals.nsa"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        m.attributes.clear();
        if (c.texts)
            m.attributes.push_back({"NS_Text", PDM_CLASS_COLUMN, "",
                                    {{12, "%ColumnName%|%@COLNCODE%|%@ORDER%|%@YESNO%|%@COLNDVAL%|%@EXTDTTP%"},
                                     {22, "%TEXT% %@OLDCODE%>%@NEWCODE% %@TABLCODE% %@DBNAME%"},
                                     {23, "%ColumnLabel%'%@COLNNAME%"}}});
        write_file("awkward.pdm", m.text());
        std::remove((out_dir + "/out.nsa").c_str());
        script("answer ok\nanswer ok\nanswer ok\n");
        NsAccessOptions o = nsa_options(path("awkward.pdm"), c.externals_only);
        std::snprintf(o.db_target, sizeof o.db_target, "%s", std::string(80, 'D').c_str());
        EXPECT_EQ(gen_nsa_run(0, &o), 1);
        expect_golden(kData + c.golden, read_bytes(out_dir + "/out.nsa"));
    }
}

TEST_F(NsAccess, UniqueCodesKeepThirtyCharacters) {
    // Four columns of one long code in tables whose codes make a long unique code: the first
    // keeps its code, the others take CODE_TABLE cut to 30 and then the counter's digits.
    const std::string code(24, 'C');
    ModelText m;
    m.tables.emplace_back(1, "TABLE_A", "", "");
    m.tables.emplace_back(2, "TABLE_B", "", "");
    m.columns.emplace_back(11, 1, code, "INTEGER", 4);
    m.columns.emplace_back(21, 2, code, "INTEGER", 4);
    m.columns.emplace_back(22, 2, code, "INTEGER", 4);
    m.columns.emplace_back(23, 2, code, "INTEGER", 4);
    m.columns[0].primary = 1;
    load(m);
    gen_nsa_make_unique_codes();
    const std::vector<std::string> expected = {"", code + "_TABLE", code + "_TABL1", code + "_TABL2"};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(object<PdmColumn>(PDM_CLASS_COLUMN, m.columns[i].id)->work_name, expected[i]) << i;
}

TEST_F(NsAccess, KindsByFirstMatch) {
    const struct {
        const char* type;
        int native;
        int kind;
    } cases[] = {{"TIMESTAMP", 0, 11}, {"datetime year to second", 0, 11}, {"CLOB", 0, 4}, {"INTERVAL", 0, 1},
                 {"BOOLEAN", 0, 14},   {"SMALLMONEY", 0, 14},              {"BOOLEAN", 1, 8}, {"STRING", 1, 4},
                 {"LONG RAW", 0, 13},  {nullptr, 0, 14}};
    for (const auto& c : cases)
        EXPECT_EQ(gen_nsa_type_kind(c.type, c.native), c.kind) << (c.type ? c.type : "null") << c.native;
}

TEST_F(NsAccess, NumberDomainsByLengthAndPrecision) {
    const struct {
        int length, precision;
        const char* kind_line;
    } cases[] = {{10, 2, "TYPEDEF D KIND DECIMAL  1 NULL 2"}, {10, 0, "TYPEDEF D KIND INTEGER  1 NULL "},
                 {0, 0, "TYPEDEF D KIND FLOAT    "}};
    for (const auto& c : cases) {
        const std::string pdm = pdm_header() +
                                pdm_table("KUVMODL", {"@ N5", "OID N8", "MODL N8", "NAME A30", "CODE A30"},
                                          {{"0", "1", "1", "M", "M"}}) +
                                pdm_table("KUVDOMN",
                                          {"@ N5", "OID N8", "DOMN N8", "NAME A30", "CODE A30", "DTTP A30", "MLEN N8",
                                           "PREC N1", "LVAL A20"},
                                          {{"0", "9", "1", "D", "D", "NUMBER", std::to_string(c.length),
                                            std::to_string(c.precision), "1"}});
        write_file("number.pdm", pdm);
        const std::string file = run(path("number.pdm"), false);
        EXPECT_NE(file.find("\r\n" + std::string(c.kind_line) + "\r\n"), std::string::npos) << c.kind_line << file;
    }
}

TEST_F(NsAccess, FullDiskShowsOneWriteBox) {
    script("answer yes\nanswer ok\nanswer ok\nanswer ok\n");
    NsAccessOptions o = nsa_options(kData + "gen/shop.pdm", false);
    std::snprintf(o.output_file, sizeof o.output_file, "/dev/full");
    EXPECT_EQ(gen_nsa_run(0, &o), 0);
    std::vector<std::string> boxes;
    for (const std::string& line : log())
        if (line.rfind("box ", 0) == 0) boxes.push_back(line);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[1], "box " + kCaption + "Error  | Unable to write this file to disk ! | ok");
    EXPECT_EQ(boxes[2], "box " + kCaption + "Error  | Generation terminated with error | ok");
}

}  // namespace
