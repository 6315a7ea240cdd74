// The dialog " Choose a printer ".
#include "framework/window/prndlg.h"

#include <string>
#include <vector>

#include "framework/base/msgbox.h"
#include "framework/draw/printer.h"
#include "framework/window/ctl.h"
#include "framework/window/dlg.h"
#include "framework/window/look3d.h"
#include "platform/win.h"

namespace {

// Fills a list box with the printers named in the [devices] section of WIN.INI and makes the
// chosen device and port the current printer. Filling stores each pair in a shared vector and puts
// its index in the line's item data; taking a choice follows that index back, so the list and the
// vector must be filled together. OK, the set-up button and a double click in the list pass
// through the same taking step. The caller runs the dialog and, on a positive answer, queries the
// printer again and reloads the fonts.
constexpr UINT kValueMissing = 20510;  // "Value must be entered."

// What a line of the list stands for (its item data is the index here).
struct ListEntry {
    std::string device;
    std::string port;
};
// Pairs are only appended after a clear, so an index stays right even if the list box places its
// lines in another order. The indexes hold until the next fill or WM_DESTROY.
std::vector<ListEntry> g_entries;
// A confirmed printer set-up turns the dialog's Cancel into OK.
bool g_setup_confirmed = false;

// The key names of [devices], however long the list is.
std::vector<std::string> device_names() {
    // With a null key the call returns the key names one after another, each ended by a zero, and
    // a further zero after the last. A list that does not fit is cut and the answer is the size
    // less 2: for 1024 bytes that is 1022, the test 1024 < 1024 fails, and the buffer grows to
    // 2048.
    std::vector<char> buffer(1024);
    for (;;) {
        const DWORD n = GetProfileStringA("devices", nullptr, "", buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n + 2 < buffer.size()) break;
        buffer.resize(buffer.size() * 2);
    }
    std::vector<std::string> names;
    // Each step skips a name and its zero; an empty name marks the end. An empty section leaves a
    // zero in the first byte and gives no names.
    for (const char* p = buffer.data(); *p; p += names.back().size() + 1) names.emplace_back(p);
    return names;
}

// The choice of the dialog taken as the current printer and output: 1 when it may go on.
int take_dialog_choice(HWND dialog) {
    // The line is taken first: with nothing selected, neither the output choice nor the file name
    // is looked at.
    if (!prn_take_list_choice(dialog, PRN_CHOOSE_LIST)) return 0;
    const int to_file = IsDlgButtonChecked(dialog, PRN_CHOOSE_TO_FILE) == BST_CHECKED;
    if (to_file) {
        if (!ctl_has_text(dialog, PRN_CHOOSE_FILE, 0)) {
            msg_field_error(dialog, PRN_CHOOSE_FILE, kValueMissing);
            return 0;
        }
        // The printer keeps PRN_NAME_MAX characters of its file: a longer name is refused, not cut.
        char file[PRN_NAME_MAX + 1];
        // A path that is refused leaves here before prn_set_output, so the earlier output setting
        // stays.
        if (!ctl_get_path(dialog, PRN_CHOOSE_FILE, file, PRN_NAME_MAX)) return 0;
        prn_set_output(0, file);
    } else {
        prn_set_output(1, nullptr);
    }
    return 1;
}

}  // namespace

int prn_fill_printer_list(HWND dialog, int list) {
    g_entries.clear();
    SendDlgItemMessageA(dialog, list, LB_RESETCONTENT, 0, 0);
    int line = 0;
    for (const std::string& device : device_names()) {
        char driver[PRN_NAME_MAX + 1];
        char ports[1024];
        if (!prn_device_ports(device.c_str(), driver, ports, sizeof ports)) continue;
        for (const std::string& port : prn_port_list(ports)) {
            const std::string text = device + prn_on_text() + port;
            const LRESULT index = SendDlgItemMessageA(dialog, list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            // A negative answer means the list box did not take the line. No pair is stored then,
            // so the vector holds no entry without a line.
            if (index < 0) continue;
            // The size before push_back is the index the new pair is about to get: 0 for the first
            // line.
            SendDlgItemMessageA(dialog, list, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(g_entries.size()));
            g_entries.push_back({device, port});
            if (device == prn_device_name() && port == prn_port())
                SendDlgItemMessageA(dialog, list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
            ++line;
        }
    }
    return 1;
}

int prn_take_list_choice(HWND dialog, int list) {
    const LRESULT selected = SendDlgItemMessageA(dialog, list, LB_GETCURSEL, 0, 0);
    if (selected < 0) return 0;
    const LRESULT data = SendDlgItemMessageA(dialog, list, LB_GETITEMDATA, static_cast<WPARAM>(selected), 0);
    // LB_GETITEMDATA answers -1 on failure, and the upper bound keeps an index that is out of
    // range from reaching the vector.
    if (data < 0 || static_cast<std::size_t>(data) >= g_entries.size()) return 0;
    const ListEntry& entry = g_entries[static_cast<std::size_t>(data)];
    char driver[PRN_NAME_MAX + 1];
    char ports[1024];
    // The entry holds no driver name, so it is looked up again here for prn_set_current.
    if (!prn_device_ports(entry.device.c_str(), driver, ports, sizeof ports)) return 0;
    return prn_set_current(entry.device.c_str(), driver, entry.port.c_str(), nullptr);
}

LRESULT prn_choose_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (look3d_ctl_color(dialog, message, wparam, lparam, &result)) return result;
    switch (message) {
    case WM_INITDIALOG:
        // The flag outlives the dialog, so a set-up confirmed in an earlier run must not count in
        // this one.
        g_setup_confirmed = false;
        prn_fill_printer_list(dialog, PRN_CHOOSE_LIST);
        if (prn_to_port()) {
            CheckRadioButton(dialog, PRN_CHOOSE_TO_PORT, PRN_CHOOSE_TO_FILE, PRN_CHOOSE_TO_PORT);
            ctl_disable(dialog, PRN_CHOOSE_FILE);
        } else {
            CheckRadioButton(dialog, PRN_CHOOSE_TO_PORT, PRN_CHOOSE_TO_FILE, PRN_CHOOSE_TO_FILE);
            ctl_set_text(dialog, PRN_CHOOSE_FILE, prn_output_file());
        }
        // The output file's field holds what the set-up can keep.
        SendDlgItemMessageA(dialog, PRN_CHOOSE_FILE, EM_LIMITTEXT, PRN_NAME_MAX, 0);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case PRN_CHOOSE_TO_PORT:
            CheckRadioButton(dialog, PRN_CHOOSE_TO_PORT, PRN_CHOOSE_TO_FILE, PRN_CHOOSE_TO_PORT);
            ctl_set_text(dialog, PRN_CHOOSE_FILE, "");
            ctl_disable(dialog, PRN_CHOOSE_FILE);
            return 1;
        case PRN_CHOOSE_TO_FILE:
            CheckRadioButton(dialog, PRN_CHOOSE_TO_PORT, PRN_CHOOSE_TO_FILE, PRN_CHOOSE_TO_FILE);
            ctl_enable(dialog, PRN_CHOOSE_FILE);
            ctl_set_text(dialog, PRN_CHOOSE_FILE, prn_output_file());
            SetFocus(GetDlgItem(dialog, PRN_CHOOSE_FILE));
            return 1;
        case PRN_CHOOSE_LIST:
            if (HIWORD(wparam) != LBN_DBLCLK) return 0;
            [[fallthrough]];
        case PRN_CHOOSE_SETUP:
            // The selected line must become the current printer before its driver's set-up runs; a
            // refused choice skips the set-up. Once set, the flag stays set even if a later set-up
            // is cancelled.
            if (take_dialog_choice(dialog) && prn_driver_setup(dialog)) g_setup_confirmed = true;
            return 1;
        case IDOK:
            // A refused choice leaves the dialog open so that the user can correct it.
            if (!take_dialog_choice(dialog)) return 1;
            prn_save_choice();
            EndDialog(dialog, IDOK);
            return 1;
        // A confirmed set-up has already changed the current printer, so answering IDOK makes
        // prn_choose_printer refresh its data. prn_save_choice runs on the OK path only.
        case IDCANCEL: EndDialog(dialog, g_setup_confirmed ? IDOK : 0); return 1;
        default: return 0;
        }
    case WM_DESTROY: g_entries.clear(); return 0;
    default: return 0;
    }
}

INT_PTR prn_choose_printer(HWND owner) {
    const INT_PTR result = dlg_run_modal(owner, prn_choose_dialog_proc, PRN_CHOOSE_DIALOG);
    if (result > 0) {
        prn_query(owner);
        prn_reload_printer_fonts();
    }
    return result;
}
