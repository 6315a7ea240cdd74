// Pictures of printing: the dialog " Choose a printer " (20007), the abort dialog of a running job
// (20009), and a page as the PNG driver prints it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/draw/printer.h"
#include "framework/window/prndlg.h"
#include "framework/window/prnjob.h"
#include "platform/win.h"
#include "resources/resources.h"

namespace {

std::string g_out;
int g_chooser_seen = 0;

bool save_window(HWND window, const std::string& name) {
    UpdateWindow(window);
    const HDC dc = GetWindowDC(window);
    const bool ok = gdi_save_dc_image(dc, g_out + "/" + name) != FALSE;
    ReleaseDC(window, dc);
    return ok;
}

// Takes the picture of the chooser at the script's third look at it: by then its controls have
// painted what the script set.
LRESULT shot_hook(int code, WPARAM, LPARAM lparam) {
    const auto* msg = reinterpret_cast<const MSG*>(lparam);
    const HWND active = GetActiveWindow();
    if (code >= 0 && msg && msg->message == WM_NULL && active && platform_dialog_template_name(active) == "#20007" &&
        ++g_chooser_seen == 3)
        save_window(active, "printers_choose.png");
    return 0;
}

void write(const std::string& path, const char* text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    g_out = argv[1];
    char dir_template[] = "/tmp/mvqlk-shots-printers-XXXXXX";
    if (!mkdtemp(dir_template)) return 1;
    const std::string dir = dir_template;
    platform_set_windows_directory(dir.c_str());
    write(dir + "/WIN.INI",
          "[windows]\r\ndevice=Office PDF,PDF,PDF:\r\n"
          "[devices]\r\nOffice PDF=PDF,PDF:,FILE:\r\nDraft printer=PNG,LPT1:,LPT2:\r\n");
    resources_install();
    prn_init();

    script_load_text("dialog 20007\nclick 102\nset 104 /home/user/report.pdf\ndialog 20007\ndialog 20007\nclick 2\n");
    const HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, shot_hook, 0, 0);
    prn_choose_printer(0);
    UnhookWindowsHookEx(hook);

    // A job on the PNG printer: the abort dialog while it runs, then its first page.
    prn_set_current("Draft printer", "PNG", "LPT1:", nullptr);
    prn_query(0);
    DrawContext* context = prn_create_dc(1);
    if (context && prn_start_document(0, context, "Model report")) {
        prn_show_progress(3, 2, 3, 1, 1, 1);
        MSG msg;
        while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        save_window(GetActiveWindow(), "printers_abort.png");
        const HDC dc = context->dc;
        const int width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
        Rectangle(dc, 0, 0, width, height);
        const HFONT font = CreateFontA(-80, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        const HGDIOBJ old = SelectObject(dc, font);
        TextOutA(dc, 200, 200, "Model report", 12);
        SelectObject(dc, old);
        DeleteObject(font);
        Ellipse(dc, width / 4, height / 3, width * 3 / 4, height / 2);
        prn_new_frame(context);
    }
    prn_end_document(0, context);
    prn_release_dc(context);
    std::error_code ec;
    std::filesystem::copy_file(platform_spool_directory() + "/job-1-1.png", g_out + "/printers_page.png",
                               std::filesystem::copy_options::overwrite_existing, ec);
    platform_set_windows_directory(nullptr);
    std::filesystem::remove_all(dir, ec);
    return 0;
}
