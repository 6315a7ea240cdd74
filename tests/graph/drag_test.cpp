// Drag tracking in a view: the feedback geometry of each kind for a sequence of mouse points, the
// constraints, polyline editing and drawing, and the inverting feedback leaving no trace.
#include <gtest/gtest.h>

#include <vector>

#include "graph/drag.h"
#include "graph/graphdoc.h"
#include "graph/links.h"
#include "graph/shapes.h"
#include "graph/support/graph_env.h"
#include "graph/viewport.h"

static bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
static void PrintTo(const Point& p, std::ostream* out) { *out << "(" << p.x << "," << p.y << ")"; }

namespace {

class DragTest : public GraphEnv {
protected:
    void SetUp() override {
        GraphEnv::SetUp();
        open_view(400, 300);
        paint();
        view_begin_draw(view_);
        press({0, 0});
    }
    void TearDown() override {
        view_track_end(view_);
        view_end_draw(view_);
        list_clear(&list_);
        GraphEnv::TearDown();
    }
    void press(Point p) { view_->current_model = view_->previous_model = view_->press_model = p; }
    // One move with the button held, as the view runs it.
    void move_to(Point p) {
        view_->current_model = p;
        view_track_step(view_);
        view_draw_feedback(view_);
        view_->previous_model = p;
    }
    List* make_list(std::vector<Point> points) {
        list_clear(&list_);
        list_init(&list_, sizeof(Point), 4, 4);
        for (const Point& p : points) list_append(&list_, &p);
        return &list_;
    }
    std::vector<Point> points(const List* list) {
        std::vector<Point> out;
        for (int i = 0; i < list_count(list); ++i) out.push_back(*static_cast<Point*>(list_at(list, i)));
        return out;
    }
    std::vector<Colour> row(int y) {
        std::vector<Colour> out;
        for (int x = 0; x < 400; x += 3) out.push_back(pixel(x, y));
        return out;
    }
    List list_{};
};

using Pts = std::vector<Point>;

TEST_F(DragTest, LineEndsFollowTheConstraint) {
    const struct {
        int constraint, symmetric, segment;
        Point to, first, second;
    } cases[] = {
        {3, 0, -1, {1000, 10}, {0, 0}, {1000, 0}},        // squared at the press point's y
        {3, 0, -1, {10, 1000}, {0, 0}, {0, 1000}},
        {1, 0, -1, {300, 200}, {0, 0}, {300, 0}},          // horizontal only
        {2, 0, -1, {300, 200}, {0, 0}, {0, 200}},          // vertical only
        {0, 1, -1, {100, 50}, {-100, -50}, {100, 50}},     // the other end mirrors
        {3, 0, 0, {1000, 10}, {1000, 10}, {1000, 10}},     // a whole line moves and is not squared
    };
    for (const auto& c : cases) {
        press({0, 0});
        view_->constraint = static_cast<std::int16_t>(c.constraint);
        if (c.segment < 0) {
            view_track_new_line(view_, c.symmetric);
        } else {
            const Point p{0, 0};
            view_track_line(view_, &p, &p, 1, c.segment, c.symmetric);
        }
        move_to({c.to.x / 2, c.to.y / 2});
        move_to(c.to);
        EXPECT_TRUE(view_->first == c.first) << c.constraint << " " << view_->first.x << "," << view_->first.y;
        EXPECT_TRUE(view_->second == c.second) << c.constraint << " " << view_->second.x << "," << view_->second.y;
        view_track_end(view_);
        EXPECT_EQ(view_->constraint, 0);
        EXPECT_EQ(view_->tracking, 0);
    }
}

TEST_F(DragTest, RectangleHandlesAndTheCrossHair) {
    const Point a{0, 0}, b{1000, 1000};
    view_track_rect(view_, &a, &b, 4, -1, 0, 0, 0, 0);  // the bottom-right corner (x1, y0)
    move_to({200, -300});
    Rect r{};
    geom_rect_from_points(&r, &view_->first, &view_->second);
    geom_rect_normalize(&r);
    EXPECT_EQ(r.x0, 0);
    EXPECT_EQ(r.y0, -300);
    EXPECT_EQ(r.x1, 1200);
    EXPECT_EQ(r.y1, 1000);
    view_track_end(view_);

    view_track_rect(view_, &a, &b, 9, -1, 0, 0, 0, 0);  // no such handle: the frame stays
    move_to({500, 500});
    EXPECT_TRUE(view_->first == a && view_->second == b);
    view_track_end(view_);

    press({100, 100});
    view_track_cross(view_);
    EXPECT_EQ(view_->tracking_kind, VIEW_TRACK_CROSS);
    move_to({300, 400});
    move_to({500, 600});
    EXPECT_TRUE(view_->first == (Point{500, 600}));
}

TEST_F(DragTest, FeedbackLeavesNoTraceAfterTheEnd) {
    const Point centre = vp_to_model(vp(), {200, 150});
    const int y = 150;
    const std::vector<Colour> before = row(y);
    press(centre);
    view_track_cross(view_);
    EXPECT_NE(row(y), before) << "the cross-hair is drawn at the start";
    move_to({centre.x + 700, centre.y + 700});
    move_to({centre.x + 1400, centre.y + 1400});
    view_track_end(view_);
    EXPECT_EQ(row(y), before);

    press(centre);
    view_track_new_rect(view_, 1, 0, 0, 0);
    move_to({centre.x + 1500, centre.y - 1500});
    move_to({centre.x + 3000, centre.y - 2000});
    view_track_end(view_);
    EXPECT_EQ(row(y), before);
}

TEST_F(DragTest, PolylinePointsAndSegments) {
    const Pts stair{{0, 0}, {0, 1000}, {1000, 1000}, {1000, 2000}};
    const struct {
        const char* what;
        Pts before;
        int point, segment, closed, constraint;
        std::vector<Point> path;  // mouse points after the press at (0, 0)
        Pts after;
    } cases[] = {
        {"a middle point between two ends stays", {{0, 0}, {0, 1000}, {1000, 1000}}, 1, -1, 0, 3,
         {{300, 200}, {700, -400}}, {{0, 0}, {0, 1000}, {1000, 1000}}},
        {"an inner neighbour follows", stair, 1, -1, 0, 3, {{200, 50}},
         {{0, 0}, {0, 1050}, {1000, 1050}, {1000, 2000}}},
        {"a vertical segment moves sideways", stair, -1, 1, 0, 3, {{300, 400}},
         {{300, 0}, {300, 1000}, {1000, 1000}, {1000, 2000}}},
        {"a horizontal segment moves up or down", stair, -1, 2, 0, 3, {{300, 400}},
         {{0, 0}, {0, 1400}, {1000, 1400}, {1000, 2000}}},
        {"a closed polyline's last point goes with its first", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 0}}, 0,
         -1, 1, 0, {{-100, -200}}, {{-100, -200}, {1000, 0}, {1000, 1000}, {-100, -200}}},
    };
    for (const auto& c : cases) {
        press({0, 0});
        List* list = make_list(c.before);
        view_->constraint = static_cast<std::int16_t>(c.constraint);
        view_track_polyline(view_, list, c.point, c.segment, c.closed, 0);
        ASSERT_EQ(view_->tracking, 1) << c.what;
        for (const Point& p : c.path) move_to(p);
        view_track_end(view_);
        EXPECT_EQ(points(list), c.after) << c.what;
    }
    // Out-of-range starts start nothing.
    List* list = make_list(stair);
    view_track_polyline(view_, list, 4, -1, 0, 0);
    view_track_polyline(view_, list, -1, 0, 0, 0);
    view_track_polyline(view_, list, -1, 4, 0, 0);
    EXPECT_EQ(view_->tracking, 0);
}

TEST_F(DragTest, NewPolylineAddsOnePointPerPlace) {
    press({0, 0});
    view_->constraint = 3;
    view_track_new_polyline(view_, 0, 0);
    view_->new_polyline = 1;
    ASSERT_EQ(view_->point_list, &view_->points);
    move_to({1000, 30});
    view_track_add_point(view_);
    view_track_add_point(view_);  // the same place again: no second point
    move_to({1040, 800});
    view_track_end(view_);
    EXPECT_EQ(points(view_->point_list), (Pts{{0, 0}, {1000, 0}, {1000, 800}}));
    EXPECT_EQ(view_->new_polyline, 0);
    // The next new polyline starts from an empty list of the view's own.
    press({5, 5});
    view_track_new_polyline(view_, 0, 0);
    EXPECT_EQ(points(view_->point_list), (Pts{{5, 5}, {5, 5}}));
}

TEST_F(DragTest, LinkEndsStayOnTheirSymbols) {
    const Rect ra{0, 0, 1000, 1000}, rb{5000, 0, 6000, 1000};
    Symbol* a = rect_create(&ra);
    Symbol* b = rect_create(&rb);
    graph::graph_add_symbol(graph_, a);
    graph::graph_add_symbol(graph_, b);
    const Point route[] = {{1000, 500}, {3000, 500}, {5000, 500}};
    Symbol* link = link_create(a, b, route, 3);
    ASSERT_NE(link, nullptr);
    graph_add_link(graph_, link);
    List* list = &reinterpret_cast<LinkSymbol*>(link)->poly.points;

    press({1000, 500});
    view_->current = link;
    view_track_polyline(view_, list, 0, -1, 0, 1);
    move_to({-9000, 9000});  // far off the source: the end stays
    EXPECT_EQ(points(list), (Pts{{1000, 500}, {3000, 500}, {5000, 500}}));
    view_track_end(view_);
    EXPECT_EQ(view_->current, nullptr) << "a link drag lets go of the link";
    EXPECT_EQ(view_->link, 0);

    link->kind |= LINK_END_PINNED;
    press({5000, 500});
    view_->current = link;
    view_track_polyline(view_, list, 2, -1, 0, 1);
    move_to({5000, 700});  // still on the target, but pinned
    EXPECT_EQ(points(list), (Pts{{1000, 500}, {3000, 500}, {5000, 500}}));
    view_track_end(view_);
}

}  // namespace
