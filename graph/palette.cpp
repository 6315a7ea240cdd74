// The tool palette window: its class, creation and layout of the buttons, and the choice of the
// current tool with the notices to the owner.
#include "graph/palette.h"

#include <cstdio>
#include <utility>

#include "framework/base/appval.h"
#include "framework/base/display.h"
#include "framework/base/mem.h"
#include "framework/draw/dc.h"
#include "framework/window/bmpbtn.h"
#include "platform/kernel/memory.h"
#include "platform/user/user.h"

namespace {

// Shows a captioned child window of picture buttons, one of them the current tool, and reports
// each choice to the owner. The descriptor given to toolbox_create reaches toolbox_on_create as
// the window's creation parameter and is copied into the window's record and a global-memory tool
// table. Later operations lock that table, move the record's current and previous indices, and
// call the owner's handler slot directly. A double-click reports the tool and then returns to the
// previous one. The class must be registered before a palette is created.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr DWORD kButtonStyle = BMPBTN_BORDER;  // an image button framed by its pen
constexpr WORD kPicked = BMPBTN_N_PICKED;       // 0x201: the left button went down on a button
constexpr WORD kDoubleClicked = BMPBTN_N_DBLCLK;  // 0x203

// Rounds up: 10 tools in runs of 4 give (10 + 3) / 4 = 3. A run length of zero or less gives 0
// instead of a division by zero.
int ceil_div(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }

ToolBoxRecord* record_of(HWND palette) {
    return palette ? reinterpret_cast<ToolBoxRecord*>(win_record(palette)) : nullptr;
}

// The tool table held locked for one operation; unlocked when it goes. An operation that runs
// inside another (the swap after a double-click) uses the lock already held.
class LockedTable {
public:
    explicit LockedTable(ToolBoxRecord* record) : record_(record) {
        // A non-null locked pointer means an outer guard is at work. This one then owns nothing,
        // and its destructor leaves the lock to the outer guard.
        if (!record_ || record_->locked || !record_->table) return;
        record_->locked = static_cast<ToolEntry*>(GlobalLock(record_->table));
        owns_ = record_->locked != nullptr;
    }
    ~LockedTable() {
        if (!owns_) return;
        GlobalUnlock(record_->table);
        record_->locked = nullptr;
    }
    // A copy would unlock the same table a second time.
    LockedTable(const LockedTable&) = delete;
    LockedTable& operator=(const LockedTable&) = delete;
    // Also true for an inner guard that merely borrows the lock. False means there is no table or
    // the lock failed, and operator[] must not be used.
    explicit operator bool() const { return record_ && record_->locked; }
    ToolEntry& operator[](int i) const { return record_->locked[i]; }

private:
    ToolBoxRecord* record_;
    bool owns_ = false;
};

bool valid_index(const ToolBoxRecord* record, int index) { return index >= 0 && index < record->tool_count; }

// Changes only the look of the button; the callers keep current and previous in step. An index out
// of range or an entry without a button is passed over.
void press(const LockedTable& table, const ToolBoxRecord* record, int index, bool on) {
    if (!valid_index(record, index)) return;
    if (HWND button = table[index].button) on ? bmpbtn_check(button) : bmpbtn_uncheck(button);
}

// The high bit of GetKeyState means the key is down; the low toggle bit is dropped, so the result
// is exactly 0x8000 or 0.
std::int32_t held(int virtual_key) { return (GetKeyState(virtual_key) & 0x8000) ? 0x8000 : 0; }

// Hands the current tool to the owner's tool-chosen (or tool-double-clicked) slot.
void notify_owner(HWND palette, ToolBoxRecord* record, const LockedTable& table, int back, bool double_click) {
    if (!valid_index(record, record->current)) return;
    // An owner set in the window record takes precedence over the parent window.
    HWND owner = record->window.owner ? record->window.owner : GetParent(palette);
    HandlerTable* handlers = owner ? win_handler_table(owner) : nullptr;
    if (!handlers) return;
    WindowRecord* owner_record = handlers->get_record ? handlers->get_record(owner) : nullptr;
    EventRecord event{};
    evt_init(&event, handlers, owner_record, owner, 0, 0, 0);
    // Reads the current index, so callers must update it before they notify.
    const ToolEntry& entry = table[record->current];
    std::int32_t* w = event.tool.words;
    w[TOOL_WORD_ID] = entry.tool_id;
    w[TOOL_WORD_FLAG] = entry.tool_id & TOOLBOX_DRAWING_FLAG;
    w[TOOL_WORD_CLASS] = entry.tool_class;
    w[TOOL_WORD_CURSOR] = static_cast<std::int32_t>(entry.cursor);
    w[TOOL_WORD_BACK] = back;
    w[TOOL_WORD_PALETTE] = static_cast<std::int32_t>(palette);
    w[TOOL_WORD_SHIFT] = held(VK_SHIFT);
    w[TOOL_WORD_CTRL] = held(VK_CONTROL);
    Handler slot = double_click ? handlers->on_tool_double : handlers->on_tool_chosen;
    // The owner runs while the table is still locked; a palette function it calls from here
    // borrows that lock.
    if (slot) slot(owner, &event);
    if (handlers->release_record && owner_record) handlers->release_record(owner_record);
}

HCURSOR load_cursor(const ToolEntry& entry) {
    const LPCSTR id = MAKEINTRESOURCE(entry.cursor_id);
    // The cursor field serves as input here: the system marker picks a system cursor, anything
    // else a resource of the application. The caller then overwrites the field with the loaded
    // handle.
    return entry.cursor == TOOLBOX_SYSTEM_CURSOR ? LoadCursorA(0, id) : LoadCursorA(app_instance(), id);
}

}  // namespace

int graph::toolbox_register_class(HINSTANCE instance) {
    // The button class comes first because toolbox_on_create makes the buttons.
    if (!bmpbtn_register_class(instance)) return 0;
    return win_register_class(TOOLBOX_CLASS_NAME, nullptr, nullptr, toolbox_make_handlers);
}

HandlerTable* toolbox_make_handlers(HWND window) {
    HandlerTable* table = win_create_handler_table(window);
    if (!table) return nullptr;
    table->on_create = toolbox_on_create;
    table->on_close = toolbox_on_close;
    table->on_destroy = toolbox_on_destroy;
    table->on_erase = toolbox_on_erase;
    table->on_command = toolbox_on_command;
    return table;
}

// Computes the outer size that holds the button grid laid out by toolbox_on_create, so the two
// must change together.
int toolbox_window_size(const ToolBoxDesc* desc, int* width, int* height) {
    if (!desc || !width || !height) return 0;
    const int h = display_xpix_to_ypix(TOOLBOX_BUTTON_SIZE);
    int across = 0, down = 0;
    // In this layout the rows are fixed and tools fill downward: 10 tools in 4 rows need 3
    // columns. The other layout fixes the columns and fills across.
    if (desc->layout == TOOLBOX_LAYOUT_COLUMNS) {
        down = desc->rows;
        across = ceil_div(desc->tool_count, desc->rows);
    } else {
        across = desc->columns;
        down = ceil_div(desc->tool_count, desc->columns);
    }
    *width = (desc->spacing - 1) * (across - 1) + 2 * desc->margin + TOOLBOX_BUTTON_SIZE * across + 2;
    *height = (desc->spacing - 1) * (down - 1) + GetSystemMetrics(SM_CYCAPTION) + 2 * desc->margin + h * down + 1;
    return 1;
}

// The descriptor need only last for this call, since toolbox_on_create runs inside CreateWindowExA
// and copies what is kept.
HWND toolbox_create(HWND parent, const ToolBoxDesc* desc) {
    int width = 0, height = 0;
    if (!toolbox_window_size(desc, &width, &height)) return 0;
    char title[TOOLBOX_CAPTION_FIELD] = "";
    // The precision limits how many characters are read, so a caption that fills its field needs
    // no terminator.
    std::snprintf(title, sizeof title, "%.*s", TOOLBOX_CAPTION_FIELD - 1, desc->caption);
    // The palette floats over its parent's other children (the editor's view fills the whole client
    // area): it goes to the top of the z-order, and as it stands over what lies beneath it, it is
    // painted again after a sibling below it painted.
    HWND palette = CreateWindowExA(WS_EX_TRANSPARENT, TOOLBOX_CLASS_NAME, title, WS_CHILD | WS_VISIBLE | WS_CAPTION,
                                   desc->x, desc->y, width, height, parent, 0, app_instance(),
                                   const_cast<ToolBoxDesc*>(desc));
    if (palette) {
        SetWindowPos(palette, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ShowWindow(palette, SW_SHOW);
        UpdateWindow(palette);
    }
    return palette;
}

int toolbox_on_create(HWND window, EventRecord* event) {
    if (!event) return 0;
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(event->lparam);
    const auto* desc = create ? static_cast<const ToolBoxDesc*>(create->lpCreateParams) : nullptr;
    auto* record = reinterpret_cast<ToolBoxRecord*>(win_create_record(window, sizeof(ToolBoxRecord)));
    if (!record || !desc) return 0;
    std::snprintf(record->caption, sizeof record->caption, "%.*s", TOOLBOX_CAPTION_FIELD - 1, desc->caption);
    record->x = desc->x;
    record->y = desc->y;
    // A negative count becomes 0 before it enters the unsigned size calculation below.
    record->tool_count = desc->tool_count > 0 ? desc->tool_count : 0;
    record->layout = desc->layout;
    record->rows = desc->rows;
    record->columns = desc->columns;
    record->margin = desc->margin;
    record->spacing = desc->spacing;
    record->initial_tool = desc->initial_tool;
    record->background = desc->background;
    // Index 0 stands until the initial tool is met in the loop; if its id is not in the list, the
    // first entry stays current with no button pressed.
    record->current = record->previous = 0;
    record->table = gmem_alloc(static_cast<DWORD>(sizeof(ToolEntry)) * static_cast<DWORD>(record->tool_count));
    const LockedTable table(record);
    if (!table) return 0;

    BmpBtnCreateData data{};
    data.background = kWhite;
    data.second = kWhite;
    data.pen_colour = kBlack;
    data.x_inset = data.y_inset = 1;
    const int h = display_xpix_to_ypix(TOOLBOX_BUTTON_SIZE);
    // The step is one pixel short of size plus spacing, matching the spacing terms in
    // toolbox_window_size.
    const int step_x = record->spacing + TOOLBOX_BUTTON_SIZE - 1, step_y = record->spacing + h - 1;
    int x = record->margin, y = record->margin, i = 0;
    for (int k = 0; k < record->tool_count && desc->tools; ++k) {
        // A reference into the caller's array: the button and cursor are written there as well as
        // into the table, so the array must be writable.
        ToolEntry& entry = desc->tools[k];
        DWORD style = kButtonStyle;
        if (entry.tool_id == record->initial_tool) {
            style |= BMPBTN_CHECKED;
            record->current = record->previous = k;
        }
        char name[16];
        // The picture is named by its number in decimal, so 120 becomes "120"; 16 characters hold
        // any 32-bit value with its sign.
        std::snprintf(name, sizeof name, "%d", entry.bitmap);
        entry.button = bmpbtn_create(app_instance(), window, name, 0, &data, style, x, y, TOOLBOX_BUTTON_SIZE, h);
        if (entry.button) {
            ShowWindow(entry.button, SW_SHOW);
            entry.cursor = load_cursor(entry);
        } else {
            // A tool whose button failed keeps its entry, so table indices still match the
            // descriptor's order.
            entry.cursor = 0;
        }
        // i counts places within the current run. With 4 rows, tools 0 to 3 go down the first
        // column, then tool 4 resets y to the margin and moves x one step right.
        if (record->layout == TOOLBOX_LAYOUT_COLUMNS) {
            if (i == record->rows - 1) {
                i = 0, y = record->margin, x += step_x;
            } else {
                ++i, y += step_y;
            }
        } else if (i == record->columns - 1) {
            i = 0, x = record->margin, y += step_y;
        } else {
            ++i, x += step_x;
        }
        table[k] = entry;
    }
    return 1;
}

// Closing only hides the window, so the buttons and the current tool survive until toolbox_show
// brings it back.
int toolbox_on_close(HWND window, EventRecord*) {
    ShowWindow(window, SW_HIDE);
    return 1;
}

int toolbox_on_destroy(HWND window, EventRecord*) {
    if (ToolBoxRecord* record = record_of(window)) {
        gmem_free(record->table);
        // Once the handle is 0, LockedTable tests false and the tool operations give up early.
        record->table = 0;
        record->locked = nullptr;
    }
    return 1;
}

// Returns 1 when the erase was handled. Without an area only the background colour is set.
int toolbox_on_erase(HWND window, EventRecord* event) {
    ToolBoxRecord* record = record_of(window);
    if (!record || !event || !event->paint.dc) return 0;
    dc_set_back_color(event->paint.dc, record->background);
    if (event->paint.area) dc_erase_rect(event->paint.dc, event->paint.area);
    return 1;
}

int toolbox_on_command(HWND window, EventRecord* event) {
    ToolBoxRecord* record = record_of(window);
    if (!record || !event) return 1;
    const LockedTable table(record);
    if (!table) return 1;
    const WORD code = HIWORD(event->wparam);
    const auto button = static_cast<HWND>(event->lparam);
    if (code == kPicked && button) {
        // The old button is released before the new one is pressed, so picking the current tool
        // again leaves it down.
        press(table, record, record->current, false);
        bmpbtn_check(button);
        // With current 2 and previous 0, picking button 5 gives previous 2 and current 5. The old
        // index must be saved before it is replaced.
        record->previous = record->current;
        record->current = toolbox_index_of_button(window, button, record);
        notify_owner(window, record, table, 0, false);
        return 1;
    }
    if (code == kDoubleClicked) {
        // The first click of the pair has already made the tool current. Continuing with tool 5
        // picked after tool 2, the owner gets the double-click notice for 5, then the swap makes 2
        // current again and reports it with the back word set to 1.
        notify_owner(window, record, table, 0, true);
        toolbox_swap_previous(window);
        return 1;
    }
    return 0;
}

int toolbox_show(HWND palette, int show) {
    if (!palette) return 0;
    ShowWindow(palette, show ? SW_SHOWNORMAL : SW_HIDE);
    UpdateWindow(palette);
    return 1;
}

int toolbox_select_tool(HWND palette, std::int32_t tool_id) {
    ToolBoxRecord* record = record_of(palette);
    if (!record) return 0;
    const LockedTable table(record);
    if (!table) return 0;
    int found = -1;
    for (int k = 0; k < record->tool_count && found < 0; ++k)
        if (table[k].tool_id == tool_id) found = k;
    if (found < 0) return 0;
    // Selecting the current tool again keeps previous as it was, but the owner is still notified.
    // An unknown id returned 0 above, with no notice.
    if (found != record->current) {
        press(table, record, record->current, false);
        press(table, record, found, true);
        record->previous = record->current;
        record->current = found;
    }
    notify_owner(palette, record, table, 0, false);
    return 1;
}

void toolbox_reselect(HWND palette) {
    // Goes through the normal selection, so the owner hears of it even if the initial tool is
    // already current.
    if (ToolBoxRecord* record = record_of(palette)) toolbox_select_tool(palette, record->initial_tool);
}

int toolbox_swap_previous(HWND palette) {
    ToolBoxRecord* record = record_of(palette);
    if (!record) return 0;
    const LockedTable table(record);
    if (!table) return 0;
    // Release comes before press because both indices can name the same button, which must end up
    // pressed.
    press(table, record, record->current, false);
    press(table, record, record->previous, true);
    std::swap(record->current, record->previous);
    notify_owner(palette, record, table, 1, false);
    return 1;
}

std::int32_t toolbox_current_tool(HWND palette) {
    // -1 means no palette or no usable table; a missing record or an index out of range gives 0.
    if (!palette) return -1;
    ToolBoxRecord* record = record_of(palette);
    if (!record) return 0;
    const LockedTable table(record);
    if (!table) return -1;
    return valid_index(record, record->current) ? table[record->current].tool_id : 0;
}

std::int32_t toolbox_current_flag(HWND palette) {
    const std::int32_t tool = toolbox_current_tool(palette);
    // The failure value needs its own test: all bits of -1 are set, so masking it would look like
    // a raised drawing flag.
    if (!palette || !record_of(palette) || tool == -1) return -1;
    return tool & TOOLBOX_DRAWING_FLAG;
}

// Reads the locked pointer directly, so the caller must hold a LockedTable. With no lock or an
// unknown button the current index comes back, which leaves the choice unchanged.
int toolbox_index_of_button(HWND, HWND button, ToolBoxRecord* record) {
    if (!record) return 0;
    for (int k = 0; record->locked && k < record->tool_count; ++k)
        if (record->locked[k].button == button) return k;
    return record->current;
}
