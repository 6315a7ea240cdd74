// The file chooser behind a generator dialog's "?" button.
#include "app/gen/genbrowse.h"

#include <algorithm>

#include "framework/base/fsys.h"
#include "framework/base/mem.h"
#include "framework/base/path.h"
#include "framework/base/tmpl.h"
#include "framework/window/ctl.h"

// Offers the field's text as the starting path, read up to the smaller of max and the buffer size,
// and changes the field only when the filter string loads and a file is chosen.
void gen_browse_file(HWND dialog, int field, UINT title, UINT filter_id, int max) {
    const MemPtr<> filter(res_load_string(filter_id));
    char path[PATH_BUF_SIZE] = {};
    ctl_get_text(dialog, field, path, std::min(max, static_cast<int>(PATH_BUF_SIZE)));
    if (filter && filedlg_open(dialog, title, filter.get(), path)) ctl_set_text(dialog, field, path);
}
