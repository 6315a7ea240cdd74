// One run of the Progress generator: its outcome boxes, and the failures that must never end in
// "Generation completed": a full disk, a model that cannot be read, a refused replacement.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/gen/progress/progress.h"
#include "app/support/progress_env.h"

namespace {

const std::string kModel = std::string(MVQLK_TEST_DATA) + "/app/progress/orders.pdm";
const std::string kCompleted = "box  Morvanta / Quorlink - Message  | Generation completed | ok";
const std::string kTerminated = "box  Morvanta / Quorlink - Error  | Generation terminated with error | ok";

class ProgressRun : public ProgressEnv {
protected:
    // The box lines of the log, without the beeps.
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const std::string& line : log())
            if (line.rfind("box ", 0) == 0) out.push_back(line);
        return out;
    }
};

TEST_F(ProgressRun, FullDiskEndsWithOneErrorBox) {
    // The .df goes to a device that takes no byte (it exists: replacing it is asked first); the
    // trigger files (version 7) fit. The stream reports the failed write once, the run ends with
    // its error box, and nothing claims completion.
    script("answer yes\nanswer ok\nanswer ok\n");
    const ProgressOptions o = options(kModel, true, true, "/dev/full");
    EXPECT_EQ(gen_prg_run(0, &o), 0);
    const std::vector<std::string> shown = boxes();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1], "box  Morvanta / Quorlink - Error  | Unable to write this file to disk ! | ok");
    EXPECT_EQ(shown[2], kTerminated);

    // A model whose .df passes the stream's buffer: the write that fails stops the writer.
    ModelText big;
    for (int t = 1; t <= 150; ++t) {
        big.tables.emplace_back(t, "TABLE_" + std::to_string(t), "", "");
        for (int c = 0; c < 10; ++c) big.columns.emplace_back(t * 100 + c, t, "COLUMN_" + std::to_string(c), "CHAR", 20);
    }
    write_file("big.pdm", big.text());
    script("answer yes\nanswer ok\nanswer ok\n");
    const ProgressOptions full = options(path("big.pdm"), false, false, "/dev/full");
    EXPECT_EQ(gen_prg_run(0, &full), 0);
    const std::vector<std::string> big_shown = boxes();
    ASSERT_EQ(big_shown.size(), 3u);
    EXPECT_EQ(big_shown[1], "box  Morvanta / Quorlink - Error  | Unable to write this file to disk ! | ok");
    EXPECT_EQ(big_shown[2], kTerminated);
}

TEST_F(ProgressRun, ReplacingAskedFirst) {
    write_file("out/model.df", "old");
    script("answer no\n");
    ProgressOptions o = options(kModel, true, false);
    EXPECT_EQ(gen_prg_run(0, &o), 0);
    EXPECT_EQ(read_bytes(out_dir + "/model.df"), "old");
    ASSERT_EQ(boxes().size(), 1u);  // the question only
    script("answer yes\nanswer ok\n");
    EXPECT_EQ(gen_prg_run(0, &o), 1);
    EXPECT_EQ(boxes().back(), kCompleted);
    EXPECT_EQ(read_bytes(out_dir + "/model.df"), read_bytes(std::string(MVQLK_TEST_DATA) + "/app/progress/default/orders.df"));
}

TEST_F(ProgressRun, MissingModelShowsOnlyTheOpenersBox) {
    script("answer ok\n");
    const ProgressOptions o = options(path("none.pdm"), true, false);
    EXPECT_EQ(gen_prg_run(0, &o), 0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("Can't open the file"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(out_dir + "/model.df"));
}

TEST_F(ProgressRun, UnreadableModelTerminatesWithAnEmptyDf) {
    write_file("bad.pdm", pdm_table("KUVMODL", {"NAME A30"}, {{"x"}}));
    script("answer ok\nanswer ok\n");
    const ProgressOptions o = options(path("bad.pdm"), true, false);
    EXPECT_EQ(gen_prg_run(0, &o), 0);
    const std::vector<std::string> shown = boxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find("Unknown file format !"), std::string::npos);
    EXPECT_EQ(shown[1], kTerminated);
    EXPECT_EQ(read_bytes(out_dir + "/model.df"), "");
}

TEST_F(ProgressRun, TriggerFileThatCannotBeMadeTerminates) {
    std::filesystem::create_directory(out_dir + "/d_custom.t");
    script("answer ok\nanswer ok\n");
    const ProgressOptions o = options(kModel, true, true);
    EXPECT_EQ(gen_prg_run(0, &o), 0);
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1], kTerminated);
    // The .df stays as far as it was written: the first table's head.
    const std::string df = read_bytes(out_dir + "/model.df");
    EXPECT_EQ(df.substr(0, 32), "\nADD FILE \"CUSTOMER\" TYPE PROGRE");
    EXPECT_EQ(df.find("ORDERS"), std::string::npos);
}

TEST_F(ProgressRun, ASecondRunCountsIncludeFilesOnAndReadsAFreshModel) {
    script("answer ok\nanswer ok\n");
    ModelText m;
    m.tables = {{1, "T", "", ""}};
    std::string values;
    for (int i = 0; i < 30; ++i) values += "VALUE_" + std::to_string(i) + "\\\n";
    m.columns.push_back(ModelText::Column(1, 1, "LONG", "CHAR", 8).with_values(values));
    write_file("long.pdm", m.text());
    const ProgressOptions o = options(path("long.pdm"), false, false, "a.df");
    ASSERT_EQ(gen_prg_run(0, &o), 1);
    const ProgressOptions again = options(path("long.pdm"), false, false, "b.df");
    ASSERT_EQ(gen_prg_run(0, &again), 1);
    EXPECT_NE(read_bytes(out_dir + "/a.df").find("{clong1.v}"), std::string::npos);
    EXPECT_NE(read_bytes(out_dir + "/b.df").find("{clong2.v}"), std::string::npos);
    EXPECT_EQ(pdmodel_object_count(), 0);
}

}  // namespace
