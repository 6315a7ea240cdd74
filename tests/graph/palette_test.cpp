// The tool palette: the layout of its buttons, the choice of a tool by a click, by
// toolbox_select_tool and by a double-click (which goes back to the tool before), the notices the
// owner receives, and hiding on close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/display.h"
#include "framework/window/bmpbtn.h"
#include "graph/palette.h"
#include "graph/support/graph_env.h"
#include "graph/support/tool_palette.h"
#include "platform/kernel/resource.h"
#include "platform/user/user.h"

namespace {

constexpr char kOwnerClass[] = "PaletteTestOwner";
// Notices in the order they arrive. It is a global because the table's handlers are plain
// functions that cannot reach the fixture; SetUp empties it so one test's notices do not show up
// in the next.
std::vector<std::string> g_notices;

// Turns one notice into a line such as "chosen 32834 back 0 flag 32768", so that a test can
// compare kind, tool, order and number of notices in a single vector comparison. The back word is
// 1 when the palette returns to the tool before, 0 for a fresh choice.
int on_tool(HWND, EventRecord* event, const char* kind) {
    const std::int32_t* w = event->tool.words;
    g_notices.push_back(std::string(kind) + " " + std::to_string(w[TOOL_WORD_ID]) + " back " +
                        std::to_string(w[TOOL_WORD_BACK]) + " flag " + std::to_string(w[TOOL_WORD_FLAG]));
    return 1;
}
int on_chosen(HWND window, EventRecord* event) { return on_tool(window, event, "chosen"); }
int on_double(HWND window, EventRecord* event) { return on_tool(window, event, "double"); }

// Builds the owner's handler table for win_register_class. The creation handler reports failure
// when no record can be made, and both tool handlers end in on_tool, differing only in the word
// they put first.
HandlerTable* owner_factory(HWND window) {
    HandlerTable* table = win_create_handler_table(window);
    if (!table) return nullptr;
    table->on_create = [](HWND w, EventRecord*) { return win_create_record(w, 0) ? 1 : 0; };
    table->on_tool_chosen = on_chosen;
    table->on_tool_double = on_double;
    return table;
}

class PaletteTest : public GraphEnv {
protected:
    // Both classes must be registered before the owner window is created from one of them. The
    // palettes are opened later by each test, since their descriptors differ.
    void SetUp() override {
        GraphEnv::SetUp();
        g_notices.clear();
        ASSERT_EQ(graph::toolbox_register_class(PLATFORM_INSTANCE), 1);
        ASSERT_EQ(win_register_class(kOwnerClass, nullptr, nullptr, owner_factory), 1);
        owner_ = CreateWindowExA(0, kOwnerClass, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0,
                                 nullptr);
        ASSERT_NE(owner_, 0u);
        tools_ = palette_tools();
    }
    void TearDown() override {
        DestroyWindow(owner_);
        GraphEnv::TearDown();
    }
    // The descriptor is a copy that ends with this call, but the tool entries it points to are the
    // caller's: creation writes the button handles into them, and place and click depend on those.
    HWND open(ToolBoxDesc desc) {
        HWND p = toolbox_create(owner_, &desc);
        pump();
        return p;
    }
    // The button's top-left corner in the palette's client area.
    static POINT place(HWND palette, HWND button) {
        RECT r{};
        GetWindowRect(button, &r);
        POINT at{r.left, r.top};
        ScreenToClient(palette, &at);
        return at;
    }
    // A click (or double-click) on a tool's button, as the script's mouse gives it.
    void click(int index, bool twice = false) {
        // Works only after a palette was opened over tools_, which supplies the button handle. The
        // point lies 5 pixels inside the button's corner and is given in the owner's client area,
        // although the button belongs to the palette.
        RECT r{};
        GetWindowRect(tools_[static_cast<std::size_t>(index)].button, &r);
        POINT at{r.left + 5, r.top + 5};
        ScreenToClient(owner_, &at);
        const std::string xy = std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
        const std::string lines = twice ? "mouse dblclick left " + xy : "mouse down left " + xy + "mouse up left " + xy;
        script(lines.c_str());
        pump_script();
    }
    HWND owner_ = 0;
    std::array<ToolEntry, 14> tools_{};
};

TEST_F(PaletteTest, ButtonsFillColumnsOrRowsAndTheWindowFitsThem) {
    // Vertical steps go through the display's pixel ratio, so the expected y values use h, while
    // the x values are written out from a width of 27.
    const int h = display_xpix_to_ypix(TOOLBOX_BUTTON_SIZE);
    struct Case {
        int layout, rows, columns, spacing;
        std::vector<POINT> places;  // of the seven buttons
        int width;
    } cases[] = {
        // Three rows: columns of 3, 3 and 1 buttons, top to bottom; spacing 1 puts them side by side.
        {2, 3, 1, 1, {{2, 2}, {2, 2 + h}, {2, 2 + 2 * h}, {29, 2}, {29, 2 + h}, {29, 2 + 2 * h}, {56, 2}}, 27 * 3 + 6},
        // Four columns: rows of 4 and 3, left to right; spacing 0 overlaps neighbours by a pixel.
        {1, 1, 4, 0, {{2, 2}, {28, 2}, {54, 2}, {80, 2}, {2, 1 + h}, {28, 1 + h}, {54, 1 + h}}, 27 * 4 + 6 - 3},
    };
    for (const Case& c : cases) {
        // Fresh entries for each case: a handle left by the palette before would let the check for
        // a null button pass wrongly.
        auto tools = palette_tools();
        ToolBoxDesc d = palette_desc(tools.data(), 7);
        // Layout 2 goes by rows and layout 1 by columns; the other count is 1 in both cases, yet
        // seven buttons still spread over three columns or two rows.
        d.layout = c.layout, d.rows = c.rows, d.columns = c.columns, d.spacing = c.spacing;
        HWND palette = open(d);
        ASSERT_NE(palette, 0u);
        for (int i = 0; i < 7; ++i) {
            ASSERT_NE(tools[static_cast<std::size_t>(i)].button, 0u) << i;
            const POINT at = place(palette, tools[static_cast<std::size_t>(i)].button);
            EXPECT_EQ(at.x, c.places[static_cast<std::size_t>(i)].x) << "layout " << c.layout << " button " << i;
            EXPECT_EQ(at.y, c.places[static_cast<std::size_t>(i)].y) << "layout " << c.layout << " button " << i;
        }
        RECT outer{};
        GetWindowRect(palette, &outer);
        // The width is that of the whole window, not its client area: 27 * 3 + 6 = 87 for three
        // columns, and 27 * 4 + 6 - 3 = 111 for four, where three overlaps take a pixel each.
        EXPECT_EQ(outer.right - outer.left, c.width) << c.layout;
        DestroyWindow(palette);
    }
}

TEST_F(PaletteTest, CreationLoadsCursorsAndPressesTheInitialTool) {
    ToolBoxDesc d = palette_desc(tools_.data(), static_cast<int>(tools_.size()));
    d.initial_tool = GED_TOOL_RECT;
    HWND palette = open(d);
    ASSERT_NE(palette, 0u);
    EXPECT_EQ(toolbox_current_tool(palette), GED_TOOL_RECT);
    EXPECT_EQ(toolbox_current_flag(palette), 0x8000);
    EXPECT_EQ(tools_[1].cursor, LoadCursorA(PLATFORM_INSTANCE, MAKEINTRESOURCE(24201))) << "the program's zoom cursor";
    // Without this check, two failed loads would compare equal above.
    EXPECT_NE(tools_[1].cursor, 0u);
    EXPECT_EQ(tools_[0].cursor, LoadCursorA(0, MAKEINTRESOURCE(kArrowCursor))) << "the system's arrow";
    // The pressed state is a bit in the button's window style, so it is read from there and not
    // from the palette.
    EXPECT_EQ(GetWindowLongA(tools_[7].button, GWL_STYLE) & BMPBTN_CHECKED, static_cast<LONG>(BMPBTN_CHECKED));
    EXPECT_EQ(GetWindowLongA(tools_[0].button, GWL_STYLE) & BMPBTN_CHECKED, 0);
    EXPECT_TRUE(g_notices.empty()) << "opening chooses nothing";
    EXPECT_EQ(toolbox_current_tool(0), -1);
    EXPECT_EQ(toolbox_current_flag(0), -1);
}

TEST_F(PaletteTest, ClicksAndSelectionNotifyTheOwner) {
    HWND palette = open(palette_desc(tools_.data(), static_cast<int>(tools_.size())));
    click(7);  // rectangle
    EXPECT_EQ(toolbox_current_tool(palette), GED_TOOL_RECT);
    EXPECT_EQ(toolbox_select_tool(palette, GED_TOOL_LINE), 1);
    EXPECT_EQ(toolbox_select_tool(palette, GED_TOOL_LINE), 1) << "again: the owner hears it again";
    EXPECT_EQ(toolbox_select_tool(palette, 32842), 0) << "no such tool";
    // Choosing the line tool twice did not make it its own predecessor: the swap still goes back
    // to the rectangle, 32834, with back set to 1. The refused 32842 leaves no notice and does not
    // disturb this either.
    EXPECT_EQ(toolbox_swap_previous(palette), 1);
    const std::vector<std::string> want{"chosen 32834 back 0 flag 32768", "chosen 32833 back 0 flag 32768",
                                        "chosen 32833 back 0 flag 32768", "chosen 32834 back 1 flag 32768"};
    EXPECT_EQ(g_notices, want);
    EXPECT_EQ(GetWindowLongA(tools_[6].button, GWL_STYLE) & BMPBTN_CHECKED, 0) << "only the current one pressed";
    EXPECT_EQ(GetWindowLongA(tools_[7].button, GWL_STYLE) & BMPBTN_CHECKED, static_cast<LONG>(BMPBTN_CHECKED));
}

TEST_F(PaletteTest, DoubleClickAppliesTheToolAndGoesBack) {
    HWND palette = open(palette_desc(tools_.data(), static_cast<int>(tools_.size())));
    click(2, true);  // zoom in, from the select tool
    // One double-click gives three notices in this order: the tool is chosen, then applied, then
    // the select tool returns with back 1. An owner must therefore act on the double notice before
    // the last one changes the tool.
    const std::vector<std::string> want{"chosen 4 back 0 flag 0", "double 4 back 0 flag 0", "chosen 1 back 1 flag 0"};
    EXPECT_EQ(g_notices, want);
    EXPECT_EQ(toolbox_current_tool(palette), GED_TOOL_SELECT);
}

TEST_F(PaletteTest, CloseHidesAndShowBringsItBack) {
    HWND palette = open(palette_desc(tools_.data(), static_cast<int>(tools_.size())));
    toolbox_select_tool(palette, GED_TOOL_TEXT);
    // Default handling of WM_CLOSE would destroy the window. SendMessageA returns only once the
    // message is handled, so the checks need no pump.
    SendMessageA(palette, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(palette));
    EXPECT_FALSE(IsWindowVisible(palette));
    EXPECT_EQ(toolbox_show(palette, 1), 1);
    EXPECT_TRUE(IsWindowVisible(palette));
    // The choice outlives hiding, so showing the palette again does not go back to the initial
    // tool.
    EXPECT_EQ(toolbox_current_tool(palette), GED_TOOL_TEXT);
    EXPECT_EQ(toolbox_show(0, 1), 0);
}

}  // namespace
