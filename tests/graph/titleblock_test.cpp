// Title blocks: creation at the view's centre with the natural size, the minimum cells of empty
// fields, refitting after the model changed, and drawing only with a model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "framework/draw/font.h"

#include "graph/edwin_access.h"
#include "graph/support/graph_env.h"
#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/text.h"
#include "graph/titleblock.h"
#include "graph/viewport.h"
#include "model/object.h"

// The editor window as far as title blocks see it.
struct GraphWindowRecord {
    HWND window;
    Model* model;
    ViewRecord* view;
    int shadow;
    int auto_adjust;
};

namespace {

// The accessor lambdas installed in SetUp capture nothing, so they can reach this record only
// because it lives at namespace scope. SetUp assigns every field again, so a test may change the
// shadow or the model without affecting the next one.
GraphWindowRecord g_record{};

class TitleBlock : public GraphEnv {
protected:
    void SetUp() override {
        GraphEnv::SetUp();
        ASSERT_EQ(titlesym_register_class(), 1);
        open_view(600, 400);
        vp()->owner_window = frame_;
        std::strcpy(model_.label, "Gestion commerciale");
        std::strcpy(model_.name, "VENTES");
        model_.diagram = graph_;
        graph_->window_record = &g_record;
        g_record = {frame_, &model_, view_, 0, 1};
        EditorWindowAccess access{};
        access.record_of = [](HWND w) { return w == g_record.window ? &g_record : nullptr; };
        access.view_of = [](GraphWindowRecord* r) { return r->view; };
        access.model_of = [](GraphWindowRecord* r) { return r->model; };
        access.shadow_for_new = [](GraphWindowRecord* r) { return r->shadow; };
        access.auto_adjust = [](GraphWindowRecord* r) { return r->auto_adjust; };
        edwin_install(&access);
    }
    void TearDown() override {
        // The accessors are withdrawn before the base fixture tears down, because they hand out
        // pointers to its view and to this fixture's model.
        edwin_install(nullptr);
        GraphEnv::TearDown();
    }
    // Texts are measured with the view's context attached, as the editor does.
    int width(const char* text) {
        int w = 0, h = 0;
        view_begin_draw(view_);
        vp_text_extent_unscaled(vp(), font_default_text(), text, &w, &h);
        view_end_draw(view_);
        return w;
    }
    int height(const char* text) {
        view_begin_draw(view_);
        const int h = vp_text_height_unscaled(vp(), font_default_text(), text);
        view_end_draw(view_);
        return h;
    }
    // Creation runs inside the same begin and end calls as the measuring helpers, so the block and
    // the expected sizes come from texts measured alike. A block that is not added to the graph
    // must be destroyed by the test.
    Symbol* create(const Rect* rect) {
        view_begin_draw(view_);
        Symbol* t = titlesym_create(&g_record, rect);
        view_end_draw(view_);
        return t;
    }
    Model model_{};
};

TEST_F(TitleBlock, CreatedAtTheViewCentreWithItsNaturalSize) {
    const Point centre{5000, 3000};
    // Moving the view away from the origin tells a block placed at the view's centre from one
    // placed at 0,0.
    view_set_origin(view_, &centre);
    g_record.shadow = 1;
    Symbol* t = create(nullptr);
    ASSERT_NE(t, nullptr);
    Point at{};
    geom_rect_centre(&at, &t->bounds);
    EXPECT_NEAR(at.x, 5000, 5);
    EXPECT_NEAR(at.y, 3000, 5);
    EXPECT_TRUE(sym_has_shadow(t));
    // Empty author, version and dates: the bottom row's minimum cells decide the width.
    const int wl = std::max({width("Projet"), width("Mod\xE8le"), width("Auteur")});
    // The 1500 stands in for the empty author and the 400 for the empty version: the refresh test
    // subtracts exactly these two when the fields receive text.
    const int expected = wl + width(": ") + 1500 + width("Version: ") + 400 + 800 + 1000 + 1000;
    // The expected width holds only while the bottom row is the widest, so the project label must
    // be narrower, here with 1000 units to spare.
    ASSERT_GT(expected - 1000, width("Gestion commerciale"));
    EXPECT_EQ(geom_rect_width(&t->bounds), expected);
    const int hl = height("Projet");
    EXPECT_EQ(geom_rect_height(&t->bounds),
              height("Gestion commerciale") + 3 * hl + 1035);
    graph::sym_destroy(t);

    EXPECT_EQ(titlesym_create(nullptr, nullptr), nullptr);
    // The record itself is still found; only its model is missing, a different refusal from the
    // null record above.
    g_record.model = nullptr;
    EXPECT_EQ(create(nullptr), nullptr) << "the window shows no model";
}

TEST_F(TitleBlock, RefreshRefitsToTheChangedModel) {
    Symbol* t = create(nullptr);
    graph::graph_add_symbol(graph_, t);
    const int before = geom_rect_width(&t->bounds);
    std::strcpy(model_.version, "12.04.77");
    std::strcpy(model_.author, "Marguerite Dupont-Laval");
    titlesym_refresh_all(&model_);
    // Each text replaces its minimum cell, so the width grows by the text less 400 and by the text
    // less 1500.
    EXPECT_NEAR(geom_rect_width(&t->bounds),
                before + width("12.04.77") - 400 + width("Marguerite Dupont-Laval") - 1500, 1);
    view_begin_draw(view_);
    Symbol* copy = sym_clone(&g_record, t, nullptr, nullptr, 0);
    view_end_draw(view_);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(geom_rect_equal(&copy->bounds, &t->bounds));
    graph::sym_destroy(copy);
}

TEST_F(TitleBlock, DrawsOnlyWithAModel) {
    const Rect r{-4000, -2000, 4000, 2000};
    Symbol* t = create(&r);
    graph::graph_add_symbol(graph_, t);
    const Point centre{0, 0};
    view_set_origin(view_, &centre);
    // Despite its name this is the middle of the left edge: x is the rect's left side and y lies
    // halfway between -2000 and 2000.
    const Point corner = vp_to_device(vp(), Point{-4000, 0});
    paint();
    EXPECT_NE(pixel(corner.x, corner.y), 0xFFFFFFu) << "the frame";
    // The record keeps its model, but record_of matches only the frame's handle and answers null
    // for 0, so the lookup from the view fails.
    vp()->owner_window = 0;
    graph::view_invalidate(view_);
    paint();
    EXPECT_EQ(pixel(corner.x, corner.y), 0xFFFFFFu) << "no model, nothing drawn";
}

}  // namespace
