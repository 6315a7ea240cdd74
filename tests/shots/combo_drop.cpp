// Screenshots of a combo box's list dropped down as on a desktop: a drop-down list of twelve
// items with its scroll bar and the hot item, and a drop-down combo box's short list. The desktop
// is stood in for by a back end with a person at the keyboard: a press on the arrow drops the list
// down, a timer takes the pictures while it shows and closes it with Esc.
// argv[1]: the output folder.
#include <memory>
#include <string>

#include "platform/support/interactive_backend.h"
#include "shots/shot.h"

namespace {

InteractiveBackend* g_desktop = nullptr;
std::string g_path;
bool g_ok = true;

user::InputEvent event(user::InputEvent::Kind kind, POINT p, int vk = 0) {
    user::InputEvent e;
    e.kind = kind;
    e.point = p;
    e.button = 1;
    e.virtual_key = vk;
    return e;
}

// The parent with the list over it, as the desktop shows them: the list's picture is put on the
// parent's at its place.
void shoot_dropped(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(0, id);
    const HWND list = FindWindowA("ComboLBox", nullptr);
    const HWND top = GetActiveWindow();
    RECT lr{}, tr{};
    GetWindowRect(list, &lr);
    GetWindowRect(top, &tr);
    const HDC screen = GetWindowDC(top);
    const HDC from = GetWindowDC(list);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP picture = CreateCompatibleBitmap(screen, tr.right - tr.left, tr.bottom - tr.top);
    const HGDIOBJ old = SelectObject(memory, picture);
    BitBlt(memory, 0, 0, tr.right - tr.left, tr.bottom - tr.top, screen, 0, 0, SRCCOPY);
    BitBlt(memory, lr.left - tr.left, lr.top - tr.top, lr.right - lr.left, lr.bottom - lr.top, from, 0, 0, SRCCOPY);
    g_ok = gdi_save_dc_image(memory, g_path) && g_ok;
    SelectObject(memory, old);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(list, from);
    ReleaseDC(top, screen);
    g_desktop->events.push_back(event(user::InputEvent::Kind::key_down, {}, VK_ESCAPE));
    g_desktop->events.push_back(event(user::InputEvent::Kind::key_up, {}, VK_ESCAPE));
}

// Drops the combo box's list down with a press (and a move to a row), and shoots it.
void drop(POINT press, POINT hover, const std::string& path) {
    g_path = path;
    using K = user::InputEvent::Kind;
    for (const auto& e : {event(K::button_down, press), event(K::button_up, press), event(K::mouse_move, hover)})
        g_desktop->events.push_back(e);
    SetTimer(0, 0, 50, shoot_dropped);
    shot::pump();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : ".";
    auto backend = std::make_unique<InteractiveBackend>();
    g_desktop = backend.get();
    user::set_backend(std::move(backend));
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "ShotParent";
    RegisterClassA(&wc);
    const HWND top = CreateWindowExA(0, "ShotParent", "Combo boxes", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 40, 40, 360,
                                     240, 0, 0, 0, nullptr);
    const HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    const HWND list = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 12, 12, 150, 120, top, 0, 0,
                                      nullptr);
    const HWND edit = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 190, 12, 140, 120, top, 0, 0,
                                      nullptr);
    SendMessageA(list, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
    SendMessageA(edit, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
    const char* tables[] = {"CUSTOMER", "INVOICE", "INVOICE_LINE", "ITEM", "ORDERS", "ORDER_LINE",
                            "PAYMENT",  "PRICE",   "REGION",       "SALESREP", "STOCK", "WAREHOUSE"};
    for (const char* t : tables) SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    for (const char* t : {"Progress", "PowerBuilder", "Uniface"}) SendMessageA(edit, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    SendMessageA(list, CB_SETCURSEL, 4, 0);
    SendMessageA(edit, CB_SETCURSEL, 1, 0);
    shot::pump();
    UpdateWindow(top);
    RECT r;
    GetWindowRect(list, &r);
    drop(POINT{r.right - 8, r.top + 8}, POINT{r.left + 30, r.bottom + 40}, out + "/combo_drop_list.png");
    GetWindowRect(edit, &r);
    drop(POINT{r.right - 8, r.top + 8}, POINT{r.left + 30, r.bottom + 4}, out + "/combo_drop_edit.png");
    DestroyWindow(top);
    DeleteObject(font);
    return g_ok ? 0 : 1;
}
