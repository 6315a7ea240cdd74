// Program-wide values of the window framework.
#include "framework/base/appval.h"

namespace {

struct AppValues {
    HINSTANCE instance = 0;
    int show_command = 0;
    HWND main_window = 0;
    HACCEL main_accelerators = 0;
    int running = 0;
    int closing = 0;
    HWND mdi_client = 0;
    HWND msgwin = 0;
};

AppValues g_app;

}  // namespace

HINSTANCE app_instance() { return g_app.instance; }
int app_show_command() { return g_app.show_command; }

void app_set_accelerators(HWND window, HACCEL table) {
    if (!window) return;
    g_app.main_window = window;
    g_app.main_accelerators = table;
}

HWND app_main_window() { return g_app.main_window; }
HACCEL app_main_accelerators() { return g_app.main_accelerators; }
int app_is_running() { return g_app.running; }
int app_is_closing() { return g_app.closing; }
void app_set_closing(int flag) { g_app.closing = flag; }
HWND mdi_client() { return g_app.mdi_client; }
HWND msgwin_window() { return g_app.msgwin; }

void app_set_instance(HINSTANCE instance) { g_app.instance = instance; }
void app_set_show_command(int show) { g_app.show_command = show; }
void app_clear_accelerators() { g_app.main_accelerators = 0; }
void app_set_running(int flag) { g_app.running = flag; }
void mdi_set_client(HWND client) { g_app.mdi_client = client; }
void msgwin_set_window(HWND window) { g_app.msgwin = window; }
