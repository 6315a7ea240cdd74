// The view window: scrolling, zooming and its history, resizing, events forwarded to the owner in
// model units (fed by the input script's mouse verbs through the display's input path), drag
// auto-scroll, and the page grid with its snapping.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/draw/printer.h"
#include "graph/pagegrid.h"
#include "graph/shapes.h"
#include "graph/support/graph_env.h"
#include "graph/sym.h"
#include "graph/viewport.h"
#include "platform/user/user.h"

namespace {

class ViewTest : public GraphEnv {
protected:
    void SetUp() override {
        GraphEnv::SetUp();
        open_view(400, 300);
    }
    // The centre is worked out from the visible model rect in whole units, so the tests compare it
    // with a tolerance of 2.
    Point centre() {
        Point c{};
        geom_rect_centre(&c, &vp()->model_window);
        return c;
    }
    void scroll(UINT message, int code, int position = 0) {
        // The cast to WORD carries negative positions through the message: -150 travels as 65386
        // and has to be read back as a signed 16-bit value.
        SendMessageA(view_window_, message, MAKEWPARAM(code, static_cast<WORD>(position)), 0);
    }
};

TEST_F(ViewTest, NewViewShowsTheOriginWithBarsAtZero) {
    EXPECT_EQ(vp()->scale, VP_SCALE_ONE);
    EXPECT_LE(std::abs(centre().x), 2);
    EXPECT_EQ(GetScrollPos(view_window_, SB_HORZ), 0);
    EXPECT_EQ(GetScrollPos(view_window_, SB_VERT), 0);
    EXPECT_EQ(view_->show_grid, 1) << "ShowGrid is on when the setting is missing";
}

TEST_F(ViewTest, ScrollCodesMoveTheCentre) {
    // The steps build on one another. One bar unit is 100 model units, so position 150 gives
    // 15000; a line is 2000 units and a page 20000, hence 2000 and then 22000. The vertical bar
    // runs against the model's y axis: its top is y 360000, a line down gives 358000, and position
    // -150 gives y 15000.
    const struct {
        UINT message;
        int code, position;
        int want_x, want_y;  // the centre afterwards; INT32_MIN: unchanged from before
    } steps[] = {
        {WM_HSCROLL, SB_LINERIGHT, 0, 2000, INT32_MIN},
        {WM_HSCROLL, SB_PAGERIGHT, 0, 22000, INT32_MIN},
        {WM_HSCROLL, SB_THUMBTRACK, 900, 22000, INT32_MIN},  // tracking does not move the view
        {WM_HSCROLL, SB_THUMBPOSITION, 150, 15000, INT32_MIN},
        {WM_HSCROLL, SB_BOTTOM, 0, 360000, INT32_MIN},
        {WM_HSCROLL, SB_LINERIGHT, 0, 360000, INT32_MIN},  // the bar stops at 3600
        {WM_HSCROLL, SB_TOP, 0, -360000, INT32_MIN},
        {WM_VSCROLL, SB_TOP, 0, INT32_MIN, 360000},        // the top of the model
        {WM_VSCROLL, SB_LINEDOWN, 0, INT32_MIN, 358000},
        {WM_VSCROLL, SB_THUMBPOSITION, -150, INT32_MIN, 15000},
    };
    for (const auto& s : steps) {
        const Point before = centre();
        scroll(s.message, s.code, s.position);
        const Point after = centre();
        EXPECT_NEAR(after.x, s.want_x == INT32_MIN ? before.x : s.want_x, 2) << s.code;
        EXPECT_NEAR(after.y, s.want_y == INT32_MIN ? before.y : s.want_y, 2) << s.code;
    }
    // The horizontal bar still stands where its last step, SB_TOP, left it, since the vertical
    // steps do not touch it.
    EXPECT_EQ(GetScrollPos(view_window_, SB_HORZ), -3600);
    EXPECT_EQ(GetScrollPos(view_window_, SB_VERT), -150);
}

TEST_F(ViewTest, ZoomStepsLimitsAndHistory) {
    // A smaller scale means closer. The view starts at 3200 and each step halves it, down to the
    // limit of 100; these values are exact in a float, so they can be compared for equality.
    const float in[] = {1600, 800, 400, 200, 100};
    for (float want : in) {
        view_zoom_in(view_, nullptr);
        EXPECT_EQ(vp()->scale, want);
    }
    const int pushed = view_->zoom_count;
    view_zoom_in(view_, nullptr);
    EXPECT_EQ(vp()->scale, 100.0f);
    EXPECT_EQ(view_->zoom_count, pushed) << "a refused zoom pushes nothing";
    // Back through the states before steps 5, 4, 3, 2; the oldest was dropped.
    for (float want : {200.0f, 400.0f, 800.0f, 1600.0f}) {
        // Five zooms stored 3200, 1600, 800, 400 and 200 in turn, but the history holds four, so
        // 3200 is lost and the way back ends at 1600.
        ASSERT_EQ(view_zoom_back(view_), 1);
        EXPECT_EQ(vp()->scale, want);
    }
    EXPECT_EQ(view_zoom_back(view_), 0);

    // A step that would pass a limit stops at it: 150 halved would be 75 and becomes 100, and
    // 60000 doubled would be 120000 and becomes 102400. A scale set directly outside the range is
    // refused instead, and the old one stays.
    view_set_zoom(view_, 150, nullptr, 1);
    view_zoom_in(view_, nullptr);
    EXPECT_EQ(vp()->scale, 100.0f);
    view_set_zoom(view_, 60000, nullptr, 1);
    view_zoom_out(view_, nullptr);
    EXPECT_EQ(vp()->scale, 102400.0f);
    view_zoom_out(view_, nullptr);
    EXPECT_EQ(vp()->scale, 102400.0f);
    view_set_zoom(view_, 50, nullptr, 1);
    EXPECT_EQ(vp()->scale, 102400.0f) << "refused outside 100..102400";
}

TEST_F(ViewTest, ZoomToRectangles) {
    const Rect whole = vp()->model_window;
    const Point c = centre();
    // This rect has a tenth of the window's width and height around the same centre.
    const Rect tenth{c.x - geom_rect_width(&whole) / 20, c.y - geom_rect_height(&whole) / 20,
                     c.x + geom_rect_width(&whole) / 20, c.y + geom_rect_height(&whole) / 20};
    // The rect is fitted into 95 percent of the view. The whole window gives 3200 / 0.95, about
    // 3368, and the tenth gives 320 / 0.95, about 336.84. With not_beyond_one the scale may not
    // fall below 3200, which holds back the tenth but leaves the whole window's 3368 alone.
    const struct {
        const Rect* rect;
        int not_beyond_one;
        float want;
    } cases[] = {{&whole, 0, 3200 / 0.95f}, {&whole, 1, 3200 / 0.95f}, {&tenth, 0, 336.84f}, {&tenth, 1, 3200}};
    for (const auto& z : cases) {
        // Each case starts from scale one again, because the rects were taken from the window as
        // it was at that scale.
        view_set_zoom(view_, VP_SCALE_ONE, nullptr, 1);
        view_zoom_to_rect(view_, z.rect, z.not_beyond_one, 1);
        EXPECT_NEAR(vp()->scale, z.want, 4) << z.not_beyond_one;
    }
    // An empty graph: a history entry, nothing else.
    view_set_zoom(view_, VP_SCALE_ONE, nullptr, 1);
    // The zooms above left entries behind; with the count at zero, the single entry found
    // afterwards must come from this call.
    view_->zoom_count = 0;
    view_zoom_to_contents(view_, graph_symbol(graph_));
    EXPECT_EQ(view_->zoom_count, 1);
    EXPECT_EQ(vp()->scale, VP_SCALE_ONE);
}

TEST_F(ViewTest, ResizeEmptiesTheHistoryAndKeepsCentreAndScale) {
    const Point to{12000, -8000};
    view_set_origin(view_, &to);
    view_zoom_in(view_, nullptr);
    // There must be history to lose, or the zero after the resize would prove nothing.
    ASSERT_GT(view_->zoom_count, 0);
    MoveWindow(view_window_, 0, 0, 250, 180, TRUE);
    EXPECT_EQ(view_->zoom_count, 0);
    EXPECT_EQ(vp()->scale, 1600.0f);
    // With centre and scale kept, a smaller window simply shows less of the model around the same
    // point.
    EXPECT_NEAR(centre().x, 12000, 2);
    EXPECT_NEAR(centre().y, -8000, 2);
}

TEST_F(ViewTest, ScriptMouseEventsReachTheOwnerInModelUnits) {
    // Client coordinates of the frame are those of the view (it fills the frame from 0,0).
    script("mouse move left 50 60\n"
           "mouse down left 200 150\n"
           "mouse move left 210 150\n"
           "mouse up left 210 150\n"
           "mouse dblclick left 100 100\n"
           "mouse down right 20 30 shift\n");
    pump_script();
    std::vector<UINT> messages;
    // Paint messages are left out, as the expected list covers mouse input only.
    for (const Forwarded& f : forwarded)
        if (f.message != WM_PAINT) messages.push_back(f.message);
    // The double-click verb accounts for four of these: a press, a release, the double-click
    // itself and another release.
    const std::vector<UINT> want{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP,
                                 WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP,
                                 WM_RBUTTONDOWN};
    EXPECT_EQ(messages, want);
    for (const Forwarded& f : forwarded) {
        if (f.message == WM_PAINT) continue;
        EXPECT_EQ(f.spare0, 1) << "marked as forwarded from a view";
        EXPECT_TRUE(f.had_dc) << "the owner can draw at once";
    }
    const Point press = vp_to_model(vp(), Point{20, 30});
    EXPECT_EQ(view_->press_model.x, press.x) << "the last press: the right button's";
    EXPECT_EQ(view_->press_model.y, press.y);
    // The first press is the one at 200,150; the presses of the double-click at 100,100 come
    // later.
    const Forwarded& first_down = *std::find_if(forwarded.begin(), forwarded.end(),
                                                [](const Forwarded& f) { return f.message == WM_LBUTTONDOWN; });
    const Point at = vp_to_model(vp(), Point{200, 150});
    EXPECT_EQ(first_down.model.x, at.x);
    EXPECT_EQ(first_down.model.y, at.y);
    EXPECT_EQ(view_->viewport.dc.dc, 0u) << "released after each event";
}

TEST_F(ViewTest, DragOutsideTheViewScrollsOneLinePerMove) {
    // Set by hand to put the view in the state of a running drag, since the test's owner starts
    // none.
    view_->tracking = 1;
    const Point before = centre();
    script("mouse down left 100 100\n");
    pump_script();
    // With the capture set, moves at negative x, outside the view, still go to this window.
    SetCapture(view_window_);  // as the owner does when a drag starts
    script("mouse move left -5 100\n"
           "mouse move left -6 100\n");
    pump_script();
    ReleaseCapture();
    // Two moves scroll two lines of 2000 units each. The pointer shifted by only one pixel between
    // them, so the number of moves counts and not the distance.
    EXPECT_NEAR(centre().x, before.x - 4000, 2);
    view_->tracking = 0;
    vp_release_dc(vp());
}

TEST_F(ViewTest, PageCellsFromThePrinterSetUp) {
    // Without a printer set-up the printable area is 0 mm or less: the grid takes an A4 page
    // instead of cells of one unit.
    EXPECT_EQ(geom_rect_width(&view_->page_cell), static_cast<int>(210 * 7200 / 25.4f) + 1);
    // The model has 7200 units to the inch: 297 mm come to 84188 after truncation, and the height
    // is one more, 84189.
    EXPECT_EQ(geom_rect_height(&view_->page_cell), static_cast<int>(297 * 7200 / 25.4f) + 1);
    prn_init();
    // The cell follows the printer only when the grid is initialised again; the same goes for a
    // changed print scale below.
    view_init_page_grid(view_);
    Rect mm{};
    prn_printable_mm(&mm);
    const int w = static_cast<int>((mm.x1 - mm.x0) * 7200 / 25.4f);
    const int h = static_cast<int>((mm.y1 - mm.y0) * 7200 / 25.4f);
    EXPECT_EQ(geom_rect_width(&view_->page_cell), w + 1);
    EXPECT_EQ(geom_rect_height(&view_->page_cell), h + 1);
    Point c{};
    geom_rect_centre(&c, &view_->page_cell);
    EXPECT_LE(std::abs(c.x), 1);
    // The grid has to extend past GRID_REACH on all four sides, whatever the page size.
    for (int side : {view_->grid_extent.x0, view_->grid_extent.y0}) EXPECT_LT(side, -GRID_REACH);
    for (int side : {view_->grid_extent.x1, view_->grid_extent.y1}) EXPECT_GT(side, GRID_REACH);

    view_->print_scale = 0.5f;
    view_init_page_grid(view_);
    // Printed at half size, a page takes in twice as much of the model, so its cell is about twice
    // as wide.
    EXPECT_EQ(geom_rect_width(&view_->page_cell), static_cast<int>(w / 0.5f) + 1);

    // Snapping: a rect inside one page gives that page; one across a vertical line two pages.
    view_->print_scale = 1.0f;
    view_init_page_grid(view_);
    const Rect cell = view_->page_cell;
    Rect inside{cell.x0 + 10, cell.y0 + 10, cell.x0 + 20, cell.y0 + 20}, out{};
    ASSERT_EQ(view_snap_rect(&out, view_, &inside), 1);
    EXPECT_TRUE(geom_rect_equal(&out, &cell));
    Rect across{cell.x1 - 10, cell.y0 + 10, cell.x1 + 10, cell.y0 + 20};
    ASSERT_EQ(view_snap_rect(&out, view_, &across), 1);
    // The rect reaches 10 units to either side of the cell's right edge and so touches two pages.
    // Side by side they measure exactly twice one cell.
    EXPECT_EQ(geom_rect_width(&out), 2 * geom_rect_width(&cell) - 1 + 1);
    // The corners are given in reverse on purpose. Even when the call answers 0 for a rect beyond
    // the grid, it has already put the caller's corners in order.
    Rect far_away{900000, 900000, 800000, 800000};
    EXPECT_EQ(view_snap_rect(&out, view_, &far_away), 0);
    EXPECT_EQ(far_away.x0, 800000) << "the caller's rect is normalised";
    // The press point stands for a missing point.
    view_->press_model = Point{cell.x0 + 5, cell.y0 + 5};
    ASSERT_EQ(view_page_cell_at(&out, view_, nullptr), 1);
    EXPECT_TRUE(geom_rect_equal(&out, &cell));
}

TEST_F(ViewTest, GridLinesArePaintedOnlyWhileShown) {
    const Rect cell = view_->page_cell;
    // Bring the cell's left side into view.
    const Point left{cell.x0, 0};
    view_set_origin(view_, &left);
    paint();
    // The pixels are sampled on the cell's left side, a vertical line, 20 pixels below the model's
    // y 0.
    const Point line = vp_to_device(vp(), Point{cell.x0, 0});
    EXPECT_EQ(pixel(line.x, line.y + 20), 0x000000u);
    view_show_grid(view_, 0);
    paint();
    // White here means that the line painted before was erased, not merely left out of the new
    // drawing.
    EXPECT_EQ(pixel(line.x, line.y + 20), 0xFFFFFFu);
}

}  // namespace
