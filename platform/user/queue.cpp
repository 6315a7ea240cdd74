// The message queue: sending, posting, getting and dispatching messages; timers on the layer's
// clock (virtual when headless, real on a desktop); hooks; nested modal loops.
#include <algorithm>
#include <string>

#include "platform/kernel/clock.h"
#include "platform/script/script.h"
#include "platform/user/backend.h"
#include "platform/user/internal.h"

namespace user {

bool pump_backend_events();  // input.cpp

namespace {

struct Timer {
    HWND window;
    UINT_PTR id;
    UINT elapse;
    DWORD due;
    TIMERPROC proc;
    // Breaks ties between timers with the same due time. It is renewed from timer_order whenever a
    // timer is set or fires, so the one that has waited longest goes first.
    std::uint64_t order;
};

struct Hook {
    HHOOK handle;
    int kind;
    HOOKPROC proc;
};

// The one queue that everything here shares. WM_QUIT, WM_PAINT and WM_TIMER messages are not
// stored by this code; find_message builds them from the quit flag, the windows' paint state and
// the timer list when nothing earlier in its order is ready.
struct QueueState {
    std::deque<MSG> posted;
    bool quit = false;
    int quit_code = 0;
    DWORD last_time = 0;
    POINT last_pt{0, 0};
    // Number of window procedures and timer callbacks now running, counted by DepthGuard. Above
    // zero, a message loop is nested inside one of them.
    int depth = 0;
    std::vector<Timer> timers;
    std::uint64_t timer_order = 0;
    UINT_PTR next_timer_id = 0x100;
    std::vector<Hook> hooks;  // newest first
    HHOOK next_hook = 0x40000;
    DWORD last_activity = 0;
};

QueueState& qs() {
    static QueueState s;
    return s;
}

// Virtual time that may pass with nothing but timers before a loop counts as hanging.
constexpr DWORD kIdleLimitMs = 3600u * 1000u;

struct DepthGuard {
    DepthGuard() { ++qs().depth; }
    ~DepthGuard() { --qs().depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

bool in_range(UINT msg, UINT first, UINT last) {
    if (first == 0 && last == 0) return true;
    return msg >= first && msg <= last;
}

// A filter of 0 takes everything, -1 takes only messages that have no window, and another handle
// takes that window and its children.
bool window_matches(HWND msg_window, HWND filter) {
    if (filter == 0) return true;
    if (filter == static_cast<HWND>(-1)) return msg_window == 0;
    return msg_window == filter || IsChild(filter, msg_window);
}

bool is_key_message(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }

// Runs when a message leaves the queue, not when it is posted. Key and button state therefore
// matches what the program has already received: with Shift down and A down both queued, Shift
// counts as held by the time A is translated.
void note_removed(const MSG& m) {
    auto& s = qs();
    s.last_time = m.time;
    s.last_pt = m.pt;
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: set_key_down(static_cast<int>(m.wParam), true); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: set_key_down(static_cast<int>(m.wParam), false); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: set_key_down(VK_LBUTTON, true); break;
    case WM_LBUTTONUP: set_key_down(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: set_key_down(VK_RBUTTON, true); break;
    case WM_RBUTTONUP: set_key_down(VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: set_key_down(VK_MBUTTON, true); break;
    case WM_MBUTTONUP: set_key_down(VK_MBUTTON, false); break;
    default: break;
    }
    if (m.message != WM_TIMER && m.message != WM_PAINT) s.last_activity = platform_clock_ms();
}

Timer* earliest_timer(HWND filter, bool due_only) {
    auto& s = qs();
    Timer* best = nullptr;
    const DWORD now = platform_clock_ms();
    for (auto& t : s.timers) {
        if (!window_matches(t.window, filter)) continue;
        // The signed difference keeps the test right when the 32-bit clock wraps. With now =
        // 0xFFFFFFF0 and due = 0x00000010 the difference is 32, so the timer is still to come,
        // although due is the smaller number.
        if (due_only && static_cast<std::int32_t>(t.due - now) > 0) continue;
        if (!best || static_cast<std::int32_t>(t.due - best->due) < 0 ||
            (t.due == best->due && t.order < best->order))
            best = &t;
    }
    return best;
}

MSG make_msg(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    MSG msg{};
    msg.hwnd = w;
    msg.message = m;
    msg.wParam = wp;
    msg.lParam = lp;
    msg.time = platform_clock_ms();
    GetCursorPos(&msg.pt);
    return msg;
}

std::string describe_active() {
    const HWND a = GetActiveWindow();
    if (!a) return "no window is active";
    char text[256];
    GetWindowTextA(a, text, sizeof text);
    std::string d = "the active window is \"" + std::string(text) + "\"";
    const std::string tmpl = dialog_template_name(a);
    if (!tmpl.empty()) d += " (dialog " + tmpl + ")";
    return d;
}

// One attempt to find a message. wait: GetMessage / WaitMessage (may take script input and move
// the clock), else PeekMessage.
bool find_message(MSG* out, HWND filter, UINT first, UINT last, bool remove, bool wait) {
    auto& s = qs();
    // Each round tries the sources in a fixed order: posted messages, quit, backend events,
    // painting, due timers. A continue starts again at the top, so input that has just arrived is
    // served before painting and timers.
    for (;;) {
        // A nested loop runs while callers further up may still hold pointers to a window, so dead
        // windows are freed only when no procedure or timer callback is active.
        if (s.depth == 0) free_dead_windows();
        // Posted messages.
        for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
            if (!in_range(it->message, first, last) || !window_matches(it->hwnd, filter)) continue;
            MSG m = *it;
            if (remove) {
                // The message was copied first because erase invalidates the iterator. It leaves
                // the queue before the hook runs, since the hook may itself post or fetch
                // messages; after a swallowed key the scan restarts instead of going on with the
                // old iterator. A peek without removal calls no keyboard hook and changes no key
                // state.
                s.posted.erase(it);
                if (is_key_message(m.message) &&
                    call_hook_chain(WH_KEYBOARD, HC_ACTION, m.wParam, m.lParam) != 0)
                    goto next_round;  // a keyboard hook swallowed the key
                note_removed(m);
            }
            *out = m;
            return true;
        }
        // Quit waits until no posted message matches the filter. The window filter does not apply
        // to it, and a peek without removal leaves the flag set, so it is reported again.
        if (s.quit && in_range(WM_QUIT, first, last)) {
            *out = make_msg(0, WM_QUIT, static_cast<WPARAM>(s.quit_code), 0);
            if (remove) s.quit = false;
            return true;
        }
        if (pump_backend_events()) continue;
        // Nothing is removed for a paint message. The window stays a candidate until it is
        // validated, at the latest by DispatchMessageA.
        if (in_range(WM_PAINT, first, last)) {
            if (const HWND p = next_window_to_paint(filter)) {
                *out = make_msg(p, WM_PAINT, 0, 0);
                return true;
            }
        }
        if (in_range(WM_TIMER, first, last)) {
            if (Timer* t = earliest_timer(filter, true)) {
                *out = make_msg(t->window, WM_TIMER, t->id, reinterpret_cast<LPARAM>(t->proc));
                if (remove) {
                    // The next period counts from now, not from the old due time, so missed
                    // periods collapse into one message. A 50 ms timer due at 100 but fetched at
                    // 230 is next due at 280. The new order puts it behind other timers due at the
                    // same moment.
                    t->due = platform_clock_ms() + t->elapse;
                    t->order = ++s.timer_order;
                    note_removed(*out);
                }
                return true;
            }
        }
        if (!wait) {
            // A polling loop lets a little virtual time pass, so that it ends like a real one.
            platform_clock_advance(1);
            return false;
        }
        {
            const char* waiting_for = nullptr;
            if (script_input_step(waiting_for)) {
                s.last_activity = platform_clock_ms();
                continue;
            }
            // A desktop waits for the person's next action or the next timer, in real time.
            {
                const Timer* next = earliest_timer(filter, false);
                const DWORD now = platform_clock_ms();
                DWORD timeout = DisplayBackend::kWaitForever;
                // An overdue timer gives a timeout of 0. Without that case the unsigned
                // subtraction would wrap to a wait of many days.
                if (next) timeout = static_cast<std::int32_t>(next->due - now) > 0 ? next->due - now : 0;
                if (backend().wait_event(timeout)) continue;
            }
            // A started program runs: real time passes until the next timer or its end.
            {
                const Timer* next = earliest_timer(filter, false);
                const DWORD now = platform_clock_ms();
                const DWORD until = next && static_cast<std::int32_t>(next->due - now) > 0 ? next->due - now : 0;
                // With no timer to bound the wait, it is made in slices of 100 ms, and each
                // successful slice returns to the top to look for new messages.
                if (standins_wait(next ? until : DWORD{100})) {
                    s.last_activity = platform_clock_ms();
                    continue;
                }
            }
            if (Timer* t = earliest_timer(filter, false)) {
                const DWORD now = platform_clock_ms();
                // Removing a timer message does not refresh last_activity, so a program that only
                // ticks reaches this limit even though its loop keeps turning. The unsigned
                // difference also holds across a clock wrap.
                if (now - s.last_activity > kIdleLimitMs) {
                    const std::string what =
                        "the message loop (nothing but timers for an hour; " + describe_active() + ")";
                    script_exhausted(what.c_str());
                }
                // Jumps the clock straight to the due time. The next round then finds the timer
                // due and delivers it, provided the message range admits WM_TIMER.
                if (static_cast<std::int32_t>(t->due - now) > 0) platform_clock_advance(t->due - now);
                continue;
            }
            if (waiting_for) script_fail("the program waits for input (" + describe_active() + "), but " + waiting_for);
            const std::string what = "the message loop (" + describe_active() + ")";
            script_exhausted(what.c_str());
        }
    next_round:;
    }
}

}  // namespace

LRESULT send(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    Window* win = find_window(w);
    if (!win || !win->proc) return 0;
    // Copied out before the call because the procedure may destroy its own window or replace its
    // procedure while it runs.
    const WNDPROC proc = win->proc;
    DepthGuard guard;
    return proc(w, msg, wp, lp);
}

void post(HWND w, UINT msg, WPARAM wp, LPARAM lp) { qs().posted.push_back(make_msg(w, msg, wp, lp)); }

void notify_parent(HWND control, WORD code) {
    Window* w = find_window(control);
    if (!w || !(w->style & WS_CHILD)) return;
    // The control's id goes in the low word and the code in the high word: id 7 with code 2 gives
    // 0x00020007. The parent handles it before this call returns.
    send(w->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w->id), code), static_cast<LPARAM>(control));
}

// Returns true once done() holds and false if quit arrives first. done() is tested before each
// fetch, so a condition met during a dispatch ends the loop without waiting for another message.
bool modal_loop(HWND dialog, int filter_code, const std::function<bool()>& done) {
    while (!done()) {
        MSG m;
        const BOOL r = GetMessageA(&m, 0, 0, 0);
        if (r == 0) {
            // GetMessageA has already cleared the quit flag. Setting it again with the same exit
            // code lets the enclosing loop end too.
            PostQuitMessage(static_cast<int>(m.wParam));
            return false;
        }
        if (r < 0) continue;
        if (CallMsgFilterA(&m, filter_code)) continue;
        // The dialog is looked up in every round, because an earlier dispatch or the filter hook
        // just called may have destroyed it.
        if (dialog && find_window(dialog) && IsDialogMessageA(dialog, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return true;
}

// Timers and hooks are left alone; they have their own resets. Restarting last_activity keeps time
// spent before the reset from counting towards the idle limit.
void queue_reset() {
    auto& s = qs();
    s.posted.clear();
    s.quit = false;
    s.quit_code = 0;
    s.last_activity = platform_clock_ms();
}

void queue_window_gone(HWND window) {
    auto& p = qs().posted;
    p.erase(std::remove_if(p.begin(), p.end(), [window](const MSG& m) { return m.hwnd == window; }), p.end());
}

void timer_kill_window(HWND window) {
    auto& t = qs().timers;
    t.erase(std::remove_if(t.begin(), t.end(), [window](const Timer& x) { return x.window == window; }), t.end());
}

void timers_reset() {
    qs().timers.clear();
    qs().next_timer_id = 0x100;
}

void hooks_reset() { qs().hooks.clear(); }

LRESULT call_hook_chain(int kind, int code, WPARAM wp, LPARAM lp) {
    for (const auto& h : qs().hooks)
        if (h.kind == kind) {
            // Only the newest hook of the kind is called; older ones run if it calls
            // CallNextHookEx. The procedure is copied and the loop left at once, because a hook
            // may remove itself and invalidate h.
            const HOOKPROC proc = h.proc;
            return proc(code, wp, lp);
        }
    return 0;
}

}  // namespace user

using namespace user;

LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (window == HWND_BROADCAST) {
        // Works on a copy of the list, since a receiving procedure may create or destroy top-level
        // windows. The posting variant needs no copy because it runs no window procedure.
        const std::vector<HWND> tops = desktop().children;
        for (HWND h : tops) send(h, message, wparam, lparam);
        return 0;
    }
    return send(window, message, wparam, lparam);
}

BOOL SendNotifyMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    SendMessageA(window, message, wparam, lparam);
    return TRUE;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (window == HWND_BROADCAST) {
        for (HWND h : desktop().children) post(h, message, wparam, lparam);
        return TRUE;
    }
    // A window of 0 is accepted and queues a message without a window. A nonzero handle must name
    // an existing window.
    if (window && !find_window(window)) return FALSE;
    post(window, message, wparam, lparam);
    return TRUE;
}

BOOL PostThreadMessageA(DWORD, UINT message, WPARAM wparam, LPARAM lparam) {
    post(0, message, wparam, lparam);
    return TRUE;
}

void PostQuitMessage(int exit_code) {
    qs().quit = true;
    qs().quit_code = exit_code;
}

BOOL GetMessageA(MSG* msg, HWND window, UINT first, UINT last) {
    if (!msg) return -1;
    if (window && window != static_cast<HWND>(-1) && !find_window(window)) return -1;
    // The result can be ignored: a waiting search returns only when it has a message.
    find_message(msg, window, first, last, true, true);
    // The hook gets a pointer to the caller's message and may change it, so the quit test comes
    // afterwards.
    call_hook_chain(WH_GETMESSAGE, HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(msg));
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageA(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
    if (!msg) return FALSE;
    if (!find_message(msg, window, first, last, (remove & PM_REMOVE) != 0, false)) return FALSE;
    call_hook_chain(WH_GETMESSAGE, HC_ACTION, remove & PM_REMOVE, reinterpret_cast<LPARAM>(msg));
    return TRUE;
}

BOOL WaitMessage() {
    MSG m;
    find_message(&m, 0, 0, 0, false, true);
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg) return 0;
    // A timer set with a callback carries it in lParam. The callback is called directly, bypassing
    // the window procedure, and works for timers without a window as well.
    if (msg->message == WM_TIMER && msg->lParam) {
        const auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        DepthGuard guard;
        proc(msg->hwnd, WM_TIMER, msg->wParam, platform_clock_ms());
        return 0;
    }
    if (!msg->hwnd) return 0;
    const LRESULT r = send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) {
        // A window that does not validate what it was asked to paint would be asked again and
        // again: what one WM_PAINT did not paint stays unpainted. A frame that its BeginPaint
        // would have drawn is drawn now.
        if (Window* w = find_window(msg->hwnd)) {
            // The window was looked up again after the send, because its procedure may have
            // destroyed it while painting.
            validate(*w, nullptr);
            if (w->frame) {
                w->frame = false;
                send(msg->hwnd, WM_NCPAINT, 1, 0);
            }
        }
    }
    return r;
}

namespace {

// Maps a virtual key to a character with US punctuation, or 0 if the key makes none. Caps Lock
// affects letters only.
int char_of_key(int vk, bool shift, bool ctrl, bool caps) {
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives its control code: C is 67, so 67 - 65 + 1 = 3.
        if (ctrl) return vk - 'A' + 1;
        // Shift and Caps Lock cancel each other, so both together give a lowercase letter.
        const bool upper = shift != caps;
        return upper ? vk : vk - 'A' + 'a';
    }
    if (ctrl) {
        if (vk == VK_RETURN) return 10;
        if (vk == VK_BACK) return 127;
        if (vk == VK_ESCAPE) return 27;
        return 0;
    }
    if (vk >= '0' && vk <= '9') {
        static constexpr char shifted[] = ")!@#$%^&*(";
        return shift ? shifted[vk - '0'] : vk;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return '0' + (vk - VK_NUMPAD0);
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_TAB: return '\t';
    case VK_BACK: return '\b';
    case VK_ESCAPE: return 27;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case 0xBA: return shift ? ':' : ';';
    case 0xBB: return shift ? '+' : '=';
    case 0xBC: return shift ? '<' : ',';
    case 0xBD: return shift ? '_' : '-';
    case 0xBE: return shift ? '>' : '.';
    case 0xBF: return shift ? '?' : '/';
    case 0xC0: return shift ? '~' : '`';
    case 0xDB: return shift ? '{' : '[';
    case 0xDC: return shift ? '|' : '\\';
    case 0xDD: return shift ? '}' : ']';
    case 0xDE: return shift ? '"' : '\'';
    default: return 0;
    }
}

}  // namespace

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    const int vk = static_cast<int>(msg->wParam);
    const bool shift = key_down(VK_SHIFT);
    // Ctrl held together with Alt does not count as Ctrl, so such a combination yields the
    // ordinary character instead of a control code.
    const bool ctrl = key_down(VK_CONTROL) && !key_down(VK_MENU);
    const bool caps = GetKeyState(VK_CAPITAL) & 1;
    const int ch = char_of_key(vk, shift, ctrl, caps);
    if (!ch) return FALSE;
    const bool printable = ch >= ' ' && ch != 127;
    // A key-down flagged this way makes no printable character here, but control characters such
    // as Enter, Tab and Backspace are still produced.
    if (printable && msg->message == WM_KEYDOWN && (msg->lParam & kKeyTextApart)) return FALSE;
    const UINT kind = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    MSG c = *msg;
    c.message = kind;
    c.wParam = static_cast<WPARAM>(static_cast<unsigned char>(ch));
    // Goes to the front so that the character follows its own key-down directly. At the back, with
    // A and B both queued, the key-down for B would arrive before the character for A.
    qs().posted.push_front(c);
    return TRUE;
}

BOOL InSendMessage() { return FALSE; }
DWORD GetMessageTime() { return qs().last_time; }
DWORD GetMessagePos() {
    return MAKELONG(static_cast<WORD>(qs().last_pt.x), static_cast<WORD>(qs().last_pt.y));
}

DWORD GetQueueStatus(UINT) {
    auto& s = qs();
    // Reports posted messages only; a pending quit, paint or due timer does not show here.
    return s.posted.empty() ? 0u : 0x00080008u;
}

LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (!proc) return 0;
    DepthGuard guard;
    return proc(window, message, wparam, lparam);
}

// ---- Timers -------------------------------------------------------------------------------------

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    auto& s = qs();
    if (window && !find_window(window)) return 0;
    // The upper bound keeps due times within the range of the signed comparison. An elapse of
    // 0xFFFFFFFF would otherwise give due = now - 1 and look overdue at once.
    elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, 0x7FFFFFFF);
    if (!window) {
        auto it = std::find_if(s.timers.begin(), s.timers.end(),
                               [id](const Timer& t) { return t.window == 0 && id && t.id == id; });
        // Without a window, the caller's id counts only if it names an existing windowless timer,
        // which is then restarted. Otherwise a fresh id is assigned, and the caller must use the
        // returned one.
        if (it == s.timers.end()) id = s.next_timer_id++;
    }
    for (auto& t : s.timers)
        if (t.window == window && t.id == id) {
            t.elapse = elapse;
            t.due = platform_clock_ms() + elapse;
            t.proc = proc;
            t.order = ++s.timer_order;
            return id ? id : 1;
        }
    s.timers.push_back(Timer{window, id, elapse, platform_clock_ms() + elapse, proc, ++s.timer_order});
    // Zero means failure to the caller, so a window timer with id 0 is reported as 1. The stored
    // id stays 0, and that is what WM_TIMER carries and KillTimer matches.
    return id ? id : 1;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    auto& t = qs().timers;
    auto it = std::find_if(t.begin(), t.end(), [&](const Timer& x) { return x.window == window && x.id == id; });
    if (it == t.end()) return FALSE;
    t.erase(it);
    return TRUE;
}

// ---- Hooks ----------------------------------------------------------------------------------------

HHOOK SetWindowsHookExA(int kind, HOOKPROC proc, HINSTANCE, DWORD) {
    if (!proc) return 0;
    auto& s = qs();
    const HHOOK h = s.next_hook++;
    // Inserting at the front keeps the list newest first, which call_hook_chain and CallNextHookEx
    // rely on.
    s.hooks.insert(s.hooks.begin(), Hook{h, kind, proc});
    return h;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    auto& h = qs().hooks;
    auto it = std::find_if(h.begin(), h.end(), [hook](const Hook& x) { return x.handle == hook; });
    if (it == h.end()) return FALSE;
    h.erase(it);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wparam, LPARAM lparam) {
    auto& h = qs().hooks;
    auto it = std::find_if(h.begin(), h.end(), [hook](const Hook& x) { return x.handle == hook; });
    // The position in the chain is found by handle, so a hook that has already been removed ends
    // the chain with 0.
    if (it == h.end()) return 0;
    const int kind = it->kind;
    for (++it; it != h.end(); ++it)
        if (it->kind == kind) {
            const HOOKPROC proc = it->proc;
            return proc(code, wparam, lparam);
        }
    return 0;
}

BOOL CallMsgFilterA(MSG* msg, int code) {
    if (!msg) return FALSE;
    // The system-wide filter is asked first. If it returns nonzero, the message counts as handled
    // and the WH_MSGFILTER hooks are not called.
    if (call_hook_chain(WH_SYSMSGFILTER, code, 0, reinterpret_cast<LPARAM>(msg))) return TRUE;
    return call_hook_chain(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(msg)) ? TRUE : FALSE;
}
