// The desk-top demonstration program (desktop_app.h), started through the framework's WinMain.
// Driven by an input script (MVQLK_SCRIPT), it writes its message boxes, help calls, file choices
// and its own reports to the log (MVQLK_LOG).
#include "desktop_app.h"
#include "framework/window/winmain.h"

int main(int argc, char** argv) {
    desktop_install();
    return app_main(argc, argv);
}
