// Times the grid and the list binding on 20,000 rows against their baselines, the best of RUNS
// runs of each taken in turns. Usage: grid_bench [ROWS] [RUNS]
// Prints: rows, the dataset sort alone, fill + sort + 1,000 moves through the grid, a plain
// add-string loop, and the list binding's fill (seconds).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/window/dlg.h"
#include "model/dslist.h"
#include "model/gridbind.h"
#include "platform/user/user.h"
#include "resources/resources.h"

namespace {

// The two ids are given to the controls in place of a menu handle; kGrid comes back in the low
// word of WM_COMMAND.
constexpr int kGrid = 101, kList = 102, kMoves = 1000;
using Clock = std::chrono::steady_clock;

// The grid and list bindings see every message first; one that either takes is answered with 1 and
// goes no further.
LRESULT host_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (grid_on_row_request(w, m, wp, reinterpret_cast<GridRowRequest*>(lp))) return 1;
    if (dslist_on_owner_draw(w, m, wp, lp)) return 1;
    if (m == WM_COMMAND && LOWORD(wp) == kGrid) {
        grid_on_notify(w, kGrid, HIWORD(wp));
        return 0;
    }
    // Every row is accepted as it stands, so the host never turns down a move during the timed
    // loop.
    if (m == GBN_VALIDATE) return GRID_ROW_VALID;
    return DefWindowProcA(w, m, wp, lp);
}

std::vector<std::string> g_names;

// Builds a new unsorted dataset that the caller must destroy. g_names must already hold at least
// rows names. Column 0 is left unset.
Dataset* make(int rows) {
    static constexpr DatasetColumnSpec kLayout[] = {{"Number", CT_ORDER, 0}, {"Name", CT_TEXT, 30}, {"Code", CT_TEXT, 20}};
    Dataset* ds = ds_create_layout(kLayout);
    ds_column(ds, 1)->display_width = 90;
    ds_column(ds, 2)->display_width = 60;
    for (int i = 0; i < rows; ++i) {
        DatasetRow* r = ds_row_new(ds);
        ds_row_set_text(r, 1, g_names[static_cast<std::size_t>(i)].c_str());
        // The code is the name without its first three letters: "abcdefghijkl" gives "defghijkl".
        // Its order is thus unrelated to that of the names.
        ds_row_set_text(r, 2, g_names[static_cast<std::size_t>(i)].c_str() + 3);
        ds_append_row(ds, r);
    }
    ds->sort_column = 2;
    return ds;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    resources_install();
    grid_install();
    // A fixed seed makes the names, and the move targets drawn later from the same sequence,
    // repeat from one start of the program to the next.
    std::srand(7);
    for (int i = 0; i < rows; ++i) {
        std::string name;
        for (int k = 0; k < 12; ++k) name += static_cast<char>('a' + std::rand() % 26);
        g_names.push_back(name);
    }
    WNDCLASSA wc{};
    wc.lpfnWndProc = host_proc;
    wc.lpszClassName = "BenchHost";
    RegisterClassA(&wc);
    // The host has no WS_VISIBLE and is not shown later, so its children stay off the screen
    // despite their own flag.
    const HWND host = CreateWindowExA(0, "BenchHost", "bench", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, 0, 0, 0, nullptr);
    const HWND grid = CreateWindowExA(0, kGridClassName, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 400, 300, host,
                                      static_cast<HMENU>(kGrid), 0, nullptr);
    CreateWindowExA(0, "ListBox", "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY, 0, 0, 400, 300,
                    host, static_cast<HMENU>(kList), 0, nullptr);
    // The huge start values let the first run replace them; with 0 runs they would be printed as
    // they are.
    double best_sort = 1e9, best_grid = 1e9, best_plain = 1e9, best_list = 1e9;
    for (int run = 0; run < runs; ++run) {
        {
            // Each measurement sorts or fills a fresh dataset, built before its clock starts, so
            // no run profits from rows already in order.
            Dataset* ds = make(rows);
            const auto t0 = Clock::now();
            ds_sort(ds);
            best_sort = std::min(best_sort, seconds(Clock::now() - t0));
            ds_destroy(ds);
        }
        {
            Dataset* ds = make(rows);
            const auto t0 = Clock::now();
            grid_prepare(host, kGrid, 0, ds, 0);
            dslist_attach(host, kGrid, ds);
            grid_fill(host, kGrid);
            grid_sort(host, kGrid, 1);
            // SendMessageA returns only once the grid has handled the move, so the time covers all
            // the work done in the handler.
            for (int i = 0; i < kMoves; ++i)
                SendMessageA(grid, GM_USERMOVE, 0, std::rand() % rows);
            best_grid = std::min(best_grid, seconds(Clock::now() - t0));
            // The grid is unbound while the dataset still exists, then the dataset is freed; both
            // fall outside the time.
            dlg_unbind(grid);
            ds_destroy(ds);
        }
        {
            const auto t0 = Clock::now();
            for (int i = 0; i < rows; ++i)
                SendDlgItemMessageA(host, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(g_names[static_cast<std::size_t>(i)].c_str()));
            best_plain = std::min(best_plain, seconds(Clock::now() - t0));
            // Emptied after the clock stops, so that the binding below starts with an empty list.
            SendDlgItemMessageA(host, kList, LB_RESETCONTENT, 0, 0);
        }
        {
            Dataset* ds = make(rows);
            const auto t0 = Clock::now();
            dslist_attach(host, kList, ds);
            best_list = std::min(best_list, seconds(Clock::now() - t0));
            dlg_unbind(GetDlgItem(host, kList));
            SendDlgItemMessageA(host, kList, LB_RESETCONTENT, 0, 0);
            ds_destroy(ds);
        }
    }
    std::printf("rows %d sort %.6f grid %.6f plain %.6f list %.6f\n", rows, best_sort, best_grid, best_plain, best_list);
    // Destroying the host destroys the grid and the list with it.
    DestroyWindow(host);
    return 0;
}
