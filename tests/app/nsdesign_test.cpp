// The NS-Design generator: the segment files of the fixture shop.pdm against golden files, the
// field types by data type and length, the segment names of tables whose codes clash or would
// leave the chosen directory, and the current directory, which a run leaves as it was.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/gen/nsdesign/nsdesign.h"
#include "app/support/golden.h"
#include "app/support/progress_env.h"

namespace {

const std::string kData = std::string(MVQLK_TEST_DATA) + "/app/";
const std::string kCompleted = "box  Morvanta / Quorlink - Message  | Generation completed | ok";

class NsDesign : public ProgressEnv {
protected:
    NsDesignOptions nsd_options(const std::string& model_file, const std::string& directory, bool indexes) const {
        NsDesignOptions o{};
        std::snprintf(o.model_file, sizeof o.model_file, "%s", model_file.c_str());
        std::snprintf(o.directory, sizeof o.directory, "%s", directory.c_str());
        o.generate_indexes = indexes ? 1 : 0;
        return o;
    }
    // Every file of the folder by name.
    static std::map<std::string, std::string> files_in(const std::string& folder) {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files[entry.path().filename().string()] = read_bytes(entry.path().string());
        return files;
    }
};

TEST_F(NsDesign, ShopModelMatchesGoldenFiles) {
    const std::string segments = path("segments");
    std::filesystem::create_directory(segments);
    // Files of an earlier run, longer and shorter than the new ones, are replaced whole.
    write_file("segments/CUSTOMER.SEG", std::string(5000, 'x'));
    write_file("segments/ITEM.SEG", "x");
    script("answer ok\n");
    const NsDesignOptions o = nsd_options(kData + "gen/shop.pdm", segments, true);
    ASSERT_EQ(gen_nsd_run(0, &o), 1);
    EXPECT_EQ(log().back(), kCompleted);
    const std::map<std::string, std::string> got = files_in(segments);
    const std::vector<std::string> names = {"CUSTOMER.SEG", "ITEM.SEG", "ORDERS.SEG"};
    ASSERT_EQ(got.size(), names.size());
    for (const std::string& name : names) expect_golden(kData + "nsdesign/" + name, got.at(name));
}

TEST_F(NsDesign, FieldTypesByKindAndLength) {
    const struct {
        const char* type;
        int length;
        const char* line;
    } cases[] = {
        {"CHAR", 0, "CSTRING C (255)"},      {"VARCHAR2", 300, "CSTRING C (255)"}, {"INTEGER", 10, "INT C (4)"},
        {"smallint", 2, "INT C (2)"},        {"NUMBER", 6, "NUM C (8)"},           {"NUMBER", 9, "NUM C (10)"},
        {"NUMBER", 3, "NUM C (4)"},          {"DATE", 0, "STRING C (255)"},       {"DATE", 8, "STRING C (8)"},
        {"BOOLEAN", 1, "STRING C (1)"},      {"TIMESTAMP", 20, "STRING C (20)"},
    };
    for (const auto& c : cases) {
        ModelText m;
        m.tables.emplace_back(1, "T", "", "");
        m.columns.emplace_back(11, 1, "C", c.type, c.length);
        write_file("kind.pdm", m.text());
        script("answer ok\n");
        const NsDesignOptions o = nsd_options(path("kind.pdm"), out_dir, false);
        ASSERT_EQ(gen_nsd_run(0, &o), 1);
        EXPECT_EQ(read_bytes(out_dir + "/T.SEG"), crlf({"SEGMENT T", c.line, "ENDSEGMENT", "COMMENT NULL T", "COMMENT C C"}))
            << c.type << " " << c.length;
    }
}

TEST_F(NsDesign, SegmentNamesStayUniqueAndInsideTheDirectory) {
    ModelText m;
    const std::vector<std::string> codes = {"ORDERS", "ORDERS", "ORDERS", "../x", "a/b", "a_b", "ORDERS_HISTORY",
                                            "ORDERS_HISTORY"};
    for (std::size_t i = 0; i < codes.size(); ++i) m.tables.emplace_back(int(i) + 1, codes[i], "", "");
    write_file("clash.pdm", m.text());
    const std::string segments = path("segments");
    std::filesystem::create_directory(segments);
    const std::string cwd = std::filesystem::current_path().string();
    script("answer ok\n");
    const NsDesignOptions o = nsd_options(path("clash.pdm"), segments, true);
    ASSERT_EQ(gen_nsd_run(0, &o), 1);
    EXPECT_EQ(std::filesystem::current_path().string(), cwd);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files_in(segments)) names.push_back(name);
    const std::vector<std::string> expected = {".._x.SEG",    "ORDERS.SEG", "ORDERS1.SEG", "ORDERS12.SEG",
                                               "ORDERS_1.SEG", "ORDERS_HISTORY.SEG", "a_b.SEG", "a_b1.SEG"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(files_in(path("."))
                  .count("x.SEG"),
              0u);
    // The lines name the segment as its file does, and a table without indexes still ends its
    // index block.
    EXPECT_EQ(read_bytes(segments + "/a_b1.SEG"),
              crlf({"SEGMENT a_b1", "ENDSEGMENT", "ENDINDEXES", "COMMENT NULL a_b"}));
}

TEST_F(NsDesign, FailuresEndTheRun) {
    ModelText m;
    m.tables.emplace_back(1, "T", "", "");
    write_file("one.pdm", m.text());
    // A directory that does not exist: the file cannot be created.
    script("answer ok\nanswer ok\n");
    const NsDesignOptions missing = nsd_options(path("one.pdm"), path("nowhere"), false);
    EXPECT_EQ(gen_nsd_run(0, &missing), 0);
    EXPECT_EQ(log().back(), "box  Morvanta / Quorlink - Error  | Generation terminated with error | ok");
}

}  // namespace
