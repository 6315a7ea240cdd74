// The page-selection control: page numbering on the grid, clicks that toggle a page or every page
// and tell the parent, XOR marks that vanish when drawn twice, and repainting on a colour change.
#include <gtest/gtest.h>

#include <vector>

#include "graph/graphdoc.h"
#include "graph/pagesel.h"
#include "graph/shapes.h"
#include "graph/support/graph_env.h"
#include "graph/sym.h"
#include "graph/view.h"
#include "graph/viewport.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

constexpr int kPickerId = 115;
std::vector<WPARAM> g_commands;

LRESULT parent_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND) g_commands.push_back(wp);
    return DefWindowProcA(w, m, wp, lp);
}

class PagePicker : public GraphEnv {
protected:
    void SetUp() override {
        GraphEnv::SetUp();
        g_commands.clear();
        ASSERT_EQ(selpage_register_class(0), 1);
        parent = plain_window("PickerParent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 360, 260, parent_proc);
        control = CreateWindowExA(0, SELPAGE_CLASS_NAME, "", WS_CHILD | WS_VISIBLE, 10, 10, 300, 200, parent,
                                  static_cast<HMENU>(kPickerId), 0, nullptr);
        ASSERT_NE(control, 0u);
        graph_ = graph::graph_create(0);
        // Two rows of three pages, 10000 x 8000 units each, the top-left page at (0, 8000).
        graph::graph_add_symbol(graph_, rect_create(&shape));
        ASSERT_EQ(selpage_setup(control, 0, graph_, &grid, &page, 2, 3, 0), 1);
        record = selpage_record(control);
        ASSERT_NE(record, nullptr);
        ASSERT_NE(record->view, nullptr);
        pump();
    }
    void TearDown() override {
        DestroyWindow(parent);
        GraphEnv::TearDown();
    }
    // A button message at the device point of the model point, as the mouse would send it.
    void press(UINT message, Point model) {
        const Point d = vp_to_device(&record->view->viewport, model);
        SendMessageA(record->view_window, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0,
                     MAKELPARAM(static_cast<WORD>(d.x), static_cast<WORD>(d.y)));
        pump();
    }
    std::vector<int> chosen() {
        std::vector<std::int32_t> flags(static_cast<std::size_t>(record->page_count));
        selpage_read_selection(control, flags.data());
        return {flags.begin(), flags.end()};
    }
    std::vector<COLORREF> pixels() {
        RECT r{};
        GetClientRect(record->view_window, &r);
        const HDC dc = GetDC(record->view_window);
        std::vector<COLORREF> out;
        for (int y = 0; y < r.bottom; y += 2)
            for (int x = 0; x < r.right; x += 2) out.push_back(GetPixel(dc, x, y));
        ReleaseDC(record->view_window, dc);
        return out;
    }

    const Rect page{0, 0, 10000, 8000};
    const Rect grid{0, -8000, 30000, 8000};
    const Rect shape{2000, -6000, 26000, 6000};
    HWND parent = 0, control = 0;
    SelPageRecord* record = nullptr;
};

TEST_F(PagePicker, PagesAreNumberedAcrossEachRowFromTheTopLeft) {
    const struct {
        int page;
        Rect rect;
    } cases[] = {
        {1, {0, 0, 10000, 8000}},
        {3, {20000, 0, 30000, 8000}},
        {4, {0, -8000, 10000, 0}},  // one page height (8001, both borders) less one unit below page 1
        {6, {20000, -8000, 30000, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        Rect r{};
        ASSERT_EQ(selpage_page_rect(&r, record, c.page), 1);
        EXPECT_TRUE(geom_rect_equal(&r, &c.rect)) << r.x0 << "," << r.y0 << "," << r.x1 << "," << r.y1;
    }
    Rect r{};
    EXPECT_EQ(selpage_page_rect(&r, record, 0), 0);
    EXPECT_EQ(selpage_page_rect(&r, record, 7), 0);
    EXPECT_EQ(selpage_draw_mark(record, &record->view->viewport, 7), 0);
}

TEST_F(PagePicker, ALeftClickTogglesThePageUnderItAndTellsTheParent) {
    EXPECT_EQ(chosen(), (std::vector<int>{1, 1, 1, 1, 1, 1}));
    press(WM_LBUTTONDOWN, Point{15000, -4000});  // inside page 5
    EXPECT_EQ(chosen(), (std::vector<int>{1, 1, 1, 1, 0, 1}));
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(LOWORD(g_commands[0]), kPickerId);
    press(WM_LBUTTONDOWN, Point{15000, -4000});
    EXPECT_EQ(chosen(), (std::vector<int>{1, 1, 1, 1, 1, 1}));
    // The border of pages 1 and 2 (x = 10000 in both) goes to page 1. No device point maps onto
    // it exactly at this zoom: the event comes as the view forwards it.
    EventRecord border{};
    border.reserved[0] = 1;
    border.button.model = Point{10000, 4000};
    view_begin_draw(record->view);
    selpage_on_left_down(control, &border);
    view_end_draw(record->view);
    pump();
    EXPECT_EQ(chosen(), (std::vector<int>{0, 1, 1, 1, 1, 1}));
    // A point off the grid still tells the parent but changes nothing.
    press(WM_LBUTTONDOWN, Point{60000, 60000});
    EXPECT_EQ(chosen(), (std::vector<int>{0, 1, 1, 1, 1, 1}));
    EXPECT_EQ(g_commands.size(), 4u);
}

TEST_F(PagePicker, ARightClickTogglesEveryPageAndSelectAllChoosesThemAgain) {
    const std::vector<COLORREF> all_marked = pixels();
    press(WM_LBUTTONDOWN, Point{5000, 4000});  // page 1 off
    press(WM_RBUTTONDOWN, Point{5000, 4000});
    EXPECT_EQ(chosen(), (std::vector<int>{1, 0, 0, 0, 0, 0}));
    press(WM_LBUTTONDOWN, Point{5000, 4000});
    EXPECT_EQ(selpage_read_selection(control, nullptr), 0);
    EXPECT_NE(pixels(), all_marked);
    ASSERT_EQ(selpage_set_individual_mode(control), 1);
    EXPECT_EQ(record->all_pages, 0);
    ASSERT_EQ(selpage_select_all(control), 1);
    EXPECT_EQ(record->all_pages, 1);
    EXPECT_EQ(chosen(), (std::vector<int>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(pixels(), all_marked);  // the marks drawn by select-all match those of a paint
    InvalidateRect(record->view_window, nullptr, TRUE);
    UpdateWindow(record->view_window);
    EXPECT_EQ(pixels(), all_marked);
}

TEST_F(PagePicker, AMarkDrawnTwiceLeavesTheMiniatureAsItWas) {
    const std::vector<COLORREF> before = pixels();
    ViewRecord* view = record->view;
    view_begin_draw(view);
    ASSERT_EQ(selpage_draw_mark(record, &view->viewport, 2), 1);
    view_end_draw(view);
    const std::vector<COLORREF> once = pixels();
    EXPECT_NE(once, before);
    view_begin_draw(view);
    selpage_draw_mark(record, &view->viewport, 2);
    view_end_draw(view);
    EXPECT_EQ(pixels(), before);
}

TEST_F(PagePicker, OnlyAChangedColourModeRepaints) {
    RECT update{};
    ASSERT_EQ(selpage_set_color_mode(control, 0), 1);
    EXPECT_FALSE(GetUpdateRect(record->view_window, &update, FALSE));
    ASSERT_EQ(selpage_set_color_mode(control, 1), 1);
    EXPECT_TRUE(GetUpdateRect(record->view_window, &update, FALSE));
    EXPECT_EQ(record->colour, 1);
    pump();
    ASSERT_EQ(selpage_set_color_mode(control, 1), 1);
    EXPECT_FALSE(GetUpdateRect(record->view_window, &update, FALSE));
}

TEST_F(PagePicker, CallsWithoutARecordOrSetupFail) {
    EXPECT_EQ(selpage_select_all(parent), 0);
    EXPECT_EQ(selpage_set_color_mode(parent, 1), 0);
    EXPECT_EQ(selpage_read_selection(parent, nullptr), 0);
    EXPECT_EQ(selpage_setup(control, 0, nullptr, &grid, &page, 2, 3, 0), 0);
    EXPECT_EQ(selpage_setup(control, 0, graph_, nullptr, &page, 2, 3, 0), 0);
    const HWND fresh = selpage_create(parent, 0, 0, 50, 50);
    ASSERT_NE(fresh, 0u);
    EXPECT_EQ(selpage_read_selection(fresh, nullptr), 0);  // no pages until set up
    SelPageRecord* r = selpage_record(fresh);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->all_pages, 1);
    EXPECT_EQ(r->view->window.owner, fresh);
    DestroyWindow(fresh);
}

}  // namespace
