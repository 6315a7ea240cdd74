// The PowerBuilder conversation against a stand-in of PowerBuilder's import/export service,
// registered in this process: the commands it receives, the replies and their boxes, a refused
// connection, a silent service, a service started by the program (its argument vector taken
// through the start seam), refused command words; then whole batch runs of PBG and PBR with and
// without -c: which files are read, written and deleted.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/cmdline.h"
#include "app/shell/commands.h"
#include "app/gen/powerbuilder/powerbuilder.h"
#include "app/gen/kit/batch.h"
#include "app/gen/kit/settings_section.h"
#include "app/support/progress_env.h"
#include "framework/window/framectl.h"
#include "platform/kernel/resource.h"
#include "platform/dde/dde.h"
#include "platform/kernel/process.h"
#include "platform/kernel/profile.h"
#include "platform/user/user.h"

namespace {

namespace fs = std::filesystem;

// The stand-in service: it answers each command with the reply the test chose (none: silent;
// "disconnect": it ends the conversation instead).
struct FakeService {
    DWORD instance = 0;
    HSZ topic = 0, item = 0;
    HCONV conv = 0;
    std::vector<std::string> commands;  // as received
    std::vector<std::string> events;    // advise start and stop, disconnection
    std::string connect_reply = "C1", second_reply = "I1", stop_reply = "disconnect";
    std::string pending;                // the reply being posted
    std::string xad_seen;               // the XAD file's bytes while the Import command ran
    std::string xad_path;
};
FakeService* g_service = nullptr;

std::string file_bytes(const std::string& path) { return read_bytes(path); }

HDDEDATA service_cb(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ, HDDEDATA data, ULONG_PTR, ULONG_PTR) {
    FakeService& s = *g_service;
    switch (type) {
    case XTYP_CONNECT: return DdeCmpStringHandles(hsz1, s.topic) == 0 ? 1 : 0;
    case XTYP_CONNECT_CONFIRM: s.conv = conv; return 0;
    case XTYP_ADVSTART: s.events.push_back("advstart"); return 1;
    case XTYP_ADVSTOP: s.events.push_back("advstop"); return 0;
    case XTYP_DISCONNECT: s.events.push_back("disconnect"); return 0;
    case XTYP_ADVREQ:
        return DdeCreateDataHandle(s.instance, reinterpret_cast<const BYTE*>(s.pending.c_str()),
                                   static_cast<DWORD>(s.pending.size() + 1), 0, s.item, format, 0);
    case XTYP_EXECUTE: {
        char text[300] = {};
        DdeGetData(data, reinterpret_cast<BYTE*>(text), sizeof text - 1, 0);
        const std::string command = text;
        s.commands.push_back(command);
        std::string reply;
        if (command.rfind("Connect", 0) == 0) reply = s.connect_reply;
        else if (command == "Stop") reply = s.stop_reply;
        else {
            reply = s.second_reply;
            // The XAD file is there while its import runs.
            const std::size_t blank = command.find(' ', 7);
            s.xad_path = command.substr(7, blank - 7);
            s.xad_seen = file_bytes(s.xad_path);
        }
        if (reply == "disconnect") {
            DdeDisconnect(s.conv);
        } else if (!reply.empty()) {
            s.pending = reply;
            DdePostAdvise(s.instance, s.topic, s.item);
        }
        return DDE_FACK;
    }
    default: return 0;
    }
}

void register_service(FakeService& s) {
    ASSERT_EQ(DdeInitializeA(&s.instance, service_cb, APPCLASS_STANDARD, 0), DMLERR_NO_ERROR);
    const HSZ name = DdeCreateStringHandleA(s.instance, "qvt2pb", CP_WINANSI);
    s.topic = DdeCreateStringHandleA(s.instance, "Import/Export", CP_WINANSI);
    s.item = DdeCreateStringHandleA(s.instance, "Message", CP_WINANSI);
    DdeNameService(s.instance, name, 0, DNS_REGISTER);
}

class PowerBuilderRun : public ProgressEnv {
protected:
    void SetUp() override {
        ProgressEnv::SetUp();
        platform_dde_reset();
        g_service = &service;
        batch_reset();
        ASSERT_TRUE(framectl_register_class(PLATFORM_INSTANCE));  // the dialogs' frames
    }
    void TearDown() override {
        platform_set_start_seam(nullptr);
        if (service.instance) DdeUninitialize(service.instance);
        platform_dde_reset();
        batch_reset();
        ProgressEnv::TearDown();
    }
    PbExportOptions export_options(const std::string& xad) {
        PbExportOptions o{};
        std::snprintf(o.xad_file, sizeof o.xad_file, "%s", xad.c_str());
        std::snprintf(o.profile, sizeof o.profile, "%s", "Sales");
        std::snprintf(o.catalog_owner, sizeof o.catalog_owner, "%s", "dbo");
        o.replace_tables = 1;
        o.replace_rules = 1;
        return o;
    }
    // Hands the queued deliveries (the service's notice of the disconnection) over.
    static void pump() {
        MSG m;
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    }
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const std::string& line : log())
            if (line.rfind("box ", 0) == 0) out.push_back(line);
        return out;
    }
    // pb.ini beside the program that WIN.INI registers for libraries, with two profiles.
    void install_pb_ini() {
        fs::create_directories(path("pb"));
        write_file("pb/pb.ini", "[DBMS_PROFILES]\r\nPROFILES='Sales','Stock 2'\r\n");
        WriteProfileStringA("Extensions", "PBL", (path("pb") + "/pb.exe ^.pbl").c_str());
    }
    FakeService service;
};

const std::string kError = "box  Morvanta / Quorlink - Error  | ";

TEST_F(PowerBuilderRun, ExportHoldsConnectImportStop) {
    register_service(service);
    write_file("run.xad", "%TBL\r\n");
    PbExportOptions o = export_options(path("run.xad"));
    EXPECT_EQ(gen_pbg_dde_import(0, &o, ""), 1);
    EXPECT_EQ(service.commands, (std::vector<std::string>{"Connect Sales", "Import " + path("run.xad") + " -odbo -fTV -lUS",
                                                         "Stop"}));
    EXPECT_EQ(service.xad_seen, "%TBL\r\n");
    // The service ended the conversation at Stop: nothing is stopped or ended after it.
    EXPECT_EQ(service.events, (std::vector<std::string>{"advstart"}));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(PowerBuilderRun, RepliesDecideTheAnswer) {
    struct Case {
        const char* what;
        std::string connect, second, stop;
        int answer;
        std::size_t commands;
        std::vector<std::string> boxes;
    };
    const std::vector<Case> cases = {
        {"connection refused with a text", "C0Unknown profile", "I1", "S1", 0, 2,
         {"box Connection | Unknown profile | ok"}},
        {"import failed without a text", "C1", "I0", "S1", 0, 3, {}},
        {"import failed with a text", "C1", "I0Catalog locked", "S1", 0, 3, {"box Export | Catalog locked | ok"}},
        {"both succeed, Stop answered", "C1", "I1", "S1", 1, 3, {}},
        {"a reply of one byte only ends the wait", "C", "I1", "S1", 1, 2, {}},
    };
    for (const Case& c : cases) {
        FakeService fresh;
        service = fresh;
        register_service(service);
        service.connect_reply = c.connect;
        service.second_reply = c.second;
        service.stop_reply = c.stop;
        script("answer ok\n");
        write_file("run.xad", "x");
        PbExportOptions o = export_options(path("run.xad"));
        EXPECT_EQ(gen_pbg_dde_import(0, &o, nullptr), c.answer) << c.what;
        pump();
        EXPECT_EQ(service.commands.size(), c.commands) << c.what;
        EXPECT_EQ(service.commands.back(), "Stop") << c.what;
        EXPECT_EQ(boxes(), c.boxes) << c.what;
        // Stopped and ended by the client after the last reply.
        EXPECT_EQ(service.events, (std::vector<std::string>{"advstart", "advstop", "disconnect"})) << c.what;
        DdeUninitialize(service.instance);
        service.instance = 0;
    }
}

TEST_F(PowerBuilderRun, SilentServiceTimesOut) {
    register_service(service);
    service.connect_reply = "";
    script("answer ok\n");
    write_file("run.xad", "x");
    PbExportOptions o = export_options(path("run.xad"));
    EXPECT_EQ(gen_pbg_dde_import(0, &o, nullptr), 0);
    pump();
    EXPECT_EQ(service.commands, (std::vector<std::string>{"Connect Sales"}));
    EXPECT_EQ(boxes(), (std::vector<std::string>{kError + "Error during the DDE transaction | ok"}));
    EXPECT_EQ(service.events, (std::vector<std::string>{"advstart", "advstop", "disconnect"}));
}

TEST_F(PowerBuilderRun, ServiceStartedWhenNotRunning) {
    // The seam stands in for the started program: it registers the service at its start.
    std::vector<std::vector<std::string>> started;
    platform_set_start_seam([&](DWORD, const std::vector<std::string>& argv) {
        started.push_back(argv);
        register_service(service);
    });
    write_file("run.xad", "x");
    PbExportOptions o = export_options(path("run.xad"));
    EXPECT_EQ(gen_pbg_dde_import(0, &o, "true  --server qvt2pb"), 1);
    EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{"true", "--server", "qvt2pb"}}));
    EXPECT_EQ(service.commands.size(), 3u);

    // A program that registers nothing: after the bounded retries, the connection fails.
    platform_set_start_seam([&](DWORD, const std::vector<std::string>& argv) { started.push_back(argv); });
    DdeUninitialize(service.instance);
    service.instance = 0;
    script("answer ok\n");
    EXPECT_EQ(gen_pbg_dde_import(0, &o, "true"), 0);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(boxes(), (std::vector<std::string>{kError + "Failed connection to the DDE Server | ok"}));
    // An empty command starts the service name itself, which is no program here.
    script("answer ok\n");
    EXPECT_EQ(gen_pbg_dde_import(0, &o, ""), 0);
    EXPECT_EQ(started.size(), 2u);
    EXPECT_EQ(boxes(), (std::vector<std::string>{kError + "Failed connection to the DDE Server | ok"}));
}

TEST_F(PowerBuilderRun, WordsThatWouldChangeTheCommandAreRefused) {
    register_service(service);
    struct Case {
        const char* file;
        const char* owner;
        const char* profile;
        const char* box;
    };
    const Case cases[] = {
        {"/tmp/a b.exa", "dbo", "Sales", "Invalid file name"},
        {"-f.exa", "dbo", "Sales", "Invalid file name"},
        {"/tmp/a\tb.exa", "dbo", "Sales", "Invalid file name"},
        {"/tmp/a.exa", "d o", "Sales", "Error during the DDE transaction"},
        {"/tmp/a.exa", " do", "Sales", "Error during the DDE transaction"},
        {"/tmp/a.exa", "dbo", "Sales -x", "Error during the DDE transaction"},
    };
    for (const Case& c : cases) {
        PbImportOptions o{};
        std::snprintf(o.exa_file, sizeof o.exa_file, "%s", c.file);
        std::snprintf(o.catalog_owner, sizeof o.catalog_owner, "%s", c.owner);
        std::snprintf(o.profile, sizeof o.profile, "%s", c.profile);
        script("answer ok\n");
        EXPECT_EQ(gen_pbr_dde_export(0, &o, nullptr), 0) << c.file;
        ASSERT_EQ(boxes().size(), 1u) << c.file;
        EXPECT_NE(boxes()[0].find(c.box), std::string::npos) << boxes()[0];
    }
    EXPECT_TRUE(service.commands.empty());
    // A trailing blank of the owner (kept by the quoted setting) splits nothing.
    PbImportOptions o{};
    std::snprintf(o.exa_file, sizeof o.exa_file, "%s", "/tmp/a.exa");
    std::snprintf(o.catalog_owner, sizeof o.catalog_owner, "%s", "dbo ");
    std::snprintf(o.profile, sizeof o.profile, "%s", "Sales");
    o.import_formats = o.import_styles = 1;
    service.second_reply = "E1";
    EXPECT_EQ(gen_pbr_dde_export(0, &o, nullptr), 1);
    EXPECT_EQ(service.commands[1], "Export /tmp/a.exa -odbo  -fFE -lUS");
}

TEST_F(PowerBuilderRun, PbIniBesideTheRegisteredProgram) {
    fs::create_directories(path("pb"));
    write_file("pb/pb.ini", "");
    const std::string settings = path("MVQLK.INI");
    const struct {
        std::string pbl;
        std::string expected;
    } cases[] = {
        {"  " + path("pb") + "/pb.exe\t^.pbl", path("pb/pb.ini")},  // blanks collapsed, "/" the separator
        {path("pb") + "/pb.exe", ""},                                // no blank: no pb.ini
        {path("none") + "/pb.exe ^.pbl", ""},                        // no such file
        {"C:\\pb\\pb.exe ^.pbl", ""},                              // "\\" is no separator here
    };
    for (const auto& c : cases) {
        WriteProfileStringA("Extensions", "PBL", c.pbl.c_str());
        WritePrivateProfileStringA("PB", "PBInit", nullptr, settings.c_str());
        char found[PATH_BUF_SIZE] = {};
        gen_pb_find_pb_ini(0, settings.c_str(), "PB", "PBInit", found);
        EXPECT_EQ(std::string(found), c.expected) << c.pbl;
        char saved[PATH_BUF_SIZE] = {};
        GetPrivateProfileStringA("PB", "PBInit", "", saved, sizeof saved, settings.c_str());
        EXPECT_EQ(std::string(saved), c.expected) << c.pbl;
    }
    // A path already known is kept.
    char known[PATH_BUF_SIZE] = "/x/pb.ini";
    gen_pb_find_pb_ini(0, settings.c_str(), "PB", "PBInit", known);
    EXPECT_STREQ(known, "/x/pb.ini");
}

// ---- Batch runs ----

TEST_F(PowerBuilderRun, BatchExportReadsTheModelFileAndRemovesTheXad) {
    register_service(service);
    install_pb_ini();
    ModelText m;
    m.tables.emplace_back(1, "T", "T", "");
    write_file("model.pdm", m.text());
    // The display name is no file: the -f file is read.
    write_file("keep.exa", "kept");  // a -c file is no concern of the export
    batch_set_words({"-m", "PBG", "-f", path("model.pdm"), "-n", "Shown model", "-c", path("keep.exa")});
    // Both profiles of pb.ini are offered; one holding a blank would split the Connect command's
    // words and is refused before the conversation.
    script("dialog 13000\nselect 13003 Stock 2\nset 13005 own\ncheck 13006 1\nclick 1\nanswer ok\n"
           "select 13003 Sales\nclick 1\nanswer ok\n");
    EXPECT_EQ(batch_run_command_line(0, ""), 1);
    EXPECT_EQ(boxes().front(), kError + "Error during the DDE transaction | ok");
    ASSERT_EQ(service.commands.size(), 3u);
    EXPECT_EQ(service.commands[0], "Connect Sales");
    EXPECT_NE(service.xad_seen.find("%TBL\r\nT\r\nown\r\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(service.xad_path));
    EXPECT_EQ(service.xad_path.find(' '), std::string::npos);
    EXPECT_EQ(boxes().back(), "box  Morvanta / Quorlink - Message  | Generation completed | ok");
    char flags[8] = {};
    settings_section_get_string("PB", "ExportFlags", flags, sizeof flags, "");
    EXPECT_STREQ(flags, "T");
    EXPECT_EQ(batch_exit_code(), 0);
    EXPECT_EQ(read_bytes(path("keep.exa")), "kept");
}

TEST_F(PowerBuilderRun, BatchImportCancelDeletesOnlyTheSecondFile) {
    install_pb_ini();
    write_file("model.pdm", "model");
    write_file("second.exa", "old");
    fs::create_directories(path("dir.exa"));
    struct Case {
        std::vector<std::string> words;
        bool model_kept, second_kept;
    };
    const std::vector<Case> cases = {
        {{"-m", "PBR", "-f", path("model.pdm"), "-c", path("second.exa")}, true, false},
        {{"-m", "PBR", "-f", path("model.pdm")}, true, true},           // no -c: nothing is deleted
        {{"-m", "PBR", "-f", path("model.pdm"), "-c", path("dir.exa")}, true, true},  // not a file
    };
    for (const Case& c : cases) {
        write_file("second.exa", "old");
        batch_reset();
        batch_set_words(c.words);
        script("dialog 13100\nclick 2\n");
        EXPECT_EQ(batch_run_command_line(0, ""), 1);
        EXPECT_EQ(fs::exists(path("model.pdm")), c.model_kept);
        EXPECT_EQ(fs::exists(path("second.exa")), c.second_kept);
        EXPECT_TRUE(fs::is_directory(path("dir.exa")));
    }
}

TEST_F(PowerBuilderRun, BatchImportWritesIntoTheSecondFileOnly) {
    register_service(service);
    service.second_reply = "E1";
    install_pb_ini();
    write_file("model.pdm", "model");
    write_file("second.exa", "old");
    // With -c: that file is named to the service, without a question.
    batch_set_words({"-m", "PBR", "-f", path("model.pdm"), "-c", path("second.exa")});
    script("dialog 13100\nselect 13103 Sales\nclick 1\nanswer ok\n");
    EXPECT_EQ(batch_run_command_line(0, ""), 1);
    ASSERT_EQ(service.commands.size(), 3u);
    EXPECT_EQ(service.commands[1], "Export " + path("second.exa") + " -o -f -lUS");

    // Without -c: the name in the field, after the usual question; the model itself is refused.
    DdeUninitialize(service.instance);
    FakeService fresh;
    service = fresh;
    register_service(service);
    service.second_reply = "E1";
    batch_reset();
    batch_set_words({"-m", "PBR", "-f", path("model.pdm"), "-n", path("field.exa")});
    write_file("field.exa", "old");
    script("dialog 13100\nselect 13103 Sales\nclick 1\nanswer yes\nanswer ok\n");
    EXPECT_EQ(batch_run_command_line(0, ""), 1);
    ASSERT_EQ(service.commands.size(), 3u);
    EXPECT_EQ(service.commands[1], "Export " + path("field.exa") + " -o -f -lUS");

    batch_reset();
    batch_set_words({"-m", "PBR", "-f", path("model.pdm")});
    script("dialog 13100\nselect 13103 Sales\nclick 1\nanswer ok\nclick 2\n");
    EXPECT_EQ(batch_run_command_line(0, ""), 1);
    EXPECT_NE(boxes().front().find("Invalid file name"), std::string::npos);
    EXPECT_EQ(service.commands.size(), 3u);
    EXPECT_EQ(read_bytes(path("model.pdm")), "model");
}

}  // namespace
