// The tool palette a host of the graph editor shows: one button per tool the editor knows, two
// columns of seven, with the bitmaps and cursors of resources/graph_tools.rc.
#pragma once

#include <array>

#include "graph/palette.h"
#include "graph/symclass.h"
#include "graph/tools.h"
#include "platform/user/user.h"

inline constexpr std::uint16_t kArrowCursor = 32512;  // the system's arrow
inline constexpr std::uint16_t kCrossCursor = 32515;  // and cross

// A fresh table (the palette writes the buttons and cursors into it).
inline std::array<ToolEntry, 14> palette_tools() {
    constexpr std::int32_t kSystem = TOOLBOX_SYSTEM_CURSOR;
    return {{
        {24101, GED_TOOL_SELECT, 0, kArrowCursor, kSystem, 0},
        {24102, GED_TOOL_ZOOM_RECT, 0, 24201, 0, 0},
        {24103, GED_TOOL_ZOOM_IN, 0, 24201, 0, 0},
        {24104, GED_TOOL_ZOOM_OUT, 0, 24201, 0, 0},
        {24105, GED_TOOL_WHOLE_GRAPH, 0, 24204, 0, 0},
        {24106, GED_TOOL_DELETE, 0, 24202, 0, 0},
        {24107, GED_TOOL_LINE, SYM_LINE, kCrossCursor, kSystem, 0},
        {24108, GED_TOOL_RECT, SYM_RECTANGLE, kCrossCursor, kSystem, 0},
        {24109, GED_TOOL_ELLIPSE, SYM_ELLIPSE, kCrossCursor, kSystem, 0},
        {24110, GED_TOOL_ROUND_RECT, SYM_OVAL, kCrossCursor, kSystem, 0},
        {24111, GED_TOOL_TEXT, SYM_TEXT, kCrossCursor, kSystem, 0},
        {24112, GED_TOOL_POLYLINE, SYM_POLYLINE, kCrossCursor, kSystem, 0},
        {24113, GED_TOOL_POLYGON, SYM_POLYGON, kCrossCursor, kSystem, 0},
        {24114, GED_TOOL_LINK, SYM_LINK, 24203, 0, 0},
    }};
}

inline ToolBoxDesc palette_desc(ToolEntry* tools, int count, int x = 4, int y = 4) {
    ToolBoxDesc d{};
    std::snprintf(d.caption, sizeof d.caption, "%s", "Tools");
    d.x = x;
    d.y = y;
    d.tool_count = count;
    d.layout = TOOLBOX_LAYOUT_COLUMNS;
    d.rows = 7;
    d.columns = 1;
    d.margin = 2;
    d.spacing = 1;
    d.initial_tool = GED_TOOL_SELECT;
    d.background = 0xC0C0C0;
    d.tools = tools;
    return d;
}
