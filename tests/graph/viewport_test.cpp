// The viewport: model units onto a view's device at several scales and origins, text measured
// independently of the zoom, the shared point buffer and handle box, and rounded corners.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/draw/gdicache.h"
#include "graph/support/graph_env.h"
#include "graph/viewport.h"
#include "platform/user/user.h"

namespace {

class ViewportTest : public GraphEnv {
protected:
    void SetUp() override {
        GraphEnv::SetUp();
        open_view(400, 300);
    }
    // Model units per device pixel at 1:1.
    float units_per_pixel() { return VP_UNITS_PER_INCH / dc_dpi_x(&vp()->dc); }
    // True when a dark pixel lies within one pixel of (x, y).
    bool dark_near(int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (pixel(x + dx, y + dy) != 0xFFFFFF) return true;
        return false;
    }
};

TEST_F(ViewportTest, FreshViewportIsCentredOnTheOriginAtOneToOne) {
    const Viewport* v = vp();
    EXPECT_EQ(v->scale, VP_SCALE_ONE);
    // The client rect beside the scroll bars, y0 and y1 exchanged: the device runs y downward.
    RECT client{};
    GetClientRect(view_window_, &client);
    EXPECT_EQ(v->device_rect.x0, 0);
    EXPECT_EQ(v->device_rect.x1, client.right);
    EXPECT_EQ(v->device_rect.y0, client.bottom);
    EXPECT_EQ(v->device_rect.y1, 0);
    const int want_w = static_cast<int>((client.right + 1.0f) * VP_UNITS_PER_INCH / dc_dpi_x(&v->dc) + 0.5f);
    EXPECT_EQ(geom_rect_width(&v->model_window), want_w);
    Point c{};
    geom_rect_centre(&c, &v->model_window);
    EXPECT_LE(std::abs(c.x), 2);  // the halves of an odd width round
    EXPECT_LE(std::abs(c.y), 2);
}

TEST_F(ViewportTest, MappingAtScalesAndOrigins) {
    const struct {
        float scale;
        Point origin;
    } cases[] = {{3200, {0, 0}}, {1600, {0, 0}}, {6400, {0, 0}}, {3200, {10000, -5000}}, {800, {-20000, 36000}}};
    for (const auto& c : cases) {
        vp()->scale = c.scale;
        vp_set_origin(vp(), &c.origin);
        const float px = units_per_pixel() * c.scale / VP_SCALE_ONE;  // model units per pixel now
        const Point centre = vp_to_device(vp(), c.origin);
        const Rect& device = vp()->device_rect;
        EXPECT_NEAR(centre.x, (device.x0 + device.x1) / 2, 1) << c.scale;
        EXPECT_NEAR(centre.y, (device.y0 + device.y1) / 2, 1) << c.scale;
        // 40 pixels right and 30 pixels up of the centre; y grows upward in the model.
        const Point off{c.origin.x + static_cast<int>(40 * px), c.origin.y + static_cast<int>(30 * px)};
        const Point d = vp_to_device(vp(), off);
        EXPECT_NEAR(d.x - centre.x, 40, 1) << c.scale;
        EXPECT_NEAR(d.y - centre.y, -30, 1) << c.scale;
        // And back.
        const Point back = vp_to_model(vp(), d);
        EXPECT_NEAR(back.x, off.x, px) << c.scale;
        EXPECT_NEAR(back.y, off.y, px) << c.scale;
    }
}

TEST_F(ViewportTest, UnscaledTextExtentDoesNotDependOnTheZoom) {
    ASSERT_EQ(view_begin_draw(view_), 1);
    int w1 = 0, h1 = 0;
    ASSERT_EQ(vp_text_extent(vp(), 0, "Diagram", &w1, &h1), 1);
    for (float scale : {1600.0f, 6400.0f}) {
        view_set_zoom(view_, scale, nullptr, 1);
        int w = 0, h = 0;
        ASSERT_EQ(vp_text_extent_unscaled(vp(), 0, "Diagram", &w, &h), 1);
        // Up to the rounding of one pixel at that scale.
        const float slack = units_per_pixel() * scale / VP_SCALE_ONE + 1;
        EXPECT_NEAR(w, w1, slack) << scale;
        EXPECT_NEAR(h, h1, slack) << scale;
    }
    view_set_zoom(view_, VP_SCALE_ONE, nullptr, 1);
    int w = 0, h = 0;
    vp_text_extent_unscaled(vp(), 0, "Diagram", &w, &h);
    EXPECT_EQ(w, w1);
    EXPECT_EQ(h, h1);
    view_end_draw(view_);
}

TEST_F(ViewportTest, PointBufferIsReusedAndHandleBoxSharedPerScale) {
    Point ten[10] = {};
    const Point* first = vp_map_points(vp(), ten, 10);
    ASSERT_NE(first, nullptr);
    const Point three[3] = {{0, 0}, {750, 0}, {0, 750}};
    const Point* second = vp_map_points(vp(), three, 3);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second[1].x - second[0].x, vp_to_device(vp(), three[1]).x - vp_to_device(vp(), three[0]).x);
    EXPECT_EQ(vp_map_points(vp(), three, 0), nullptr);

    Viewport* other = vp_create(view_window_, nullptr);
    ASSERT_NE(other, nullptr);
    Rect a{}, b{};
    vp_handle_box(vp(), &a, nullptr);
    vp_handle_box(other, &b, nullptr);
    EXPECT_TRUE(geom_rect_equal(&a, &b));
    EXPECT_GT(geom_rect_width(&a), 1);
    other->scale = 1600;
    vp_update_matrices(other);
    vp_handle_box(other, &b, nullptr);
    EXPECT_NEAR(geom_rect_width(&b), geom_rect_width(&a) / 2.0, 2);  // recomputed for the new scale
    const Point centre{5000, 5000};
    vp_handle_box(other, &b, &centre);
    Point got{};
    geom_rect_centre(&got, &b);
    EXPECT_NEAR(got.x, 5000, 1);
    vp_destroy(other);
}

TEST_F(ViewportTest, RoundedCornerTurnsTowardTheCorner) {
    ASSERT_EQ(view_begin_draw(view_), 1);
    const Point origin{3000, 3000};
    vp_set_origin(vp(), &origin);
    HPEN pen = gdi_pen_get(GDI_STYLE_SOLID, 0x000000, 0);
    vp_select_pen(vp(), pen);
    // A vertical run up to a corner, then right: both long enough for the largest radius, 600.
    const Point route[] = {{0, 0}, {0, 6000}, {6000, 6000}};
    vp_rounded_polyline(vp(), route, 3);
    // A sharp route, whose radius would be under 300.
    const Point sharp[] = {{0, -3000}, {0, -2600}, {3000, -2600}};
    vp_rounded_polyline(vp(), sharp, 3);
    view_end_draw(view_);
    gdi_pen_release(pen);
    auto at = [&](int x, int y) { return vp_to_device(vp(), Point{x, y}); };
    const Point corner = at(0, 6000), run = at(0, 3000), arc = at(176, 5824), inside = at(424, 5576);
    EXPECT_FALSE(dark_near(corner.x, corner.y)) << "the corner is cut";
    EXPECT_TRUE(dark_near(run.x, run.y));
    EXPECT_TRUE(dark_near(arc.x, arc.y)) << "the quarter toward the corner";
    EXPECT_FALSE(dark_near(inside.x, inside.y));
    const Point sharp_corner = at(0, -2600);
    EXPECT_TRUE(dark_near(sharp_corner.x, sharp_corner.y));
}

TEST_F(ViewportTest, NullArgumentsDoNothing) {
    EXPECT_EQ(vp_set_origin(nullptr, nullptr), 0);
    EXPECT_EQ(vp_reset(nullptr), 0);
    EXPECT_EQ(vp_map_points(nullptr, nullptr, 3), nullptr);
    EXPECT_EQ(vp_text_extent(vp(), 0, nullptr, nullptr, nullptr), 0);
    vp_line(vp(), nullptr, nullptr);
    vp_rounded_polyline(vp(), nullptr, 5);
    vp_draw_text(vp(), nullptr, "x", -1, 0);
    Viewport* bare = vp_create(0, nullptr);  // a viewport without window (a printer's) is allowed
    EXPECT_NE(bare, nullptr);
    vp_destroy(bare);
}

}  // namespace
