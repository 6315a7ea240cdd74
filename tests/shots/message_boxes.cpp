// Screenshots of message boxes as a desktop shows them: one of each icon, captions longer and
// shorter than their texts, and the buttons of several types. The desktop is stood in for by a
// back end with a person at the keyboard; a timer takes each box's picture and presses Enter.
// argv[1]: the output folder.
#include <memory>
#include <string>

#include "platform/support/interactive_backend.h"
#include "shots/shot.h"

namespace {

std::string g_path;
bool g_ok = true;

void shoot_box(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(0, id);
    const HWND box = GetActiveWindow();
    if (!box || !shot::shoot_and_report(box, g_path)) g_ok = false;
    if (box) PostMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string out = argv[1];
    user::set_backend(std::make_unique<InteractiveBackend>());
    struct Box {
        const char* file;
        const char* caption;
        const char* text;
        UINT type;
    };
    const Box boxes[] = {
        {"msgbox_stop.png", "Quorlink - Error", "The file cannot be opened.", MB_OK | MB_ICONSTOP},
        {"msgbox_exclamation.png", "Quorlink - Progress definition files", "Some tables have no key.",
         MB_OKCANCEL | MB_ICONEXCLAMATION},
        {"msgbox_question.png", "Morvanta / Quorlink",
         "The model has changed.\nDo you want to save the changes before closing?", MB_YESNOCANCEL | MB_ICONQUESTION},
        {"msgbox_information.png", "Quorlink", "Generation completed.", MB_OK | MB_ICONINFORMATION},
    };
    for (const Box& b : boxes) {
        g_path = out + "/" + b.file;
        SetTimer(0, 0, 50, shoot_box);
        MessageBoxA(0, b.text, b.caption, b.type);
    }
    return g_ok ? 0 : 1;
}
