// Help requests: each call is one line of the session log. Nothing is opened outside unless a help
// viewer is configured: MVQLK_HELP_VIEWER names a program, started (never through a shell) with
// the help file and, for a topic, its context number or keyword as arguments.
#include <cstdlib>
#include <string>

#include "platform/kernel/process.h"
#include "platform/script/script.h"
#include "platform/user/user.h"

namespace {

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

BOOL WinHelpA(HWND, LPCSTR file, UINT command, std::uintptr_t data) {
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
    const char* viewer = std::getenv("MVQLK_HELP_VIEWER");
    if (viewer && *viewer && command != HELP_QUIT && file && *file) {
        std::string topic;
        if ((command == HELP_KEY || command == HELP_PARTIALKEY || command == HELP_COMMAND) && data)
            topic = reinterpret_cast<const char*>(data);
        else if (command == HELP_CONTEXT || command == HELP_CONTEXTPOPUP || command == HELP_SETCONTENTS)
            topic = std::to_string(data);
        const char* args[] = {file, topic.empty() ? nullptr : topic.c_str(), nullptr};
        DWORD process = 0;
        if (const int error = platform_spawn(viewer, args, &process))
            script_log("help viewer " + std::string(viewer) + " cannot be started (error " + std::to_string(error) + ")");
    }
    return TRUE;
}
