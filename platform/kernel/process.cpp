// Processes: posix_spawn with an argument vector, child reaping, and the owners of windows.
#include "platform/kernel/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/kernel/filename.h"

extern char** environ;

namespace {

// Children started here: still running (no status yet) or ended with their status.
struct Child {
    bool ended = false;
    int status = 0;
};

std::map<pid_t, Child>& children() {
    static std::map<pid_t, Child> c;
    return c;
}

std::unordered_map<HWND, DWORD>& window_owners() {
    static std::unordered_map<HWND, DWORD> m;
    return m;
}

// Collects the status of the child when it has ended; true once it has.
bool poll_child(pid_t pid, Child& child) {
    if (child.ended) return true;
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) {
        child.ended = true;
        child.status = status;
    } else if (r < 0 && errno == ECHILD) {
        // Reaped elsewhere: it has ended, its status is unknown.
        child.ended = true;
        child.status = 0;
    }
    return child.ended;
}

}  // namespace

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

namespace {
PlatformSpawnHook g_spawn_hook = nullptr;

PlatformStartSeam& start_seam() {
    static PlatformStartSeam seam;
    return seam;
}
}  // namespace

void platform_set_spawn_hook(PlatformSpawnHook hook) { g_spawn_hook = hook; }

void platform_set_start_seam(PlatformStartSeam seam) { start_seam() = std::move(seam); }

int platform_spawn(const char* program, const char* const* args, DWORD* process) {
    if (process) *process = 0;
    if (!program || !*program) return EINVAL;
    platform_reap_processes();
    // The program and its arguments are texts in ANSI; the started program reads UTF-8 (file
    // names and every other word alike).
    std::vector<char*> argv;
    std::string name;
    if (!filename_to_system(program, name)) return EINVAL;
    argv.push_back(name.data());
    std::vector<std::string> copies;
    if (args)
        for (const char* const* a = args; *a; ++a) copies.push_back(cp1252_to_utf8(*a));
    for (auto& c : copies) argv.push_back(c.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, name.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) return rc;
    children()[pid] = Child{};
    if (process) *process = static_cast<DWORD>(pid);
    if (g_spawn_hook) g_spawn_hook(static_cast<DWORD>(pid));
    if (start_seam()) {
        std::vector<std::string> words{name};
        words.insert(words.end(), copies.begin(), copies.end());
        // A copy: the seam may remove itself.
        const PlatformStartSeam seam = start_seam();
        seam(static_cast<DWORD>(pid), words);
    }
    return 0;
}

BOOL platform_process_running(DWORD process) {
    if (process == 0) return FALSE;
    const pid_t pid = static_cast<pid_t>(process);
    auto& c = children();
    if (auto it = c.find(pid); it != c.end()) return poll_child(pid, it->second) ? FALSE : TRUE;
    if (kill(pid, 0) == 0) return TRUE;
    return errno == EPERM ? TRUE : FALSE;
}

BOOL platform_process_exit_code(DWORD process, DWORD* code) {
    auto& c = children();
    const auto it = c.find(static_cast<pid_t>(process));
    if (it == c.end() || !poll_child(it->first, it->second)) return FALSE;
    if (code) {
        const int s = it->second.status;
        *code = WIFEXITED(s) ? static_cast<DWORD>(WEXITSTATUS(s))
                             : WIFSIGNALED(s) ? static_cast<DWORD>(128 + WTERMSIG(s)) : 0;
    }
    return TRUE;
}

void platform_reap_processes() {
    for (auto& [pid, child] : children()) poll_child(pid, child);
}

DWORD platform_window_process(HWND window) {
    if (!window) return 0;
    const auto& m = window_owners();
    const auto it = m.find(window);
    return it != m.end() ? it->second : GetCurrentProcessId();
}

void platform_set_window_process(HWND window, DWORD process) {
    if (!window) return;
    if (process == 0)
        window_owners().erase(window);
    else
        window_owners()[window] = process;
}

void platform_forget_window_processes() { window_owners().clear(); }
