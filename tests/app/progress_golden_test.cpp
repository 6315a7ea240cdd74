// The Progress generator on the fixture orders.pdm, compared byte for byte with the files it must
// write: with the dialog's default options (referential integrity by validation expressions),
// and with Progress version 7 (trigger procedures and VIEW-AS phrases).
//
// The fixture: CUSTOMER (a primary key, a column with a value list shown as a radio set, a
// column that cannot be modified), ORDERS (a mandatory foreign key to CUSTOMER, a decimal with
// bounds, a logical shown as a toggle box, a dump name, an inactive index) and ITEM (an optional
// foreign key to ORDERS, a label with quotes, a value list long enough for an include file);
// CUSTOMER -> ORDERS restricts deletes and cascades updates, ORDERS -> ITEM cascades deletes and
// restricts updates.
//
// MVQLK_UPDATE_GOLDEN=1 rewrites the expected files from what the generator wrote.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/support/msgwin_standin.h"
#include "app/support/progress_env.h"
#include "framework/window/msgwin.h"

namespace {

const std::string kModel = std::string(MVQLK_TEST_DATA) + "/app/progress/orders.pdm";
const std::string kGolden = std::string(MVQLK_TEST_DATA) + "/app/progress/";

class ProgressGolden : public ProgressEnv {
protected:
    void expect_outputs(const std::string& case_name) {
        const std::map<std::string, std::string> got = outputs();
        const std::string folder = kGolden + case_name;
        if (std::getenv("MVQLK_UPDATE_GOLDEN") != nullptr) {
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            for (const auto& [name, bytes] : got) std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
        }
        std::map<std::string, std::string> want;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            want[entry.path().filename().string()] = read_bytes(entry.path().string());
        ASSERT_EQ(got.size(), want.size());
        for (const auto& [name, bytes] : want) {
            SCOPED_TRACE(name);
            ASSERT_EQ(got.count(name), 1u);
            EXPECT_EQ(got.at(name), bytes);
        }
    }
};

TEST_F(ProgressGolden, DefaultOptionsWriteValidationExpressions) {
    script("answer ok\n");
    const ProgressOptions o = options(kModel, true, false, "orders.df");
    ASSERT_EQ(gen_prg_run(0, &o), 1);
    ASSERT_EQ(log().size(), 2u);
    EXPECT_EQ(log()[1], "box  Morvanta / Quorlink - Message  | Generation completed | ok");
    const std::vector<std::string> shown = {"FIELD : ITEM.COLOUR", "      Validation expression in file 'ccolo1.v'"};
    EXPECT_EQ(msgwin_standin_lines(), shown);
    expect_outputs("default");
}

TEST_F(ProgressGolden, Version7WritesTriggerProcedures) {
    script("answer ok\n");
    const ProgressOptions o = options(kModel, true, true, "orders.df");
    ASSERT_EQ(gen_prg_run(0, &o), 1);
    EXPECT_EQ(log().back(), "box  Morvanta / Quorlink - Message  | Generation completed | ok");
    expect_outputs("v7");
}

TEST_F(ProgressGolden, WithoutIntegrityOnlyFieldValidation) {
    script("answer ok\n");
    const ProgressOptions o = options(kModel, false, false, "orders.df");
    ASSERT_EQ(gen_prg_run(0, &o), 1);
    expect_outputs("plain");
}

// The diagrams' graph tables after the attribute tables, where the modelling tool writes them:
// fonts, pens, symbols (a box, a link and a text) and a sub-model graph.
std::string graph_tables() {
    auto table = [](const std::string& name, const std::vector<std::string>& declarations,
                    const std::vector<std::string>& values) {
        std::string t = "/BEGIN_TABLE " + name + "\r\n";
        for (const std::string& d : declarations) t += d + "\r\n";
        t += "/BEGIN_DATA " + name + "\r\n";
        for (const std::string& v : values) t += v + "\r\n";
        return t + "/END_TABLE " + name + "\r\n\r\n";
    };
    return table("KUVFONT", {"FONT    N5", "FNAM    A32", "FSIZ    N5", "FSTY    N5"}, {"1", "Arial", "10", "1"}) +
           table("KUVPENS", {"PENS    N5", "PSTY    N5", "PCLR    N8", "PWID    N5"}, {"1", "1", "0", "1"}) +
           table("KUVSYMB", {"SID     N8", "TSYM    N5", "RCX1    N8", "RCY1    N8", "RCX2    N8", "RCY2    N8",
                             "SID1    N8", "SID2    N8", "NBPT    N8", "LSPT    BIN", "TEXT    TXT", "OID     N8"},
                 {"1", "2", "0", "0", "1000", "500", "0", "0", "0", "", "", "0",
                  "2", "2", "2000", "0", "3000", "500", "0", "0", "0", "", "", "0",
                  "3", "18", "0", "0", "0", "0", "1", "2", "2", "F4010000FA000000C4090000FA000000", "", "0",
                  "4", "6", "0", "1000", "3000", "1500", "0", "0", "0", "", "Orders", "0"}) +
           table("KUVSUBG", {"@       N5", "SUBG    N8", "SUBM    N8", "SGID    N8"}, {"0", "2", "1", "0"}) +
           table("KUVSUBS", {"SID     N8", "TSYM    N5", "RCX1    N8", "RCY1    N8", "RCX2    N8", "RCY2    N8",
                             "GRPH    N8"},
                 {"1", "2", "0", "0", "1000", "500", "2"});
}

// The same model with its diagrams: the generator writes the same files, byte for byte, and the
// same messages.
TEST_F(ProgressGolden, GraphTablesChangeNothing) {
    const std::string with_graphs = path("orders_graphs.pdm");
    std::ofstream(with_graphs, std::ios::binary) << read_bytes(kModel) << graph_tables();
    std::vector<std::map<std::string, std::string>> written;
    std::vector<std::vector<std::string>> shown;
    for (const std::string& model : {kModel, with_graphs}) {
        SCOPED_TRACE(model);
        for (const auto& entry : std::filesystem::directory_iterator(out_dir)) std::filesystem::remove(entry.path());
        msgwin_clear();
        gen_prg_set_include_counter(1);  // include files are numbered program-wide
        script("answer ok\n");
        const ProgressOptions o = options(model, true, true, "orders.df");
        ASSERT_EQ(gen_prg_run(0, &o), 1);
        EXPECT_EQ(log().back(), "box  Morvanta / Quorlink - Message  | Generation completed | ok");
        written.push_back(outputs());
        shown.push_back(msgwin_standin_lines());
    }
    EXPECT_FALSE(written[0].empty());
    EXPECT_EQ(written[0], written[1]);
    EXPECT_EQ(shown[0], shown[1]);
}

}  // namespace
