// The Messages window's entry points as the generators call them, until the window itself joins
// the framework: each line it would show goes to the session log as "messages | <line>".
#include <string>

#include "framework/window/msgwin.h"
#include "framework/base/mem.h"
#include "framework/base/tmpl.h"
#include "platform/script/script.h"

void msgwin_clear() {}

int msgwin_show_text(HWND, const char* text) {
    if (!text) return 0;
    script_log(std::string("messages | ") + text);
    return 1;
}

int msgwin_show_string(HWND owner, UINT string_id) {
    const MemPtr<> text(res_load_expanded(string_id));
    return text ? msgwin_show_text(owner, text.get()) : 0;
}
