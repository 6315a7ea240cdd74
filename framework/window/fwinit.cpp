// The framework's start-up and teardown pair.
#include "framework/window/fwinit.h"

#include "framework/base/smallheap.h"
#include "framework/draw/bitmap.h"
#include "framework/draw/font.h"
#include "framework/draw/gdicache.h"
#include "framework/window/btnface.h"
#include "framework/window/dlg.h"
#include "framework/window/framectl.h"
#include "framework/window/hooks.h"
#include "framework/window/mru.h"
#include "framework/window/statusbar.h"
#include "framework/window/toolbar.h"
#include "framework/window/wclass.h"
#include "framework/window/wmfbtn.h"

int fw_init(HINSTANCE instance) {
    smallheap_init();  // it also sets itself up on first use
    bmp_install_draw_service();
    // In this order: a window class is registered only once the font module is open.
    if (!win_registry_open() || !font_open(nullptr) || !symclass_table_open() || !sym_init_module() ||
        !vp_points_init() || !view_register_class(instance) || !toolbox_register_class(instance) ||
        !wmfbtn_register_class(instance) || !framectl_register_class(instance) ||
        !toolbar_register_class(instance) || !statusbar_register_class(instance) || !mru_lists_create())
        return 0;
    btnface_open();
    dlg_settings_open();  // starts the 3-D look
    return 1;
}

int fw_exit() {
    font_close();
    gdi_pen_cache_free();
    gdi_brush_cache_free();
    bmp_cache_free_all();
    mru_lists_free();
    btnface_close();
    dlg_settings_close();
    symclass_table_close();
    win_registry_close();
    vp_points_free();
    smallheap_shutdown();
    return 1;
}
