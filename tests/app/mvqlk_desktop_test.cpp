// The mvqlk program on a desktop: under Xvfb, started without a script (so on the SDL back end),
// driven by real desktop input from xdotool: Alt+D opens the Development menu, G picks
// Progress, the model and the output file are typed, a click presses OK, Enter answers
// "Generation completed", Alt+F4 closes the main window. The log, the exit code and the output
// file are checked, and screenshots of the main window and of dialog 10000 (ImageMagick's
// import) are compared with the headless surfaces of the same state, drawn in this process.
// Skipped when Xvfb, xdotool or ImageMagick is missing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/gen/progress/prg_dialog.h"
#include "app/shell/shell.h"
#include "framework/base/appval.h"
#include "framework/window/winmain.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "resources/resources.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kModel = std::string(MVQLK_TEST_DATA) + "/app/progress/orders.pdm";
const std::string kGolden = std::string(MVQLK_TEST_DATA) + "/app/progress/default/orders.df";
const std::string kCompleted = "box  Morvanta / Quorlink - Message  | Generation completed | ok";
constexpr char kDialogCaption[] = "Generate Progress definition files";

bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string d; std::getline(dirs, d, ':');)
        if (!d.empty() && ::access((fs::path(d) / program).c_str(), X_OK) == 0) return true;
    return false;
}

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Starts a program with an argument vector and an environment; its standard output and error go
// to the file out (when given).
pid_t start(const std::vector<std::string>& words, const std::vector<std::string>& env_text, const fs::path& cwd = {},
            const fs::path& out = {}) {
    std::vector<std::string> a = words, e = env_text;
    std::vector<char*> args, env;
    for (auto& w : a) args.push_back(w.data());
    args.push_back(nullptr);
    for (auto& v : e) env.push_back(v.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string dir = cwd.string(), file = out.string();
    if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    if (!file.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, a[0].c_str(), &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Waits for a process up to a limit; its exit code, or -1 when it did not end in time.
int wait_for(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (std::chrono::steady_clock::now() > end) return -1;
        std::this_thread::sleep_for(20ms);
    }
}

class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "import", "compare", "convert"})
            if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed: the desktop test needs Xvfb, xdotool and ImageMagick";
        dir = fs::path(::testing::TempDir()) / ("mvqlk_desktop_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "home");
        fs::create_directories(dir / "headless");
        display = ":" + std::to_string(90 + ::getpid() % 100);
        xvfb = start({"Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {}, {}, dir / "xvfb.txt");
        ASSERT_GT(xvfb, 0);
        const fs::path socket = "/tmp/.X11-unix/X" + display.substr(1);
        for (int i = 0; i < 250 && !fs::exists(socket); ++i) std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(fs::exists(socket)) << "Xvfb did not start: " << read_text(dir / "xvfb.txt");
    }
    void TearDown() override {
        if (program > 0 && wait_for(program, 0ms) < 0) {
            ::kill(program, SIGKILL);
            wait_for(program, 5000ms);
        }
        if (xvfb > 0) {
            ::kill(xvfb, SIGTERM);
            wait_for(xvfb, 5000ms);
        }
        if (!dir.empty() && !HasFailure()) fs::remove_all(dir);
    }

    std::vector<std::string> x_env() const {
        return {"DISPLAY=" + display, "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")};
    }
    // Runs a desktop tool to its end; its output.
    std::string tool(const std::vector<std::string>& words) {
        const fs::path out = dir / "tool.txt";
        const pid_t pid = start(words, x_env(), dir, out);
        EXPECT_EQ(wait_for(pid, 20000ms), 0) << words[0] << " " << (words.size() > 1 ? words[1] : "") << ": " << read_text(out);
        return read_text(out);
    }
    // Waits until a visible desktop window with the name shows.
    bool window_shows(const std::string& name) {
        for (int i = 0; i < 150; ++i) {
            const pid_t pid = start({"xdotool", "search", "--onlyvisible", "--name", name}, x_env(), dir, dir / "search.txt");
            if (wait_for(pid, 5000ms) == 0 && !read_text(dir / "search.txt").empty()) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    // The number of pixels in which the screen's rectangle differs from the picture.
    long differing_pixels(const RECT& r, const fs::path& picture, const std::string& name) {
        const fs::path root = dir / (name + "_root.png"), crop = dir / (name + "_desktop.png");
        tool({"import", "-window", "root", root.string()});
        tool({"convert", root.string(), "-crop",
              std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + "+" + std::to_string(r.left) + "+" +
                  std::to_string(r.top),
              "+repage", crop.string()});
        const fs::path out = dir / "compare.txt";
        const pid_t pid = start({"compare", "-metric", "AE", crop.string(), picture.string(), "null:"}, x_env(), dir, out);
        wait_for(pid, 20000ms);
        return std::atol(read_text(out).c_str());
    }

    fs::path dir;
    std::string display;
    pid_t xvfb = -1;
    pid_t program = -1;
};

// The headless surfaces of the states the desktop run goes through, drawn by this process: the
// main window as it starts, and dialog 10000 with the two file names typed and the focus on the
// output file's field.
struct HeadlessPictures {
    RECT main{}, dialog{}, ok{};
};

HeadlessPictures draw_headless(const fs::path& out, const std::string& model, const std::string& df) {
    HeadlessPictures p;
    setenv("MVQLK_HOME", (out / "home").c_str(), 1);
    fs::create_directories(out / "home");
    resources_install();
    shell_install();
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!app_startup(instance, 0, "", SW_SHOWDEFAULT) || !shell_init(instance, "")) return p;
    const auto shoot = [](HWND w, const fs::path& path, RECT& rect) {
        MSG m;
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        UpdateWindow(w);
        GetWindowRect(w, &rect);
        const HDC dc = GetWindowDC(w);
        gdi_save_dc_image(dc, path.string());
        ReleaseDC(w, dc);
    };
    const HWND main = app_main_window();
    shoot(main, out / "main.png", p.main);
    const HWND dialog = CreateDialogParamA(app_instance(), MAKEINTRESOURCE(PRG_DIALOG), main, gen_prg_dialog_proc, 0);
    if (!dialog) return p;
    ShowWindow(dialog, SW_SHOW);
    SetDlgItemTextA(dialog, PRG_FIELD_MODEL, model.c_str());
    SetDlgItemTextA(dialog, PRG_FIELD_DF, df.c_str());
    // Typed, the model's name leaves its field scrolled to its end.
    SendDlgItemMessageA(dialog, PRG_FIELD_MODEL, EM_SETSEL, model.size(), model.size());
    SetFocus(GetDlgItem(dialog, PRG_FIELD_DF));
    SendDlgItemMessageA(dialog, PRG_FIELD_DF, EM_SETSEL, df.size(), df.size());
    GetWindowRect(GetDlgItem(dialog, IDOK), &p.ok);
    shoot(dialog, out / "dialog.png", p.dialog);
    DestroyWindow(dialog);
    DestroyWindow(main);
    return p;
}

TEST_F(Desktop, ProgressFromTheMenuWithRealInput) {
    const HeadlessPictures headless = draw_headless(dir / "headless", kModel, "out.df");
    ASSERT_GT(headless.main.right, headless.main.left);
    ASSERT_GT(headless.dialog.right, headless.dialog.left);

    std::vector<std::string> env = x_env();
    env.push_back("MVQLK_HOME=" + (dir / "home").string());
    env.push_back("MVQLK_LOG=" + (dir / "log.txt").string());
    env.push_back("DBUS_SESSION_BUS_ADDRESS=disabled:");  // no desktop session under Xvfb
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("ASAN_OPTIONS=", 0) == 0 || std::string(*e).rfind("UBSAN_OPTIONS=", 0) == 0) env.push_back(*e);
    program = start({MVQLK_PROGRAM}, env, dir, dir / "stderr.txt");
    ASSERT_GT(program, 0);
    ASSERT_TRUE(window_shows("Quorlink")) << read_text(dir / "stderr.txt");
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(differing_pixels(headless.main, dir / "headless/main.png", "main"), 0)
        << "the main window on the desktop is its headless surface";

    tool({"xdotool", "key", "alt+d"});
    tool({"xdotool", "key", "g"});
    ASSERT_TRUE(window_shows(kDialogCaption)) << read_text(dir / "log.txt");
    tool({"xdotool", "type", "--delay", "20", kModel});
    tool({"xdotool", "key", "Tab", "Tab"});
    tool({"xdotool", "type", "--delay", "20", "out.df"});
    std::this_thread::sleep_for(500ms);
    // The caret blinks: its column may differ.
    EXPECT_LE(differing_pixels(headless.dialog, dir / "headless/dialog.png", "dialog"), 16)
        << "dialog 10000 on the desktop is its headless surface";

    tool({"xdotool", "mousemove", std::to_string((headless.ok.left + headless.ok.right) / 2),
          std::to_string((headless.ok.top + headless.ok.bottom) / 2), "click", "1"});
    ASSERT_TRUE(window_shows("Quorlink - Message")) << read_text(dir / "log.txt");
    tool({"xdotool", "key", "Return"});
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(window_shows("Quorlink"));
    tool({"xdotool", "key", "alt+F4"});
    const int code = wait_for(program, 30000ms);
    program = -1;
    EXPECT_EQ(code, 0) << read_text(dir / "stderr.txt");

    const std::string log = read_text(dir / "log.txt");
    EXPECT_NE(log.find(kCompleted + "\n"), std::string::npos) << log;
    EXPECT_EQ(read_text(dir / "out.df"), read_text(kGolden));
}

}  // namespace
