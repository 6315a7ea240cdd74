// Help requests: headless, each call is one line of the session log.
#include <string>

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
    return TRUE;
}
