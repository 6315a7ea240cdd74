// The mvqlk program on a desktop: under Xvfb, once without a window manager and once under
// openbox, started without a script (so on the SDL back end) and driven only by real desktop input
// from xdotool, at screen positions worked out from the resource templates (dialog units to
// pixels) and the desktop windows' own positions. The effects are checked in files, in the log
// and in screenshots (ImageMagick's import), some against the headless surfaces of the same state
// drawn in this process:
// - Progress from the menu by keys, OK by a click, the output file and the pictures;
// - a click inside the typed output name puts the next letter there;
// - in every generator dialog every check box toggles by a click (inside its group frame), every
//   browse button opens its chooser, a click in an edit field puts the typing there, and the
//   caption's close box or Cancel closes it;
// - a modal dialog stays above its owner and keeps the input: a click on the owner and its menu
//   keys open nothing; Enter that closes an error box is not taken again by the dialog below;
//   options and OK by clicks write the golden files of those options, and the Messages window's
//   Print works by a click while the run's box is open;
// - the file chooser's list scrolls by clicks on its scroll bar's arrows and by dragging its thumb;
//   an accented model name chosen there and an accented output name typed are UTF-8 on disk;
// - menus opened and closed 300 times by keys and clicks leave the program alive without X errors;
// - under the window manager, the main window takes the size it is given and its layout follows;
// - under the window manager, the desk-top demonstration's MDI client shows its scroll bars only
//   once the frame is made smaller than its document, and none again when it is sized back;
// - with and without the window manager, a document of the desk-top demonstration dragged by its
//   caption follows the mouse and the MDI client's bars show once it lies partly outside.
// Skipped when Xvfb, xdotool or ImageMagick is missing (and the openbox runs without openbox).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/gen/progress/prg_dialog.h"
#include "app/shell/shell.h"
#include "framework/base/appval.h"
#include "framework/window/winmain.h"
#include "platform/comdlg/comdlg.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/resource.h"
#include "platform/user/dlgtemplate.h"
#include "platform/user/user.h"
#include "resources/resources.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kModel = std::string(MVQLK_TEST_DATA) + "/app/progress/orders.pdm";
const std::string kGolden = std::string(MVQLK_TEST_DATA) + "/app/progress/";
const std::string kCompleted = "box  Morvanta / Quorlink - Message  | Generation completed | ok";
constexpr char kMainCaption[] = "^Morvanta / Quorlink$";
constexpr char kDialogCaption[] = "Generate Progress definition files";
constexpr char kChooserCaption[] = "^(Select|Choose)";
constexpr int kMessagesDialog = 20003, kMessagesPrint = 20038, kMessagesOk = 20004, kMessagesText = 20022;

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

// The names of the files of a directory with an extension, sorted.
std::vector<std::string> names_with_extension(const fs::path& dir, const std::string& extension) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == extension) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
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

// A screenshot read from ImageMagick's binary PPM: RGB bytes, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

Picture read_ppm(const fs::path& path) {
    Picture p;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max = 0;
    in >> magic >> p.width >> p.height >> max;
    in.get();
    if (magic != "P6" || p.width <= 0 || p.height <= 0 || max != 255) return Picture{};
    p.rgb.resize(static_cast<std::size_t>(p.width) * p.height * 3);
    in.read(reinterpret_cast<char*>(p.rgb.data()), static_cast<std::streamsize>(p.rgb.size()));
    if (!in) return Picture{};
    return p;
}

// Whether two screenshots hold the same pixels in a rectangle of the screen.
bool same_area(const Picture& a, const Picture& b, const RECT& r) {
    if (a.width != b.width || a.height != b.height || a.rgb.empty()) return false;
    for (int y = std::max<int>(0, r.top); y < std::min<int>(a.height, r.bottom); ++y)
        for (int x = std::max<int>(0, r.left); x < std::min<int>(a.width, r.right); ++x)
            for (int c = 0; c < 3; ++c) {
                const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 3 + c;
                if (a.rgb[i] != b.rgb[i]) return false;
            }
    return true;
}

// The pixels of a rectangle of the screen dark enough to be text.
long dark_pixels(const Picture& p, const RECT& r) {
    long n = 0;
    for (int y = std::max<int>(0, r.top); y < std::min<int>(p.height, r.bottom); ++y)
        for (int x = std::max<int>(0, r.left); x < std::min<int>(p.width, r.right); ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 3;
            if (p.rgb[i] + p.rgb[i + 1] + p.rgb[i + 2] < 3 * 96) ++n;
        }
    return n;
}

POINT middle(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

RECT moved(RECT r, POINT by) {
    OffsetRect(&r, by.x, by.y);
    return r;
}

// The program's windows drawn headless in this process, from the same resources: the layout of a
// dialog template in pixels and pictures of the main window.
class Headless {
public:
    static Headless& get(const fs::path& home) {
        static Headless h(home);
        return h;
    }
    // The controls of a dialog template in pixels, relative to the dialog window's top-left
    // corner: the template's dialog units through the dialog's font.
    struct Control {
        DialogItemTemplate item;
        RECT rect;
    };
    std::vector<Control> layout(int dialog_id) {
        std::vector<Control> out;
        const DialogTemplate* t = dialog_template(dialog_id);
        const HWND probe = t ? create_probe(t) : 0;
        if (!probe) return out;
        const POINT client = client_offset(probe);
        for (int i = 0; i < t->item_count; ++i) {
            const DialogItemTemplate& it = t->items[i];
            RECT rect{it.x, it.y, it.x + it.cx, it.y + it.cy};
            MapDialogRect(probe, &rect);
            out.push_back({it, moved(rect, client)});
        }
        DestroyWindow(probe);
        return out;
    }
    // Where the client area of a dialog begins, relative to its window's top-left corner: the
    // frame's width across, the frame and the caption down.
    POINT client_offset(int dialog_id) {
        const DialogTemplate* t = dialog_template(dialog_id);
        const HWND probe = t ? create_probe(t) : 0;
        if (!probe) return POINT{};
        const POINT client = client_offset(probe);
        DestroyWindow(probe);
        return client;
    }
    // The point, relative to a dialog's window, where a text typed into one of its edit fields
    // ends: the field's client area and the text's width in the field's font, half way down.
    POINT text_end(int dialog_id, int control_id, const std::string& text) {
        const DialogTemplate* t = dialog_template(dialog_id);
        const HWND probe = t ? create_probe(t) : 0;
        const HWND field = probe ? GetDlgItem(probe, control_id) : 0;
        if (!field) return POINT{};
        RECT window, client;
        GetWindowRect(probe, &window);
        GetClientRect(field, &client);
        POINT at{0, client.bottom / 2};
        ClientToScreen(field, &at);
        const HDC dc = GetDC(field);
        const HGDIOBJ old = SelectObject(dc, static_cast<HGDIOBJ>(SendMessageA(field, WM_GETFONT, 0, 0)));
        SIZE size{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(field, dc);
        DestroyWindow(probe);
        return POINT{at.x - window.left + size.cx, at.y - window.top};
    }
    // The file chooser's places, relative to its window: its list of files (the window and its
    // client area, which holds the scroll bar at its right when there are too many files to
    // show), the height of a row and the OK button. Taken in the chooser's hook while it opens
    // headless, which then cancels it.
    struct Chooser {
        RECT list{}, files{}, ok{};
        int row = 0;
    };
    Chooser chooser() {
        static Chooser found;
        char file[1024] = "";
        OPENFILENAMEA ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = "PDM files\0*.pdm\0";
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.Flags = OFN_ENABLEHOOK | OFN_NOCHANGEDIR;
        ofn.lpfnHook = [](HWND chooser, UINT message, WPARAM, LPARAM) -> UINT_PTR {
            if (message != WM_INITDIALOG) return 0;
            RECT window;
            GetWindowRect(chooser, &window);
            const HWND list = GetDlgItem(chooser, lst1);
            GetWindowRect(list, &found.list);
            found.list = moved(found.list, POINT{-window.left, -window.top});
            GetClientRect(list, &found.files);
            POINT at{0, 0};
            ClientToScreen(list, &at);
            found.files = moved(found.files, POINT{at.x - window.left, at.y - window.top});
            found.row = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
            GetWindowRect(GetDlgItem(chooser, IDOK), &found.ok);
            found.ok = moved(found.ok, POINT{-window.left, -window.top});
            PostMessageA(chooser, WM_COMMAND, IDCANCEL, 0);
            return 0;
        };
        GetOpenFileNameA(&ofn);
        return found;
    }
    void size_main(SIZE size) {
        SetWindowPos(app_main_window(), 0, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        pump();
    }
    // The main window drawn into a PNG file.
    void draw_main(const fs::path& path) {
        const HWND main = app_main_window();
        pump();
        UpdateWindow(main);
        const HDC dc = GetWindowDC(main);
        gdi_save_dc_image(dc, path.string());
        ReleaseDC(main, dc);
    }
    SIZE main_size() const {
        RECT r;
        GetWindowRect(app_main_window(), &r);
        return SIZE{r.right - r.left, r.bottom - r.top};
    }
    // Dialog 10000 with the two file names typed and the focus on the output file's field.
    void draw_progress_dialog(const fs::path& path, const std::string& model, const std::string& df) {
        const HWND dialog = CreateDialogParamA(app_instance(), MAKEINTRESOURCE(PRG_DIALOG), app_main_window(), gen_prg_dialog_proc, 0);
        if (!dialog) return;
        ShowWindow(dialog, SW_SHOW);
        SetDlgItemTextA(dialog, PRG_FIELD_MODEL, model.c_str());
        SetDlgItemTextA(dialog, PRG_FIELD_DF, df.c_str());
        // Typed, the model's name leaves its field scrolled to its end.
        SendDlgItemMessageA(dialog, PRG_FIELD_MODEL, EM_SETSEL, model.size(), model.size());
        SetFocus(GetDlgItem(dialog, PRG_FIELD_DF));
        SendDlgItemMessageA(dialog, PRG_FIELD_DF, EM_SETSEL, df.size(), df.size());
        pump();
        UpdateWindow(dialog);
        const HDC dc = GetWindowDC(dialog);
        gdi_save_dc_image(dc, path.string());
        ReleaseDC(dialog, dc);
        DestroyWindow(dialog);
        pump();
    }
    bool ready = false;
    ~Headless() {
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }

private:
    static const DialogTemplate* dialog_template(int dialog_id) {
        const HRSRC r = FindResourceA(app_instance(), MAKEINTRESOURCE(dialog_id), RT_DIALOG);
        return r ? static_cast<const DialogTemplate*>(LockResource(LoadResource(app_instance(), r))) : nullptr;
    }
    static HWND create_probe(const DialogTemplate* t) {
        return CreateDialogIndirectParamA(app_instance(), t, 0, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    }
    static POINT client_offset(HWND probe) {
        RECT window;
        GetWindowRect(probe, &window);
        POINT client{0, 0};
        ClientToScreen(probe, &client);
        return POINT{client.x - window.left, client.y - window.top};
    }
    fs::path home_;
    explicit Headless(const fs::path& home) : home_(home) {
        setenv("MVQLK_HOME", home.c_str(), 1);
        fs::create_directories(home);
        resources_install();
        shell_install();
        const HINSTANCE instance = GetModuleHandleA(nullptr);
        ready = app_startup(instance, 0, "", SW_SHOWDEFAULT) && shell_init(instance, "");
    }
    static void pump() {
        MSG m;
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
};

// A window of the program on the desktop: its id and its position and size there.
struct DesktopWindow {
    std::string id;
    RECT rect{};
    POINT origin() const { return POINT{rect.left, rect.top}; }
};

// The parameter: whether a window manager (openbox) runs.
class Desktop : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "import", "compare", "convert"})
            if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed: the desktop test needs Xvfb, xdotool and ImageMagick";
        if (GetParam() && !on_path("openbox")) GTEST_SKIP() << "openbox is not installed";
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = fs::path(::testing::TempDir()) / ("mvqlk_desktop_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir);
        fs::create_directories(dir / "home");
        // A PDF printer, as the README sets one up.
        std::ofstream(dir / "home" / "WIN.INI", std::ios::binary)
            << "[windows]\r\ndevice=Office PDF,PDF,PDF:\r\n[devices]\r\nOffice PDF=PDF,PDF:\r\n";
        headless = &Headless::get(fs::path(::testing::TempDir()) / ("mvqlk_desktop_headless_" + std::to_string(::getpid())));
        ASSERT_TRUE(headless->ready);
        // A display of its own for every test, on a number no other server holds (the one of the
        // test before may still be going away, other test runs may have theirs).
        static int next_display = 100 + (::getpid() % 80) * 10;
        for (int tries = 0; tries < 40 && xvfb <= 0; ++tries) {
            const int n = next_display++;
            const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (fs::exists(socket) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            display = ":" + std::to_string(n);
            xvfb = start({"Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {}, {}, dir / "xvfb.txt");
            ASSERT_GT(xvfb, 0);
            bool up = false, ended = false;
            for (int i = 0; i < 250 && !up && !ended; ++i) {
                ended = wait_for(xvfb, 0ms) >= 0;  // the number was taken after all
                up = !ended && fs::exists(socket);
                if (!up) std::this_thread::sleep_for(20ms);
            }
            if (!up) {
                if (!ended) {
                    ::kill(xvfb, SIGKILL);
                    wait_for(xvfb, 5000ms);
                }
                xvfb = -1;
            }
        }
        ASSERT_GT(xvfb, 0) << "Xvfb did not start: " << read_text(dir / "xvfb.txt");
        bool answers = false;
        for (int i = 0; i < 100 && !answers; ++i) {
            answers = wait_for(start({"xdotool", "getdisplaygeometry"}, x_env(), dir, dir / "geometry.txt"), 5000ms) == 0;
            if (!answers) std::this_thread::sleep_for(50ms);
        }
        ASSERT_TRUE(answers) << "Xvfb does not answer: " << read_text(dir / "xvfb.txt");
        if (GetParam()) {
            wm = start({"openbox", "--sm-disable"}, x_env(), dir, dir / "openbox.txt");
            ASSERT_GT(wm, 0);
            // The window manager answers for the desktops once it runs.
            bool running = false;
            for (int i = 0; i < 100 && !running; ++i) {
                const pid_t pid = start({"xdotool", "get_num_desktops"}, x_env(), dir, dir / "wm.txt");
                running = wait_for(pid, 5000ms) == 0;
                if (!running) std::this_thread::sleep_for(50ms);
            }
            ASSERT_TRUE(running) << read_text(dir / "openbox.txt");
        }
    }
    void TearDown() override {
        if (program > 0 && wait_for(program, 0ms) < 0) {
            ::kill(program, SIGKILL);
            wait_for(program, 5000ms);
        }
        for (pid_t* p : {&wm, &xvfb})
            if (*p > 0) {
                ::kill(*p, SIGTERM);
                wait_for(*p, 5000ms);
            }
        if (!dir.empty() && !HasFailure()) fs::remove_all(dir);
    }

    // The desktop's environment, in a UTF-8 locale as a desktop session has (xdotool reads the
    // text it types in the locale's encoding).
    std::vector<std::string> x_env() const {
        return {"DISPLAY=" + display, "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
                "LC_ALL=C.UTF-8"};
    }
    // Starts a program (by default mvqlk) and waits for its main window, found by its caption.
    void start_program(const std::string& path = MVQLK_PROGRAM, const std::string& caption = kMainCaption) {
        std::vector<std::string> env = x_env();
        env.push_back("MVQLK_HOME=" + (dir / "home").string());
        env.push_back("MVQLK_LOG=" + (dir / "log.txt").string());
        env.push_back("MVQLK_DISPLAY=sdl");
        env.push_back("DBUS_SESSION_BUS_ADDRESS=disabled:");  // no desktop session under Xvfb
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("ASAN_OPTIONS=", 0) == 0 || std::string(*e).rfind("UBSAN_OPTIONS=", 0) == 0) env.push_back(*e);
        program = start({path}, env, dir, dir / "stderr.txt");
        ASSERT_GT(program, 0);
        main = find(caption);
        ASSERT_FALSE(main.id.empty()) << read_text(dir / "stderr.txt");
        std::this_thread::sleep_for(500ms);  // the desktop gives it the keyboard
    }
    int end_program() {
        tool({"xdotool", "key", "alt+F4"});
        const int code = wait_for(program, 30000ms);
        program = -1;
        return code;
    }
    bool alive() const { return program > 0 && ::kill(program, 0) == 0 && wait_for(program, 0ms) < 0; }

    // Runs a desktop tool to its end; its output.
    std::string tool(const std::vector<std::string>& words) {
        const fs::path out = dir / "tool.txt";
        const pid_t pid = start(words, x_env(), dir, out);
        EXPECT_EQ(wait_for(pid, 20000ms), 0) << words[0] << " " << (words.size() > 1 ? words[1] : "") << ": " << read_text(out);
        return read_text(out);
    }
    // The ids of the visible desktop windows whose name matches (a regular expression).
    std::vector<std::string> visible(const std::string& name) {
        const pid_t pid = start({"xdotool", "search", "--onlyvisible", "--name", name}, x_env(), dir, dir / "search.txt");
        wait_for(pid, 5000ms);
        std::istringstream lines(read_text(dir / "search.txt"));
        std::vector<std::string> ids;
        for (std::string l; std::getline(lines, l);)
            if (!l.empty() && l.find_first_not_of("0123456789") == std::string::npos) ids.push_back(l);
        return ids;
    }
    // Waits until a window with the name shows; its place on the desktop (no id: it did not show).
    DesktopWindow find(const std::string& name) {
        for (int i = 0; i < 150; ++i) {
            const std::vector<std::string> ids = visible(name);
            if (!ids.empty()) return place_of(ids.back());
            std::this_thread::sleep_for(100ms);
        }
        return DesktopWindow{};
    }
    bool gone(const std::string& name) {
        for (int i = 0; i < 100; ++i) {
            if (visible(name).empty()) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    DesktopWindow place_of(const std::string& id) {
        DesktopWindow w{id};
        std::istringstream lines(tool({"xdotool", "getwindowgeometry", "--shell", id}));
        std::map<std::string, int> v;
        for (std::string l; std::getline(lines, l);)
            if (const auto eq = l.find('='); eq != std::string::npos) v[l.substr(0, eq)] = std::atoi(l.c_str() + eq + 1);
        w.rect = RECT{v["X"], v["Y"], v["X"] + v["WIDTH"], v["Y"] + v["HEIGHT"]};
        return w;
    }
    // Sizes a window by the desktop and waits until it has the size; its place then.
    DesktopWindow size_window(const DesktopWindow& w, SIZE size) {
        tool({"xdotool", "windowsize", w.id, std::to_string(size.cx), std::to_string(size.cy)});
        DesktopWindow now;
        for (int i = 0; i < 50; ++i) {
            now = place_of(w.id);
            if (now.rect.right - now.rect.left == size.cx && now.rect.bottom - now.rect.top == size.cy) break;
            std::this_thread::sleep_for(100ms);
        }
        return now;
    }
    void click(POINT p) {
        tool({"xdotool", "mousemove", std::to_string(p.x), std::to_string(p.y), "click", "1"});
        std::this_thread::sleep_for(100ms);
    }
    // Presses the button at one point, moves to another in steps and lets go there.
    void drag(POINT from, POINT to) {
        std::vector<std::string> words{"xdotool", "mousemove", std::to_string(from.x), std::to_string(from.y), "mousedown", "1"};
        for (int step = 1; step <= 4; ++step)
            words.insert(words.end(), {"sleep", "0.05", "mousemove", std::to_string(from.x + (to.x - from.x) * step / 4),
                                       std::to_string(from.y + (to.y - from.y) * step / 4)});
        words.insert(words.end(), {"sleep", "0.05", "mouseup", "1"});
        tool(words);
        std::this_thread::sleep_for(100ms);
    }
    void keys(const std::vector<std::string>& names) {
        std::vector<std::string> words{"xdotool", "key", "--delay", "40"};
        words.insert(words.end(), names.begin(), names.end());
        tool(words);
    }
    // Opens the Development menu by its keys and picks from it.
    void development(const std::vector<std::string>& picks) {
        const std::size_t before = visible("").size();
        keys({"alt+d"});
        // The picks go to the menu once it shows (a loaded machine may take a while).
        for (int i = 0; i < 100 && visible("").size() <= before; ++i) std::this_thread::sleep_for(50ms);
        keys(picks);
    }
    // Dialog 10000 opened from the Development menu by its keys (no id: it did not show).
    DesktopWindow open_progress() {
        development({"g"});
        const DesktopWindow dialog = find(kDialogCaption);
        EXPECT_FALSE(dialog.id.empty()) << read_text(dir / "log.txt");
        return dialog;
    }
    void type(const std::string& text) { tool({"xdotool", "type", "--delay", "20", text}); }
    Picture shot(const std::string& name) {
        std::this_thread::sleep_for(100ms);
        const fs::path path = dir / (name + ".ppm");
        tool({"import", "-window", "root", "-depth", "8", path.string()});
        Picture p = read_ppm(path);
        EXPECT_FALSE(p.rgb.empty()) << "the screenshot " << path << " could not be read";
        return p;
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
    // The screen rectangle of a control of a dialog template in the dialog shown on the desktop.
    RECT control(const DesktopWindow& dialog, int dialog_id, int control_id) {
        for (const auto& c : headless->layout(dialog_id))
            if (c.item.id == control_id) return moved(c.rect, dialog.origin());
        ADD_FAILURE() << "dialog " << dialog_id << " has no control " << control_id;
        return RECT{};
    }

    // The middle of the close box of a window made from a dialog template with WS_SYSMENU: the
    // square at the right end of its caption, 2 pixels in from the frame.
    POINT close_box(const DesktopWindow& w, int dialog_id) {
        const POINT client = headless->client_offset(dialog_id);
        const int frame = client.x, caption = client.y - client.x;
        return POINT{w.rect.right - frame - 2 - (caption - 2) / 2, w.rect.top + frame + caption / 2};
    }

    fs::path dir;
    std::string display;
    Headless* headless = nullptr;
    pid_t xvfb = -1, wm = -1, program = -1;
    DesktopWindow main;
};

INSTANTIATE_TEST_SUITE_P(WindowManager, Desktop, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Openbox" : "None"; });

TEST_P(Desktop, ProgressFromTheMenuWithRealInput) {
    headless->draw_main(dir / "main.png");
    headless->draw_progress_dialog(dir / "dialog.png", kModel, "mdel.df");
    start_program();
    EXPECT_EQ(differing_pixels(main.rect, dir / "main.png", "main"), 0) << "the main window on the desktop is its headless surface";

    const DesktopWindow dialog = open_progress();
    ASSERT_FALSE(dialog.id.empty());
    type(kModel);
    keys({"Tab", "Tab"});
    type("mdel.df");
    std::this_thread::sleep_for(300ms);
    // The caret blinks: its column may differ.
    EXPECT_LE(differing_pixels(dialog.rect, dir / "dialog.png", "dialog"), 16) << "dialog 10000 on the desktop is its headless surface";
    // A click just right of the "m" of the output's name puts the caret after it (the nearest
    // place between two characters): the "o" typed lands there, not at either end.
    const POINT m_end = headless->text_end(PRG_DIALOG, PRG_FIELD_DF, "m");
    click(POINT{dialog.rect.left + m_end.x + 1, dialog.rect.top + m_end.y});
    type("o");

    click(middle(control(dialog, PRG_DIALOG, IDOK)));
    ASSERT_FALSE(find("Quorlink - Message").id.empty()) << read_text(dir / "log.txt");
    keys({"Return"});
    ASSERT_TRUE(gone(kDialogCaption));
    EXPECT_EQ(end_program(), 0) << read_text(dir / "stderr.txt");

    const std::string log = read_text(dir / "log.txt");
    EXPECT_NE(log.find(kCompleted + "\n"), std::string::npos) << log;
    EXPECT_EQ(names_with_extension(dir, ".df"), std::vector<std::string>{"model.df"});
    EXPECT_EQ(read_text(dir / "model.df"), read_text(kGolden + "default/orders.df"));
}

// Every generator dialog of the Development menu, opened by its keys, taken by the mouse alone.
TEST_P(Desktop, GeneratorDialogsTakeClicks) {
    struct Dialog {
        std::vector<std::string> keys;  // after Alt+D; the menu opens with its first item selected
        int id;
        const char* caption;
    };
    const Dialog dialogs[] = {
        {{"a", "a", "Return"}, 11000, "PDL Command File Generation"},  // Axiant, after NS-Access
        {{"a", "Return"}, 15000, "Generate the NS-Access import file"},
        {{"d"}, 16000, "Generate Segment definitions for NS-DK"},
        {{"w", "e"}, 13000, "PowerBuilder Extended Attributes Generation"},
        {{"w", "i"}, 13100, "Import PowerBuilder constants"},
        {{"g"}, 10000, kDialogCaption},
        {{"t", "e"}, 14000, "Generate Attributes for TeamWindows"},
        {{"t", "i"}, 14100, "Import from TeamWindows"},
        {{"u"}, 17000, "Generate CIF file for Uniface"},
    };
    start_program();
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.caption);
        development(d.keys);
        const DesktopWindow dialog = find(d.caption);
        ASSERT_FALSE(dialog.id.empty()) << read_text(dir / "log.txt");
        std::vector<RECT> boxes, browse, edits;
        for (const auto& c : headless->layout(d.id)) {
            const RECT r = moved(c.rect, dialog.origin());
            const std::string cls = c.item.class_name ? c.item.class_name : "";
            const DWORD kind = c.item.style & BS_TYPEMASK;
            if (cls == "Button" && (kind == BS_AUTOCHECKBOX || kind == BS_AUTORADIOBUTTON))
                boxes.push_back(RECT{r.left, r.top, r.left + 12, r.bottom});  // the box, left of the text
            else if (cls == "Button" && c.item.text && std::string(c.item.text) == "?")
                browse.push_back(r);
            else if (cls == "Edit")
                edits.push_back(r);
        }
        const Picture before = shot("before");
        for (const RECT& b : boxes) click(middle(b));
        const Picture after = shot("after");
        for (const RECT& b : boxes) EXPECT_FALSE(same_area(before, after, b)) << "a click toggles the check box at " << b.left << "," << b.top;

        for (const RECT& b : browse) {
            click(middle(b));
            EXPECT_FALSE(find(kChooserCaption).id.empty()) << "the browse button at " << b.left << "," << b.top << " opens its chooser";
            keys({"Escape"});
            ASSERT_TRUE(gone(kChooserCaption));
        }
        // A click in the last edit field puts the typing there.
        if (!edits.empty()) {
            click(middle(edits.back()));
            const Picture clicked = shot("clicked");
            type("QQQQQQ");
            const Picture typed = shot("typed");
            EXPECT_GE(dark_pixels(typed, edits.back()), dark_pixels(clicked, edits.back()) + 40) << "the typing lands in the field clicked";
        }
        // Every other dialog is closed by its caption's close box, the rest by Cancel.
        if ((&d - dialogs) % 2)
            click(close_box(dialog, d.id));
        else
            click(middle(control(dialog, d.id, IDCANCEL)));
        ASSERT_TRUE(gone(d.caption));
    }
    EXPECT_EQ(end_program(), 0) << read_text(dir / "stderr.txt");
}

// While dialog 10000 runs, the main window takes nothing; the dialog's own work is done by clicks.
TEST_P(Desktop, ModalDialogKeepsTheInputAndRunsByClicks) {
    start_program();
    const DesktopWindow dialog = open_progress();
    ASSERT_FALSE(dialog.id.empty());
    const auto at = [&](int id) { return middle(control(dialog, PRG_DIALOG, id)); };

    // OK without file names: one error box, and the Enter that closes it is not taken again by
    // the dialog's OK (which would bring the box straight back).
    click(at(IDOK));
    ASSERT_FALSE(find("Quorlink - Error").id.empty()) << read_text(dir / "log.txt");
    keys({"Return"});
    ASSERT_TRUE(gone("Quorlink - Error"));
    std::this_thread::sleep_for(700ms);
    EXPECT_TRUE(visible("Quorlink - Error").empty()) << read_text(dir / "log.txt");

    // A click on the owner and its menu keys: no menu, no second dialog, the dialog stays above.
    const std::size_t windows = visible("").size();
    const RECT caption{dialog.rect.left + 4, dialog.rect.top + 4, dialog.rect.right - 4, dialog.rect.top + 14};
    const Picture before = shot("before");
    click(POINT{main.rect.right - 40, main.rect.bottom - 60});
    keys({"alt+d", "g"});
    const Picture after = shot("after");
    EXPECT_EQ(visible("").size(), windows) << "nothing opened from the owner";
    EXPECT_EQ(visible(kDialogCaption).size(), 1u);
    EXPECT_TRUE(same_area(before, after, caption)) << "the dialog stays above its owner, and active";

    // The options and OK by clicks: Progress version 7's files. The "g" of the menu keys went into
    // the field that has the focus, as typing does.
    click(at(PRG_FIELD_MODEL));
    keys({"End", "BackSpace"});
    type(kModel);
    click(at(PRG_FIELD_DF));
    keys({"End", "BackSpace"});
    type("orders.df");
    click(at(10006));  // Progress Version 7
    click(at(IDOK));
    ASSERT_FALSE(find("Quorlink - Message").id.empty()) << read_text(dir / "log.txt");
    // The Messages window is not disabled by the box: its Print works by a click.
    const DesktopWindow messages = find("^ ?Messages ?$");
    ASSERT_FALSE(messages.id.empty());
    // The box, as wide as its caption, lies over the window's tool strip: a click on the text
    // below it brings the Messages window above the box first, as a user does.
    const DesktopWindow box = find("Quorlink - Message");
    const RECT text = control(messages, kMessagesDialog, kMessagesText);
    const POINT below{(text.left + text.right) / 2, text.bottom - 8};
    ASSERT_FALSE(PtInRect(&box.rect, below)) << "the box covers the Messages window's text";
    click(below);
    click(middle(control(messages, kMessagesDialog, kMessagesPrint)));
    bool printed = false;
    for (int i = 0; i < 100 && !printed; ++i) {
        printed = fs::exists(dir / "home" / "spool" / "job-1.pdf");
        if (!printed) std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(printed) << read_text(dir / "log.txt");
    // The Messages window is above the box and hides it: its OK puts it away, and Enter answers
    // the box.
    click(middle(control(messages, kMessagesDialog, kMessagesOk)));
    ASSERT_TRUE(gone("^ ?Messages ?$"));
    keys({"Return"});
    ASSERT_TRUE(gone("Quorlink - Message")) << read_text(dir / "log.txt");
    ASSERT_TRUE(gone(kDialogCaption));
    EXPECT_EQ(end_program(), 0) << read_text(dir / "stderr.txt");

    const std::string log = read_text(dir / "log.txt");
    EXPECT_NE(log.find(kCompleted + "\n"), std::string::npos) << log;
    for (const auto& entry : fs::directory_iterator(kGolden + "v7")) {
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(read_text(dir / entry.path().filename()), read_text(entry.path()));
    }
}

// The model chosen in the file chooser by clicks on its list's scroll bar and rows; a model and an
// output with accented names (UTF-8 on disk) through the chooser and the run.
TEST_P(Desktop, ChooserScrollsAndNamesKeepTheirAccents) {
    // Enough models for the chooser's list to scroll: a01.pdm to a30.pdm, and last in the sorted
    // list the model of the test under an accented name.
    constexpr int kModels = 30;
    for (int i = 1; i <= kModels; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "a%02d.pdm", i);
        std::ofstream(dir / name).put('\n');
    }
    fs::copy_file(kModel, dir / "caf\xC3\xA9.pdm");
    const Headless::Chooser places = headless->chooser();
    ASSERT_GT(places.row, 0);
    const int rows = (places.files.bottom - places.files.top) / places.row;
    ASSERT_LT(rows, kModels) << "the list scrolls";
    // The scroll bar: inside the list's border at its right, as tall as the client area, its
    // arrows square at its ends.
    const int border = places.files.left - places.list.left, width = GetSystemMetrics(SM_CXVSCROLL);
    const RECT bar{places.list.right - border - width, places.files.top, places.list.right - border, places.files.bottom};
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);

    start_program();
    const DesktopWindow dialog = open_progress();
    ASSERT_FALSE(dialog.id.empty());
    const auto at = [&](int id) { return middle(control(dialog, PRG_DIALOG, id)); };

    // Three clicks on the down arrow and one on the up arrow leave a03.pdm on the top row; a click
    // there chooses it.
    click(at(PRG_BROWSE_MODEL));
    DesktopWindow chooser = find(kChooserCaption);
    ASSERT_FALSE(chooser.id.empty()) << read_text(dir / "log.txt");
    const RECT files = moved(places.files, chooser.origin()), scroll = moved(bar, chooser.origin());
    const int bar_x = (scroll.left + scroll.right) / 2;
    for (int i = 0; i < 3; ++i) click(POINT{bar_x, scroll.bottom - arrow / 2});
    click(POINT{bar_x, scroll.top + arrow / 2});
    click(POINT{(files.left + scroll.left) / 2, files.top + places.row / 2});
    click(middle(moved(places.ok, chooser.origin())));
    ASSERT_TRUE(gone(kChooserCaption));
    EXPECT_NE(read_text(dir / "log.txt").find("| " + (dir / "a03.pdm").string() + "\n"), std::string::npos) << read_text(dir / "log.txt");

    // The thumb, at the top of the track in a new chooser, dragged to the track's end shows the
    // last rows: the model with the accented name is on the last one.
    click(at(PRG_BROWSE_MODEL));
    chooser = find(kChooserCaption);
    ASSERT_FALSE(chooser.id.empty()) << read_text(dir / "log.txt");
    drag(POINT{bar_x, scroll.top + arrow + 4}, POINT{bar_x, scroll.bottom - arrow});
    click(POINT{(files.left + scroll.left) / 2, files.top + (rows - 1) * places.row + places.row / 2});
    click(middle(moved(places.ok, chooser.origin())));
    ASSERT_TRUE(gone(kChooserCaption));

    // The output's name typed with its accent; OK by a click runs.
    click(at(PRG_FIELD_DF));
    type("mod");
    // xdotool types a letter missing from the keyboard map by mapping it on a spare key for the
    // key's press and release only: slowly, so that the program reads the key before the map goes
    // back.
    tool({"xdotool", "type", "--delay", "600", "\xC3\xA8"});
    type("le.df");
    click(at(IDOK));
    ASSERT_FALSE(find("Quorlink - Message").id.empty()) << read_text(dir / "log.txt");
    keys({"Return"});
    ASSERT_TRUE(gone(kDialogCaption));
    EXPECT_EQ(end_program(), 0) << read_text(dir / "stderr.txt");

    // The name on disk is UTF-8, and the run read the chosen model.
    EXPECT_EQ(names_with_extension(dir, ".df"), std::vector<std::string>{"mod\xC3\xA8le.df"});
    EXPECT_EQ(read_text(dir / "mod\xC3\xA8le.df"), read_text(kGolden + "default/orders.df"));
}

// Menus opened and closed by keys (with a submenu) and by clicks on their title, 300 times.
TEST_P(Desktop, MenusOpenAndCloseManyTimes) {
    if (GetParam()) GTEST_SKIP() << "the destroyed menus matter where no window manager takes their windows";
    start_program();
    const std::size_t windows = visible("").size();
    RECT title{};
    ASSERT_TRUE(GetMenuItemRect(app_main_window(), GetMenu(app_main_window()), 1, &title));  // Development
    RECT headless_main;
    GetWindowRect(app_main_window(), &headless_main);
    const POINT development = middle(moved(title, POINT{main.rect.left - headless_main.left, main.rect.top - headless_main.top}));
    // Each round: Development and its PowerBuilder submenu by keys, Development by two clicks on
    // its title, Help and then File by keys; ten rounds to an xdotool run.
    const std::vector<std::string> round{"key",   "--delay", "5",      "alt+d", "w",     "Escape",
                                         "Escape", "Escape", "mousemove", std::to_string(development.x),
                                         std::to_string(development.y), "click", "1", "sleep", "0.03", "click", "1",
                                         "key",   "--delay", "5",      "alt+h", "Right", "Escape", "Escape", "sleep", "0.02"};
    for (int run = 0; run < 10; ++run) {
        std::vector<std::string> words{"xdotool"};
        for (int i = 0; i < 10; ++i) words.insert(words.end(), round.begin(), round.end());
        tool(words);
    }
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(alive()) << read_text(dir / "stderr.txt");
    EXPECT_EQ(visible("").size(), windows) << "no menu is left open";
    EXPECT_EQ(end_program(), 0) << read_text(dir / "stderr.txt");
    EXPECT_EQ(read_text(dir / "stderr.txt").find("X Error"), std::string::npos) << read_text(dir / "stderr.txt");
}

// The window manager sizes the main window; its frame, menu bar and status bar follow.
TEST_P(Desktop, MainWindowTakesTheSizeTheWindowManagerGives) {
    if (!GetParam()) GTEST_SKIP() << "sizing by a window manager";
    start_program();
    const SIZE size{main.rect.right - main.rect.left + 120, main.rect.bottom - main.rect.top + 80};
    const DesktopWindow now = size_window(main, size);
    ASSERT_EQ(now.rect.right - now.rect.left, size.cx) << "the main window is sizable";
    ASSERT_EQ(now.rect.bottom - now.rect.top, size.cy);
    const SIZE old = headless->main_size();
    headless->size_main(size);
    headless->draw_main(dir / "sized.png");
    headless->size_main(old);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(differing_pixels(now.rect, dir / "sized.png", "sized"), 0) << "the layout follows the size";
    EXPECT_EQ(end_program(), 0) << read_text(dir / "stderr.txt");
}

#ifdef MVQLK_DESK_PROGRAM
// The pixels of a screenshot that stand in a scroll bar's track: a fine check of the scroll bar
// colour and white, each white pixel with the scroll bar colour on its four sides.
long track_pixels(const Picture& p) {
    auto rgb = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 3;
        return RGB(p.rgb[i], p.rgb[i + 1], p.rgb[i + 2]);
    };
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), ground = GetSysColor(COLOR_SCROLLBAR);
    long n = 0;
    for (int y = 1; y + 1 < p.height; ++y)
        for (int x = 1; x + 1 < p.width; ++x)
            n += rgb(x, y) == light && rgb(x - 1, y) == ground && rgb(x + 1, y) == ground && rgb(x, y - 1) == ground &&
                 rgb(x, y + 1) == ground;
    return n;
}

TEST_P(Desktop, TheMdiClientShowsABarOnlyWhileADocumentLiesOutside) {
    if (!GetParam()) GTEST_SKIP() << "sizing by a window manager";
    start_program(MVQLK_DESK_PROGRAM, "^MV/QLK$");
    // A new document from the File menu fills the client area: it fits, no bar shows.
    keys({"alt+f", "n"});
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(track_pixels(shot("fits")), 0) << "no bar while the document fits";
    // The frame made smaller leaves the document partly outside the client area: both bars.
    const SIZE size{(main.rect.right - main.rect.left) * 3 / 4, (main.rect.bottom - main.rect.top) * 3 / 4};
    const DesktopWindow now = size_window(main, size);
    ASSERT_EQ(now.rect.right - now.rect.left, size.cx) << "the frame is sizable";
    // The program draws its new layout a moment after the desktop sized its window.
    long track = 0;
    for (int i = 0; i < 30 && track == 0; ++i) track = track_pixels(shot("out"));
    EXPECT_GT(track, 2 * 1000) << "the bars show";
    // Sized back, the document fits again and the bars go.
    size_window(main, SIZE{main.rect.right - main.rect.left, main.rect.bottom - main.rect.top});
    for (int i = 0; i < 30 && track != 0; ++i) track = track_pixels(shot("back"));
    EXPECT_EQ(track, 0) << "back inside, the bars go";
    // Closing would ask about the draft: the program is ended with the test.
}

// The top rows of the runs of a colour down a column of a picture, from a row on, that are at
// least as tall as a caption bar's text (so that a tool bar's pictures do not count).
std::vector<int> runs_down(const Picture& p, int x, int from, COLORREF colour) {
    constexpr int kShortest = 12;
    auto rgb = [&](int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 3;
        return RGB(p.rgb[i], p.rgb[i + 1], p.rgb[i + 2]);
    };
    std::vector<int> tops;
    if (x < 0 || x >= p.width) return tops;
    for (int y = std::max(from, 0); y < p.height;) {
        int end = y;
        while (end < p.height && rgb(end) == colour) ++end;
        if (end - y >= kShortest) tops.push_back(y);
        y = std::max(end, y + 1);
    }
    return tops;
}

// A document dragged by its caption follows the mouse inside the MDI client, with or without a
// window manager (the layer moves it, not the desktop), and the client's bars show once it lies
// partly outside.
TEST_P(Desktop, ADocumentFollowsADragOfItsCaption) {
    start_program(MVQLK_DESK_PROGRAM, "^MV/QLK$");
    keys({"alt+f", "n"});
    std::this_thread::sleep_for(500ms);
    // The document's caption: the first run of the active caption's colour below the frame's
    // caption and menu bar, down a column left of its title.
    const COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
    const int x = main.rect.left + 60, below_menu = main.rect.top + 30;
    const Picture fits = shot("before");
    const std::vector<int> before = runs_down(fits, x, below_menu, caption);
    ASSERT_FALSE(before.empty()) << "the document's caption shows";
    EXPECT_EQ(track_pixels(fits), 0) << "no bar while the document fits";
    const POINT grip{x, before.front() + 5};
    drag(grip, POINT{grip.x + 80, grip.y + 50});
    std::vector<int> after;
    for (int i = 0; i < 30 && (after.empty() || after.front() != before.front() + 50); ++i)
        after = runs_down(shot("after"), x + 80, below_menu, caption);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front(), before.front() + 50) << "the caption moved with the mouse";
    const Picture moved = shot("moved");
    EXPECT_TRUE(runs_down(moved, x, below_menu, caption).empty() ||
                runs_down(moved, x, below_menu, caption).front() != before.front())
        << "the caption left its old place";
    EXPECT_GT(track_pixels(moved), 0) << "the bars show for a document partly outside";
    // Closing would ask about the draft: the program is ended with the test.
}

// A drag in an edit field selects its text: pressed after a typed prefix and let go left of the
// field (the field keeps the mouse while the button is held), the prefix is selected, and a
// Backspace takes it away.
TEST_P(Desktop, ADragSelectsTheTextOfAnEditField) {
    start_program();
    const DesktopWindow dialog = open_progress();
    ASSERT_FALSE(dialog.id.empty());
    type(kModel);
    keys({"Tab", "Tab"});
    type("wxyzmodel.df");
    const POINT prefix_end = headless->text_end(PRG_DIALOG, PRG_FIELD_DF, "wxyz");
    const POINT from{dialog.rect.left + prefix_end.x + 1, dialog.rect.top + prefix_end.y};
    drag(from, POINT{from.x - 80, from.y});
    keys({"BackSpace"});

    click(middle(control(dialog, PRG_DIALOG, IDOK)));
    ASSERT_FALSE(find("Quorlink - Message").id.empty()) << read_text(dir / "log.txt");
    keys({"Return"});
    ASSERT_TRUE(gone(kDialogCaption));
    EXPECT_EQ(end_program(), 0) << read_text(dir / "stderr.txt");
    EXPECT_EQ(names_with_extension(dir, ".df"), std::vector<std::string>{"model.df"}) << "the prefix was selected and taken away";
}
#endif

}  // namespace
