// Help requests: each call is one line of the session log. Nothing is opened outside unless a help
// viewer is configured: MVQLK_HELP_VIEWER names a program, started (never through a shell) with
// the help file and, for a topic, its context number or keyword as arguments.
//
// Without a viewer the help engine still answers as its own: a help file that cannot be found is
// reported in one box naming it, over the caller's window, for every request but HELP_QUIT. A
// name without a directory is looked for as the help engine does, in the current directory, then
// the Windows directory, then the program's own directory.
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/kernel/filename.h"
#include "platform/kernel/process.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/system.h"
#include "platform/script/script.h"
#include "platform/user/user.h"

namespace {

constexpr char kHelpCaption[] = "Windows Help";

bool is_file(const std::string& name) {
    struct stat st;
    return platform_file_stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool help_file_found(const char* file) {
    const std::string name = file;
    if (name.find('/') != std::string::npos) return is_file(name);
    if (is_file(name) || is_file(platform_windows_directory() + "/" + name)) return true;
    char program[MAX_PATH];
    const DWORD n = GetModuleFileNameA(0, program, sizeof program);
    if (n == 0 || n >= sizeof program) return false;
    std::string dir = program;
    dir.erase(dir.find_last_of('/') + 1);
    return !dir.empty() && is_file(dir + name);
}

const char* command_name(UINT command) {
    switch (command) {
    case HELP_CONTEXT: return "context";
    case HELP_QUIT: return "quit";
    case HELP_CONTENTS: return "contents";
    case HELP_HELPONHELP: return "helponhelp";
    case HELP_SETCONTENTS: return "setcontents";
    case HELP_CONTEXTPOPUP: return "contextpopup";
    case HELP_FORCEFILE: return "forcefile";
    case HELP_FINDER: return "finder";
    case HELP_KEY: return "key";
    case HELP_COMMAND: return "command";
    case HELP_PARTIALKEY: return "partialkey";
    case HELP_MULTIKEY: return "multikey";
    case HELP_SETWINPOSITION: return "setwinposition";
    default: return nullptr;
    }
}

}  // namespace

BOOL WinHelpA(HWND window, LPCSTR file, UINT command, std::uintptr_t data) {
    const char* name = command_name(command);
    std::string line = "help ";
    line += file ? file : "";
    line += " | ";
    line += name ? name : std::to_string(command);
    line += " | ";
    if ((command == HELP_KEY || command == HELP_PARTIALKEY || command == HELP_COMMAND) && data)
        line += reinterpret_cast<const char*>(data);
    else
        line += std::to_string(data);
    script_log(line);
    if (command == HELP_QUIT || !file || !*file) return TRUE;
    const std::string viewer = platform_environment_path("MVQLK_HELP_VIEWER");
    if (viewer.empty()) {
        if (!help_file_found(file)) {
            const std::string text = std::string("Cannot find the ") + file + " file.";
            MessageBoxA(window, text.c_str(), kHelpCaption, MB_OK | MB_ICONEXCLAMATION);
        }
    } else {
        std::string topic;
        if ((command == HELP_KEY || command == HELP_PARTIALKEY || command == HELP_COMMAND) && data)
            topic = reinterpret_cast<const char*>(data);
        else if (command == HELP_CONTEXT || command == HELP_CONTEXTPOPUP || command == HELP_SETCONTENTS)
            topic = std::to_string(data);
        const char* args[] = {file, topic.empty() ? nullptr : topic.c_str(), nullptr};
        DWORD process = 0;
        if (const int error = platform_spawn(viewer.c_str(), args, &process))
            script_log("help viewer " + viewer + " cannot be started (error " + std::to_string(error) + ")");
    }
    return TRUE;
}
