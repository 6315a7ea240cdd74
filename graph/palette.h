// The tool palette, class "KuvToolBox": a small captioned child window with one bitmap button per
// drawing tool of the graph editor. Exactly one tool is current and its button stays pressed.
//
// A choice reaches the palette's owner (the owner field of its record, else its parent) through
// the owner's handler table: the tool-chosen slot for a pick, the tool-double-clicked slot for a
// double-click, each with a tool event whose eight extension words are
//     0 tool id   1 id & 0x8000   2 the entry's class   3 its cursor   4 back flag (1 when the
//     palette went back to the previous tool)   5 the palette   6 Shift (0x8000 when held)
//     7 Control (likewise)
// The host describes the palette in a ToolBoxDesc; the palette keeps a copy of it and of the tool
// table (a movable global block, locked only while an operation uses it).
#pragma once

#include <cstdint>

#include "framework/window/wclass.h"
#include "platform/types.h"

inline constexpr char TOOLBOX_CLASS_NAME[] = "KuvToolBox";
inline constexpr int TOOLBOX_CAPTION_FIELD = 32;   // captions of up to 31 characters
inline constexpr int TOOLBOX_BUTTON_SIZE = 27;     // horizontal pixels; as many vertically on screen
inline constexpr int TOOLBOX_LAYOUT_COLUMNS = 2;   // fill columns of `rows` buttons, top to bottom
inline constexpr std::int32_t TOOLBOX_DRAWING_FLAG = 0x8000;
inline constexpr std::int32_t TOOLBOX_SYSTEM_CURSOR = 1;  // the entry's cursor is one of the system's

// Extension words of the tool event.
enum ToolEventWord : int {
    TOOL_WORD_ID, TOOL_WORD_FLAG, TOOL_WORD_CLASS, TOOL_WORD_CURSOR, TOOL_WORD_BACK, TOOL_WORD_PALETTE,
    TOOL_WORD_SHIFT, TOOL_WORD_CTRL,
};

struct ToolEntry {
    std::int32_t bitmap;       // the button's image is the bitmap resource of this number
    std::int32_t tool_id;      // bit 0x8000: a drawing tool
    std::int32_t tool_class;   // passed on with the tool: the type id it draws, or 0
    std::uint16_t cursor_id;   // the cursor resource shown while the tool is current
    HCURSOR cursor;            // in: TOOLBOX_SYSTEM_CURSOR or anything else; out: the loaded cursor
    HWND button;               // filled in when the palette is created
};

struct ToolBoxDesc {
    char caption[TOOLBOX_CAPTION_FIELD];
    std::int32_t x, y;         // in the parent's client area
    std::int32_t tool_count;
    std::int32_t layout;       // TOOLBOX_LAYOUT_COLUMNS, or any other value for rows
    std::int32_t rows;         // buttons per column (layout 2), at least 1
    std::int32_t columns;      // buttons per row (other layouts), at least 1
    std::int32_t margin;       // client edge to the first button
    std::int32_t spacing;      // one button to the next: button size + spacing - 1
    std::int32_t initial_tool;
    std::uint32_t background;  // 0xRRGGBB
    ToolEntry* tools;
};

struct ToolBoxRecord {
    WindowRecord window;
    char caption[TOOLBOX_CAPTION_FIELD];
    std::int32_t x, y, tool_count, layout, rows, columns, margin, spacing, initial_tool;
    std::int32_t current;      // indexes into the tool table
    std::int32_t previous;
    std::uint32_t background;
    HGLOBAL table;             // tool_count ToolEntry records
    ToolEntry* locked;         // the table's address while an operation holds it locked
};

namespace graph {
// The framework's start-up reaches it as toolbox_register_class through the graph hooks: the
// bitmap-button class, then "KuvToolBox".
int toolbox_register_class(HINSTANCE instance);
}  // namespace graph
HandlerTable* toolbox_make_handlers(HWND window);
HWND toolbox_create(HWND parent, const ToolBoxDesc* desc);
// The palette's outer size for a description (what toolbox_create gives the window).
int toolbox_window_size(const ToolBoxDesc* desc, int* width, int* height);

int toolbox_on_create(HWND window, EventRecord* event);
int toolbox_on_close(HWND window, EventRecord* event);
int toolbox_on_destroy(HWND window, EventRecord* event);
int toolbox_on_erase(HWND window, EventRecord* event);
int toolbox_on_command(HWND window, EventRecord* event);

int toolbox_show(HWND palette, int show);
int toolbox_select_tool(HWND palette, std::int32_t tool_id);
void toolbox_reselect(HWND palette);
int toolbox_swap_previous(HWND palette);
std::int32_t toolbox_current_tool(HWND palette);
std::int32_t toolbox_current_flag(HWND palette);
int toolbox_index_of_button(HWND palette, HWND button, ToolBoxRecord* record);
