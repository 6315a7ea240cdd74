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

}  // namespace
