// The help file of the program at a context.
#include "app/gen/kit/help.h"

#include <cstdint>

#include "framework/base/mem.h"
#include "framework/base/settings.h"
#include "framework/base/tmpl.h"
#include "platform/user/user.h"

namespace {

constexpr UINT kStringHelpFile = 5200;   // "MORVANTA.HLP"
constexpr int kHelpFileMax = 120;        // characters of the HelpFile setting read

}  // namespace

int shell_show_help(HWND owner, int context) {
    const MemPtr<> def(res_load_string(kStringHelpFile));
    char file[kHelpFileMax + 1] = {};
    settings_get_string("HelpFile", file, sizeof file, def.get());
    WinHelpA(owner, file, HELP_CONTEXT, static_cast<std::uintptr_t>(context));
    return 1;
}
