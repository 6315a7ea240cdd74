// Shared set-up of the dialog and control tests: the window framework's test environment, with the
// dialog module, the 3-D look and the Windows version as at start, and dialog templates of the
// test registered as dialog resources.
#pragma once

#include "framework/window/dlg.h"
#include "framework/window/look3d.h"
#include "framework/window/support/win_env.h"
#include "platform/ctl3d/ctl3d.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/dlgtemplate.h"
#include "platform/user/user.h"

class DialogsEnv : public WinEnv {
protected:
    void SetUp() override {
        WinEnv::SetUp();
        reset_dialog_module();
    }
    void TearDown() override {
        reset_dialog_module();
        WinEnv::TearDown();
    }

    static void reset_dialog_module() {
        look3d_stop();
        dlg_settings_reset();
        dlg_bindings_free();
        dlg_set_grid_ops(nullptr);
        dlg_set_param(nullptr);
        dlg_set_param2(nullptr);
        platform_set_version(PLATFORM_DEFAULT_VERSION);
        ctl3d_reset_calls();
    }

    // Registers the template (which must outlive the test) as dialog resource id.
    static void add_dialog(WORD id, const DialogTemplate& t) {
        const PlatformResource r{nullptr, 5, nullptr, id, &t, sizeof t};
        platform_register_resources(&r, 1);
    }
};

// A modeless dialog made from a template, destroyed with the fixture's window system.
inline HWND make_dialog(const DialogTemplate& t, DLGPROC proc) {
    const HWND d = CreateDialogIndirectParamA(0, &t, 0, proc, 0);
    if (d) ShowWindow(d, SW_SHOW);
    return d;
}

// A dialog procedure that does nothing of its own.
inline LRESULT idle_proc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG ? 1 : 0; }
