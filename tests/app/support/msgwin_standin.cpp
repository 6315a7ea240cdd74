// A stand-in of the Messages window for the generator tests: the lines it would show, kept in
// memory. The real window lives in the window framework.
#include "app/support/msgwin_standin.h"

#include "app/gen/msgwin_calls.h"
#include "framework/base/mem.h"
#include "framework/base/tmpl.h"

namespace {

std::vector<std::string>& lines() {
    static std::vector<std::string> all;
    return all;
}

}  // namespace

void msgwin_clear() { lines().clear(); }

int msgwin_show_string(HWND /*owner*/, UINT string_id) {
    char* text = res_load_expanded(string_id);
    if (text == nullptr) return 0;
    lines().emplace_back(text);
    mem_free(text);
    return 1;
}

int msgwin_show_text(HWND /*owner*/, const char* text) {
    if (text == nullptr) return 0;
    lines().emplace_back(text);
    return 1;
}

const std::vector<std::string>& msgwin_standin_lines() { return lines(); }
