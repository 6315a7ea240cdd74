// Window classes: registration and the first-create factory, the slot dispatch of the shared
// window procedure with its decoded fields, window records, the default processing of plain
// windows, MDI frames and MDI children, menu help, and the window utilities.
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/appval.h"
#include "framework/draw/dc.h"
#include "framework/window/hooks.h"
#include "framework/window/menu.h"
#include "framework/window/support/win_env.h"
#include "framework/window/wclass.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

// What the probe slots saw.
struct Seen {
    std::vector<int> slots;
    EventRecord event{};
    Rect area{};
    bool had_area = false;
    HDC dc = 0;  // the device context of the slot's draw context
};
Seen g_seen;
int g_answer = 1;           // what the probe slots answer
bool g_make_record = true;  // whether on_create makes a record
std::uint16_t g_record_flags = WIN_PLAIN;
int g_factory_runs = 0;

// The slots the probe fills, by slot number (3 and 4 are not handlers).
constexpr std::array<Handler HandlerTable::*, HANDLER_DEFAULT_SLOTS> kSlots = {
    &HandlerTable::on_create,        &HandlerTable::on_destroy,       &HandlerTable::on_close,
    nullptr,                         nullptr,                         &HandlerTable::on_erase,
    &HandlerTable::on_paint,         &HandlerTable::on_size,          &HandlerTable::on_hscroll,
    &HandlerTable::on_vscroll,       &HandlerTable::on_left_down,     &HandlerTable::on_middle_down,
    &HandlerTable::on_right_down,    &HandlerTable::on_left_up,       &HandlerTable::on_middle_up,
    &HandlerTable::on_right_up,      &HandlerTable::on_left_double,   &HandlerTable::on_middle_double,
    &HandlerTable::on_right_double,  &HandlerTable::on_mouse_move,    &HandlerTable::on_drag,
    &HandlerTable::on_init_menu_popup, &HandlerTable::on_menu_select, &HandlerTable::on_command,
    &HandlerTable::on_sys_command,   &HandlerTable::on_key_down,      &HandlerTable::on_key_up,
    &HandlerTable::on_char,          &HandlerTable::on_tool_chosen,   &HandlerTable::on_tool_double,
    &HandlerTable::on_other,
};

template <int N>
int probe(HWND window, EventRecord* event) {
    g_seen.slots.push_back(N);
    g_seen.event = *event;
    g_seen.had_area = false;
    if constexpr (N == 5 || N == 6 || N == 7) {
        if (event->paint.area) {
            g_seen.area = *event->paint.area;
            g_seen.had_area = true;
        }
        g_seen.dc = event->paint.dc ? event->paint.dc->dc : 0;
    }
    if constexpr (N == 0) {
        if (g_make_record) {
            WindowRecord* record = win_create_record(window, 0);
            record->flags = g_record_flags;
        }
        return 1;
    }
    return g_answer;
}

template <std::size_t... I>
constexpr std::array<Handler, sizeof...(I)> make_probes(std::index_sequence<I...>) {
    return {&probe<static_cast<int>(I)>...};
}
constexpr auto kProbes = make_probes(std::make_index_sequence<HANDLER_DEFAULT_SLOTS>{});

HandlerTable* probe_factory(HWND window) {
    ++g_factory_runs;
    HandlerTable* table = win_create_handler_table(window);
    if (!table) return nullptr;
    for (std::size_t i = 0; i < kSlots.size(); ++i)
        if (kSlots[i]) table->*kSlots[i] = kProbes[i];
    return table;
}

// A class that only makes its record (with g_record_flags) and keeps every default handler.
int make_record_only(HWND window, EventRecord*) {
    win_create_record(window, 0)->flags = g_record_flags;
    return 1;
}
HandlerTable* defaults_factory(HWND window) {
    HandlerTable* table = win_create_handler_table(window);
    if (table) table->on_create = make_record_only;
    return table;
}

// The frame services the tests install.
struct ServiceCalls {
    std::vector<UINT> frame_commands;
    std::vector<std::string> status_texts;
    std::vector<UINT> status_ids;
};
ServiceCalls g_calls;
constexpr HWND kFakeStatusBar = 4242;

int fake_frame_command(HWND, EventRecord* event) {
    g_calls.frame_commands.push_back(event->command.id);
    return 0;
}
HWND fake_statusbar_current() { return kFakeStatusBar; }
int fake_set_text(HWND bar, const char* text, int) {
    EXPECT_EQ(bar, kFakeStatusBar);
    g_calls.status_texts.emplace_back(text);
    return 1;
}
int fake_set_text_id(HWND bar, UINT id, int) {
    EXPECT_EQ(bar, kFakeStatusBar);
    g_calls.status_ids.push_back(id);
    return 1;
}

class WindowClassTest : public WinEnv {
protected:
    void SetUp() override {
        WinEnv::SetUp();
        g_seen = Seen{};
        g_answer = 1;
        g_make_record = true;
        g_record_flags = WIN_PLAIN;
        g_factory_runs = 0;
        g_calls = ServiceCalls{};
        ASSERT_EQ(win_register_class("KuvProbe", nullptr, nullptr, probe_factory), 1);
        ASSERT_EQ(win_register_class("KuvPlain", nullptr, nullptr, defaults_factory), 1);
    }

    static HWND make(const char* cls = "KuvProbe", HWND parent = 0, DWORD style = WS_OVERLAPPEDWINDOW) {
        return CreateWindowA(cls, "probe", style, 10, 10, 300, 200, parent, 0, app_instance(), nullptr);
    }
};

TEST_F(WindowClassTest, FactoryRunsOncePerClassAndWindowsOfAClassShareItsTable) {
    ClassRegistryEntry* row = win_registry_find("KuvProbe");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->initialised, 0);
    EXPECT_EQ(win_register_class("KuvProbe", nullptr, nullptr, probe_factory), 1);  // already there

    const HWND a = make();
    const HWND b = make();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(g_factory_runs, 1);
    EXPECT_EQ(win_registry_find("KuvProbe")->initialised, 1);
    ASSERT_NE(win_handler_table(a), nullptr);
    EXPECT_EQ(win_handler_table(a), win_handler_table(b));

    ASSERT_EQ(win_register_class("KuvProbeTwin", nullptr, nullptr, probe_factory), 1);
    const HWND c = make("KuvProbeTwin");
    EXPECT_EQ(g_factory_runs, 2);
    ASSERT_NE(win_handler_table(c), nullptr);
    EXPECT_NE(win_handler_table(c), win_handler_table(a));

    // The class words hold the magic number beside the table; the record is in window word 0.
    EXPECT_EQ(GetClassLongPtrA(a, 0), HANDLER_TABLE_MAGIC);
    EXPECT_EQ(win_record(a), reinterpret_cast<WindowRecord*>(GetWindowLongPtrA(a, 0)));
    EXPECT_EQ(win_free_handler_table(c), 1);
    EXPECT_EQ(win_handler_table(c), nullptr);
    EXPECT_EQ(win_free_handler_table(c), 0);
}

TEST_F(WindowClassTest, WindowsWithoutTableOrRecordGetOnlyDefaultProcessing) {
    // A class name of 30 characters is read as 29 for the window and never found.
    const char* long_name = "KuvAClassNameOfThirtyLetters_";
    ASSERT_EQ(std::string(long_name).size(), 29u);
    const std::string thirty = std::string(long_name) + "X";
    ASSERT_EQ(win_register_class(thirty.c_str(), nullptr, nullptr, probe_factory), 1);
    const HWND untabled = make(thirty.c_str());
    ASSERT_TRUE(untabled);
    EXPECT_EQ(g_factory_runs, 0);
    EXPECT_EQ(win_handler_table(untabled), nullptr);
    EXPECT_EQ(SendMessageA(untabled, WM_CHAR, 'a', 1), 0);  // not swallowed by a key slot

    // A window whose on_create makes no record receives nothing after WM_CREATE.
    g_make_record = false;
    const HWND recordless = make();
    ASSERT_TRUE(recordless);
    EXPECT_EQ(g_seen.slots, std::vector<int>{0});
    EXPECT_EQ(SendMessageA(recordless, WM_CHAR, 'a', 1), 0);
    EXPECT_EQ(SendMessageA(recordless, WM_COMMAND, 100, 0), 0);
    EXPECT_EQ(g_seen.slots, std::vector<int>{0});

    // An on_create answering -1 refuses the creation.
    struct Refuse {
        static int create(HWND, EventRecord*) { return -1; }
        static HandlerTable* factory(HWND w) {
            HandlerTable* t = win_create_handler_table(w);
            t->on_create = create;
            return t;
        }
    };
    ASSERT_EQ(win_register_class("KuvRefuse", nullptr, nullptr, Refuse::factory), 1);
    EXPECT_EQ(make("KuvRefuse"), 0u);
}

// One message, the slot it must reach (-1: none), the procedure's answer and the decoded fields.
struct DispatchCase {
    const char* name;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    int slot;
    LRESULT answer;
    std::function<void(const EventRecord&)> check;
};

TEST_F(WindowClassTest, EachMessageReachesItsSlotWithItsFieldsDecoded) {
    const HWND w = make();
    ASSERT_TRUE(w);
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING | MF_CHECKED, 101, "Checked");
    AppendMenuA(bar, MF_STRING, 102, "Plain");
    SetMenu(w, bar);
    SetScrollRange(w, SB_VERT, 0, 100, FALSE);
    SetScrollPos(w, SB_VERT, 30, FALSE);
    RECT client{};
    GetClientRect(w, &client);
    g_answer = 5;

    const std::vector<DispatchCase> cases = {
        {"key down", WM_KEYDOWN, 0x41, 3, 25, 5,
         [](const EventRecord& e) {
             EXPECT_EQ(e.key.key, 0x41);
             EXPECT_EQ(e.key.repeat, 3);
         }},
        {"key up", WM_KEYUP, VK_F1, 1, 26, 5, nullptr},
        {"char", WM_CHAR, 'x', 2, 27, 5, [](const EventRecord& e) { EXPECT_EQ(e.key.key, 'x'); }},
        {"command, checked item", WM_COMMAND, MAKEWPARAM(101, 0), 0, 23, 5,
         [](const EventRecord& e) {
             EXPECT_EQ(e.command.id, 101u);
             EXPECT_NE(e.command.checked, 0);
         }},
        {"command, plain item", WM_COMMAND, MAKEWPARAM(102, 1), 0, 23, 5,
         [](const EventRecord& e) {
             EXPECT_EQ(e.command.id, 102u);
             EXPECT_EQ(e.command.checked, 0);
         }},
        {"system command", WM_SYSCOMMAND, SC_MINIMIZE, 0, 24, 5,
         [](const EventRecord& e) { EXPECT_EQ(e.command.id, SC_MINIMIZE); }},
        {"left down, signed point", WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(10, static_cast<WORD>(-5)),
         10, 5,
         [](const EventRecord& e) {
             EXPECT_EQ(e.button.button, 1);
             EXPECT_EQ(e.button.left, 1);
             EXPECT_EQ(e.button.right, 0);
             EXPECT_EQ(e.button.left_held, 1);
             EXPECT_EQ(e.button.shift, 1);
             EXPECT_EQ(e.button.ctrl, 0);
             EXPECT_EQ(e.button.x, 10);
             EXPECT_EQ(e.button.y, -5);
         }},
        {"middle up", WM_MBUTTONUP, MK_CONTROL, MAKELPARAM(1, 2), 14, 5,
         [](const EventRecord& e) {
             EXPECT_EQ(e.button.button, 2);
             EXPECT_EQ(e.button.middle, 1);
             EXPECT_EQ(e.button.ctrl, 1);
         }},
        {"right double", WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(3, 4), 18, 5,
         [](const EventRecord& e) {
             EXPECT_EQ(e.button.button, 3);
             EXPECT_EQ(e.button.right_held, 1);
         }},
        {"right down", WM_RBUTTONDOWN, 0, 0, 12, 5, nullptr},
        {"left up", WM_LBUTTONUP, 0, 0, 13, 5, nullptr},
        {"left double", WM_LBUTTONDBLCLK, 0, 0, 16, 5, nullptr},
        {"move, button up", WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(7, 8), 19, 5,
         [](const EventRecord& e) {
             EXPECT_EQ(e.move.middle_held, 1);
             EXPECT_EQ(e.move.x, 7);
             EXPECT_EQ(e.move.y, 8);
         }},
        {"move, left held", WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(-2), 8), 20, 5,
         [](const EventRecord& e) { EXPECT_EQ(e.move.x, -2); }},
        {"thumb track", WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 40), 0, 9, 5,
         [](const EventRecord& e) {
             EXPECT_EQ(e.scroll.bar, 1);
             EXPECT_EQ(e.scroll.position, 40);
             EXPECT_EQ(e.scroll.final, 0);
         }},
        {"line down: the bar's position", WM_VSCROLL, SB_LINEDOWN, 0, 9, 5,
         [](const EventRecord& e) {
             EXPECT_EQ(e.scroll.code, SB_LINEDOWN);
             EXPECT_EQ(e.scroll.position, 30);
             EXPECT_EQ(e.scroll.final, 1);
         }},
        {"thumb position", WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 0, 8, 5,
         [](const EventRecord& e) {
             EXPECT_EQ(e.scroll.bar, 0);
             EXPECT_EQ(e.scroll.position, 7);
             EXPECT_EQ(e.scroll.final, 1);
         }},
        {"end scroll reaches no slot", WM_VSCROLL, SB_ENDSCROLL, 0, -1, 0, nullptr},
        {"menu select: result dropped", WM_MENUSELECT, MAKEWPARAM(102, MF_HILITE), static_cast<LPARAM>(bar), 22, 0,
         [bar](const EventRecord& e) {
             EXPECT_EQ(e.menu_select.menu, bar);
             EXPECT_EQ(e.menu_select.item, 102);
             EXPECT_EQ(e.menu_select.flags, MF_HILITE);
         }},
        {"init menu popup: always 0", WM_INITMENUPOPUP, 0, 0, 21, 0,
         [](const EventRecord& e) {
             EXPECT_EQ(e.reserved[0], 0);
             EXPECT_EQ(e.reserved[1], 0);
         }},
        {"size: the client area", WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)),
         7, 5,
         [client](const EventRecord&) {
             ASSERT_TRUE(g_seen.had_area);
             EXPECT_EQ(g_seen.area.x1, client.right);
             EXPECT_EQ(g_seen.area.y1, client.bottom);
         }},
        {"close refused: answered 0", WM_CLOSE, 0, 0, 2, 0, nullptr},
        {"query end session refused", WM_QUERYENDSESSION, 0, 0, 2, 0, nullptr},
        {"any other message", WM_TIMER, 9, 0, 30, 5,
         [w](const EventRecord& e) {
             EXPECT_EQ(e.window, w);
             EXPECT_EQ(e.message, WM_TIMER);
             EXPECT_EQ(e.wparam, 9u);
             EXPECT_NE(e.record, nullptr);
             EXPECT_NE(e.table, nullptr);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_seen.slots.clear();
        EXPECT_EQ(SendMessageA(w, c.message, c.wparam, c.lparam), c.answer);
        if (c.slot < 0) {
            EXPECT_TRUE(g_seen.slots.empty());
            continue;
        }
        ASSERT_EQ(g_seen.slots, std::vector<int>{c.slot});
        if (c.check) c.check(g_seen.event);
    }
    EXPECT_TRUE(IsWindow(w));
}

TEST_F(WindowClassTest, PaintAndEraseSlotsGetTheAreaAndADrawContext) {
    const HWND w = make("KuvProbe", 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    UpdateWindow(w);
    g_seen.slots.clear();
    const RECT dirty{10, 10, 50, 40};
    InvalidateRect(w, &dirty, TRUE);
    UpdateWindow(w);
    // Erasing is asked by the system while painting begins (the slot erased: not asked again).
    ASSERT_EQ(g_seen.slots, (std::vector<int>{5, 6}));
    EXPECT_NE(g_seen.dc, 0u);
    EXPECT_EQ(g_seen.area.x0, 10);
    EXPECT_EQ(g_seen.area.y0, 10);
    EXPECT_EQ(g_seen.area.x1, 50);
    EXPECT_EQ(g_seen.area.y1, 40);

    // The default erase paints the client area white over the class's workspace colour.
    const HWND plain = make("KuvPlain", 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    InvalidateRect(plain, nullptr, TRUE);
    UpdateWindow(plain);
    const HDC dc = GetDC(plain);
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 255, 255));
    ReleaseDC(plain, dc);
    HandlerTable* table = win_handler_table(plain);
    table->on_erase = nullptr;  // without an erase slot the class background is used
    InvalidateRect(plain, nullptr, TRUE);
    UpdateWindow(plain);
    const HDC dc2 = GetDC(plain);
    EXPECT_EQ(GetPixel(dc2, 5, 5), GetSysColor(COLOR_APPWORKSPACE));
    ReleaseDC(plain, dc2);
}

TEST_F(WindowClassTest, MovesCountFromTheLastButtonPress) {
    const HWND w = make();
    SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
    SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, 9));
    EXPECT_EQ(g_seen.slots.back(), 20);
    EXPECT_EQ(g_seen.event.move.moves, 1);
    EXPECT_EQ(g_seen.event.move.prev_x, 5);
    EXPECT_EQ(g_seen.event.move.prev_y, 6);
    SendMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(12, 1));
    EXPECT_EQ(g_seen.slots.back(), 19);
    EXPECT_EQ(g_seen.event.move.moves, 2);
    EXPECT_EQ(g_seen.event.move.prev_x, 8);
    EXPECT_EQ(g_seen.event.move.prev_y, 9);
    SendMessageA(w, WM_RBUTTONDOWN, 0, MAKELPARAM(1, 1));
    SendMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(g_seen.event.move.moves, 1);
    EXPECT_EQ(g_seen.event.move.prev_x, 1);
}

TEST_F(WindowClassTest, CloseAndDestroyDecideTheWindowAndItsRecord) {
    const HWND w = make();
    g_answer = 1;
    EXPECT_EQ(SendMessageA(w, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(IsWindow(w));
    g_answer = 0;
    SendMessageA(w, WM_CLOSE, 0, 0);  // allowed: the default processing destroys the window
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(g_seen.slots.back(), 1);

    // The session goes on: the window keeps its record; it ends: on_destroy runs and the record goes.
    const HWND v = make();
    g_seen.slots.clear();
    EXPECT_EQ(SendMessageA(v, WM_ENDSESSION, 0, 0), 0);
    EXPECT_NE(win_record(v), nullptr);
    EXPECT_EQ(g_seen.slots, std::vector<int>{30});
    g_answer = 9;
    EXPECT_EQ(SendMessageA(v, WM_ENDSESSION, 1, 0), 9);
    EXPECT_EQ(g_seen.slots.back(), 1);
    EXPECT_EQ(win_record(v), nullptr);
    EXPECT_EQ(GetWindowLongPtrA(v, 0), 0);
    g_seen.slots.clear();
    SendMessageA(v, WM_CHAR, 'a', 1);  // without a record nothing reaches the slots any more
    EXPECT_TRUE(g_seen.slots.empty());
}

TEST_F(WindowClassTest, DefaultKeySlotsSwallowKeysAndMenuCharClosesTheMenuEverywhere) {
    const HWND w = make("KuvPlain");
    ASSERT_NE(win_record(w), nullptr);
    for (UINT m : {WM_KEYDOWN, WM_KEYUP, WM_CHAR}) EXPECT_EQ(SendMessageA(w, m, 'a', 1), 1);
    EXPECT_EQ(SendMessageA(w, WM_MENUCHAR, 'q', 0), 0x10000);

    g_record_flags = WIN_MDI_FRAME;
    const HWND frame = make("KuvPlain");
    EXPECT_EQ(SendMessageA(frame, WM_MENUCHAR, 'q', 0), 0x10000);
}

// An MDI frame and its children with every slot at its default.
class FrameworkMdiTest : public WindowClassTest {
protected:
    void SetUp() override {
        WindowClassTest::SetUp();
        g_record_flags = WIN_MDI_FRAME;
        frame = make("KuvPlain");
        ASSERT_TRUE(frame);
        CLIENTCREATESTRUCT ccs{0, 21310};
        client = CreateWindowA("MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 10, 10, frame, 0,
                               app_instance(), &ccs);
        ASSERT_TRUE(client);
        mdi_set_client(client);
        g_record_flags = WIN_MDI_CHILD;
        child1 = win_create_window(frame, "KuvPlain", "one");
        child2 = win_create_window(frame, "KuvPlain", "two");
        ASSERT_TRUE(child1 && child2);
    }
    HWND frame = 0, client = 0, child1 = 0, child2 = 0;
};

TEST_F(FrameworkMdiTest, UnhandledMessagesGoToTheFrameAndChildDefaults) {
    // Children are placed over the whole client area of the MDI client.
    RECT area{}, child_area{};
    GetClientRect(client, &area);
    GetWindowRect(child1, &child_area);
    EXPECT_EQ(child_area.right - child_area.left, area.right - area.left);
    EXPECT_EQ(GetParent(child1), client);
    EXPECT_EQ(win_menu_of(child1), GetMenu(frame));

    // WM_SIZE left unhandled: the frame's default processing fits the MDI client to the frame.
    MoveWindow(frame, 0, 0, 500, 400, TRUE);
    RECT frame_client{}, client_rect{};
    GetClientRect(frame, &frame_client);
    GetClientRect(client, &client_rect);
    EXPECT_EQ(client_rect.right, frame_client.right);
    EXPECT_EQ(client_rect.bottom, frame_client.bottom);

    // A command that no slot handles goes to the frame services, then to the frame's default
    // processing: the window-list command of the first child activates it.
    FrameServices services{};
    services.mdi_frame_command = fake_frame_command;
    hooks_install_frame_services(&services);
    SendMessageA(frame, WM_COMMAND, 21310, 0);
    EXPECT_EQ(g_calls.frame_commands, std::vector<UINT>{21310});
    EXPECT_EQ(static_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)), child1);

    EXPECT_EQ(SendMessageA(child1, WM_MENUCHAR, 'q', 0), 0x10000);

    // WM_CLOSE of a child left unhandled: the MDI-child default processing destroys it.
    SendMessageA(child2, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(child2));
    EXPECT_TRUE(IsWindow(child1));
}

TEST_F(FrameworkMdiTest, FrameDefaultsForwardMenuMessagesToTheActiveChild) {
    struct Child {
        static int menu_select(HWND, EventRecord* e) {
            g_calls.status_ids.push_back(e->menu_select.item);
            return 1;
        }
        static HandlerTable* factory(HWND w) {
            HandlerTable* t = win_create_handler_table(w);
            t->on_create = make_record_only;
            t->on_menu_select = menu_select;
            return t;
        }
    };
    ASSERT_EQ(win_register_class("KuvMenuChild", nullptr, nullptr, Child::factory), 1);
    const HWND doc = win_create_window(frame, "KuvMenuChild", "doc");
    SendMessageA(client, WM_MDIACTIVATE, static_cast<WPARAM>(doc), 0);
    SendMessageA(frame, WM_MENUSELECT, MAKEWPARAM(77, 0), static_cast<LPARAM>(GetMenu(frame)));
    EXPECT_EQ(g_calls.status_ids, std::vector<UINT>{77});
}

TEST_F(WindowClassTest, MenuSelectShowsTheItemHelpInTheCurrentStatusBar) {
    FrameServices services{};
    services.statusbar_current = fake_statusbar_current;
    services.statusbar_set_text = fake_set_text;
    services.statusbar_set_text_id = fake_set_text_id;
    hooks_install_frame_services(&services);
    const HWND w = make("KuvPlain");
    const HMENU menu = CreatePopupMenu();
    SendMessageA(w, WM_MENUSELECT, MAKEWPARAM(11048, MF_HILITE), static_cast<LPARAM>(menu));
    SendMessageA(w, WM_MENUSELECT, MAKEWPARAM(2, MF_POPUP), static_cast<LPARAM>(menu));
    SendMessageA(w, WM_MENUSELECT, MAKEWPARAM(21001, MF_SYSMENU), static_cast<LPARAM>(menu));
    SendMessageA(w, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);  // the menu closes
    EXPECT_EQ(g_calls.status_ids, std::vector<UINT>{11048});
    EXPECT_EQ(g_calls.status_texts, (std::vector<std::string>{"", "", ""}));
}

TEST_F(WindowClassTest, ClientCursorIsSetOverTheClientAreaOnly) {
    const HWND w = make("KuvPlain");
    const HCURSOR cross = LoadCursorA(0, IDC_CROSS);
    win_record(w)->client_cursor = cross;
    SetCursor(LoadCursorA(0, IDC_ARROW));
    EXPECT_EQ(SendMessageA(w, WM_SETCURSOR, static_cast<WPARAM>(w), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 1);
    EXPECT_EQ(GetCursor(), cross);
    SetCursor(LoadCursorA(0, IDC_ARROW));
    SendMessageA(w, WM_SETCURSOR, static_cast<WPARAM>(w), MAKELPARAM(2, WM_MOUSEMOVE));  // caption
    EXPECT_NE(GetCursor(), cross);
}

TEST_F(WindowClassTest, RecordsAreCheckedBlocksThatHoldAtLeastTheCommonFields) {
    const HWND w = make("KuvPlain");
    EXPECT_EQ(win_free_record(w), 1);
    EXPECT_EQ(win_free_record(w), 0);
    EXPECT_EQ(win_create_record(0, 0), nullptr);

    // A size below the common fields still gives a whole record (flags included).
    WindowRecord* small = win_create_record(w, 4);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->flags, WIN_PLAIN);
    small->status_bar = 99;
    small->flags = WIN_MDI_CHILD;
    EXPECT_EQ(win_record_reset(w, small), 1);
    EXPECT_EQ(small->status_bar, 0u);
    EXPECT_EQ(small->flags, WIN_PLAIN);
    EXPECT_EQ(win_record_reset(w, nullptr), 0);

    // A window word that is not a live block is no record.
    static WindowRecord not_a_block{};
    SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(&not_a_block));
    EXPECT_EQ(win_record(w), nullptr);
    SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(small));
    EXPECT_EQ(win_record(w), small);
}

TEST_F(WindowClassTest, WindowUtilities) {
    const HWND w = make("KuvPlain");
    EXPECT_EQ(win_set_text(w, "Morvanta"), 1);
    char buffer[6];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(win_get_text(w, buffer, 5), 1);
    EXPECT_STREQ(buffer, "Morv");
    EXPECT_EQ(buffer[5], 0);  // the buffer holds max + 1 bytes
    EXPECT_EQ(win_set_text_res(w, 20009), 1);  // " %@PROG% - Message ", expanded
    EXPECT_EQ(win_set_text_res(w, 0), 0);

    // Centring over the owner's window rectangle, clamped at 0.
    const HWND owner = CreateWindowA("KuvPlain", "owner", WS_OVERLAPPEDWINDOW, 100, 50, 400, 300, 0, 0,
                                     app_instance(), nullptr);
    const HWND popup = CreateWindowA("KuvPlain", "popup", WS_POPUP, 0, 0, 100, 60, owner, 0, app_instance(), nullptr);
    win_center(popup);
    RECT r{};
    GetWindowRect(popup, &r);
    EXPECT_EQ(r.left, 100 + (400 - 100) / 2);
    EXPECT_EQ(r.top, 50 + (300 - 60) / 2);
    const HWND big = CreateWindowA("KuvPlain", "big", WS_POPUP, 0, 0, 3000, 3000, owner, 0, app_instance(), nullptr);
    win_center(big);
    GetWindowRect(big, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);

    // The deferred command is posted once.
    win_defer_command(w, 0);
    win_post_deferred_command();
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, w, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    win_defer_command(w, 321);
    win_post_deferred_command();
    win_post_deferred_command();
    ASSERT_TRUE(PeekMessageA(&msg, w, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 321u);
    EXPECT_EQ(msg.lParam, 0);
    EXPECT_FALSE(PeekMessageA(&msg, w, WM_COMMAND, WM_COMMAND, PM_REMOVE));
}

}  // namespace
