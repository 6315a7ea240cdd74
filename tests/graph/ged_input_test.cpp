// The editor window's input besides the left button: the context menu and its pruning for each
// kind of symbol, double-click editing of a box's text, and the keys that scroll the view.
#include <gtest/gtest.h>

#include <string>

#include "framework/base/settings.h"
#include "framework/draw/font.h"
#include "framework/window/bmpbtn.h"
#include "framework/window/framectl.h"
#include "framework/window/menu.h"
#include "graph/links.h"
#include "graph/poly.h"
#include "graph/support/editor_fixture.h"
#include "graph/text.h"

namespace {

// What the host slots saw.
struct HostCalls {
    int prune = 0;
    // -1 means that the slot has not run since the last reset; 0 and 1 are real answers from the
    // pruning.
    int prune_answer = -1;
    Symbol* prune_symbol = nullptr;
    int no_text = 0;
    Symbol* no_text_symbol = nullptr;
};
// The slots are plain functions with no way to reach the fixture, so the results go through a
// global that SetUp resets for each test.
HostCalls g_calls;

// Passes the call on to the real pruning and hands back its answer, so the menu behaves as usual
// while the test sees the symbol and the result.
int recording_prune(GraphWindowRecord* record, HMENU menu, Symbol* symbol) {
    ++g_calls.prune;
    g_calls.prune_symbol = symbol;
    return g_calls.prune_answer = ged_prune_context_menu(record, menu, symbol);
}

void recording_no_text(GraphWindowRecord*, Viewport*, Graph*, Symbol* symbol) {
    ++g_calls.no_text;
    g_calls.no_text_symbol = symbol;
}

template <typename Slot>
Handler as_handler(Slot slot) {
    // A function pointer may be converted to another type and back, but it must be called through
    // its real one, so whoever calls the slot has to cast it to the matching signature. The step
    // through void (*)() avoids GCC's warning about mismatched function casts.
    return reinterpret_cast<Handler>(reinterpret_cast<void (*)()>(slot));
}

// The command ids of a menu, submenus in brackets, separators as "-".
std::string layout(HMENU menu) {
    std::string out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (!out.empty()) out += ' ';
        // Tested before the id, because GetMenuItemID answers -1 for an item that opens a submenu,
        // which would otherwise be printed as a huge number.
        if (HMENU sub = GetSubMenu(menu, i))
            out += "[" + layout(sub) + "]";
        else if (const UINT id = GetMenuItemID(menu, i); id == 0)
            out += "-";
        else
            out += std::to_string(id);
    }
    return out;
}

class Input : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // The controls of the text dialog.
        framectl_register_class(0);
        bmpbtn_register_class(0);
        // The tests below answer dialog 20006, so the setting is fixed here and not left to a
        // stored value.
        settings_set_bool("UseTextEditor", 0);
        g_calls = HostCalls{};
        // The slots are replaced in this window's own table, which exists only once the base SetUp
        // has made the window.
        HandlerTable* table = win_handler_table(window_);
        ASSERT_NE(table, nullptr);
        table->own[GED_HOST_PRUNE_MENU] = as_handler(&recording_prune);
        table->own[GED_HOST_NO_TEXT] = as_handler(&recording_no_text);
    }
    void TearDown() override {
        // gtest runs TearDown even after a fatal failure in SetUp, so the table may be missing.
        // The slots go back before the base class takes the window down.
        if (HandlerTable* table = win_handler_table(window_)) {
            table->own[GED_HOST_PRUNE_MENU] = as_handler(&ged_prune_context_menu);
            table->own[GED_HOST_NO_TEXT] = nullptr;
        }
        EditorFixture::TearDown();
    }
    // A script line of a mouse action at a model point.
    std::string mouse(const char* action, int x, int y, const char* extra = "") {
        const Point d = device(x, y);
        return std::string("mouse ") + action + " " + std::to_string(d.x) + " " + std::to_string(d.y) + extra + "\n";
    }
    void run(const std::string& text) {
        script(text.c_str());
        pump_script();
    }
    // Loads a new menu on each call, since pruning changes the menu it is given and the next
    // symbol needs the full set. The layout is read before the menu is released.
    std::string pruned_for(Symbol* symbol) {
        HMENU menu = menu_load(GED_POPUP_MENU);
        EXPECT_NE(menu, 0u);
        HMENU popup = GetSubMenu(menu, 0);
        const int shown = ged_prune_context_menu(record_, popup, symbol);
        std::string out = shown ? layout(popup) : "no menu";
        menu_release(menu);
        return out;
    }
};

TEST_F(Input, ContextMenuIsPrunedForTheKindOfSymbol) {
    Symbol* rect = add_rect(0, 0, 2000, 1000);
    Symbol* other = add_rect(4000, 0, 6000, 1000);
    const Point points[] = {{0, 0}, {4000, 0}};
    Symbol* link = add(link_create(rect, other, points, 2));
    Symbol* line = add_line(0, 3000, 2000, 3000);
    const Point pl[] = {{0, 5000}, {2000, 5000}, {2000, 7000}};
    Symbol* poly = add(poly_create_polyline(pl, 3));
    // Pruning reads only the kind and the class: a title block without the model it needs.
    Symbol title{};
    title.type_id = SYM_TITLE_BLOCK;
    title.kind = SYM_KIND_TEXT | SYM_KIND_CLOSED;
    // Streaming the pointers shows which of the symbols could not be made.
    ASSERT_TRUE(rect && other && link && line && poly) << rect << other << link << line << poly;

    const std::string pens = "21163 21164 21165 21166 21167 21162";
    // The line submenu begins with the same pen items as the box's, so the two strings share them
    // and a change to the pens is made in one place.
    const std::string line_items = pens + " - 21168 21169 21170 21171 21172 - 21173 21174";
    const std::string text_items = "21177 [21178 21179 21180 21181 21182] [21183 21184 21185 21186 21187 21188 21189] 21190";
    struct Case {
        const char* what;
        Symbol* symbol;
        std::string expected;
    };
    // The box gets the pens alone and the text items; the other three get the full line submenu
    // and no text items. Only the link also has 21134 and 21135.
    const Case cases[] = {
        {"box: text, fill and shadow, no line items", rect,
         "21062 21063 21069 21065 21176 21161 21175 [" + pens + "] 21136 21137 " + text_items +
             " - 21066 [21133 - 21140 21141] 21144 21146"},
        {"link: line items and the link arrangements", link,
         "21062 21063 21065 21175 [" + line_items + "] 21136 21137 - 21066 [21131 21132 - 21134 21135 - 21140 21141] 21144 21146"},
        {"line", line, "21062 21063 21065 21175 [" + line_items + "] 21136 21137 - 21066 [21131 21132 - 21140 21141] 21144 21146"},
        {"polyline", poly, "21062 21063 21065 21175 [" + line_items + "] 21136 21137 - 21066 [21131 21132 - 21140 21141] 21144 21146"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pruned_for(c.symbol), c.expected);
    }
    // A title block bears text but is not edited through the menu.
    EXPECT_EQ(pruned_for(&title).find("21069"), std::string::npos);
    // Paired with the check above: the text format items stay, so the missing 21069 is not just
    // the result of an empty menu.
    EXPECT_NE(pruned_for(&title).find("21177"), std::string::npos);
    EXPECT_EQ(pruned_for(nullptr), "no menu");
}

TEST_F(Input, RightClickOnASymbolSelectsOnlyItAndItsMenuCommandRuns) {
    Symbol* a = add_rect(-3000, -1000, -1000, 1000);
    Symbol* b = add_rect(1000, -1000, 3000, 1000);
    // The selection starts on the other box, so the click has to replace it and not merely add to
    // it.
    select({b});
    // The menu line is part of the same script as the click, so the choice is already waiting when
    // the popup opens.
    run(mouse("down right", -2000, 0) + mouse("up right", -2000, 0) + "menu 21136\n");
    EXPECT_EQ(g_calls.prune, 1);
    EXPECT_EQ(g_calls.prune_symbol, a);
    EXPECT_EQ(g_calls.prune_answer, 1);
    EXPECT_TRUE(a->state & SYM_STATE_SELECTED);
    EXPECT_FALSE(b->state & SYM_STATE_SELECTED);
    // The children run from back to front. The boxes were added as a, b, so a moving to the end
    // shows that the command ran on a.
    EXPECT_EQ(children(), (std::vector<Symbol*>{b, a})) << "bring to front came from the menu";
    EXPECT_EQ(record_->drag_state, 17);
}

TEST_F(Input, RightClickOnEmptySpaceDeselectsAndShowsNoMenu) {
    Symbol* a = add_rect(-3000, -1000, -1000, 1000);
    select({a});
    run(mouse("down right", 2000, 0) + mouse("up right", 2000, 0));
    EXPECT_FALSE(a->state & SYM_STATE_SELECTED);
    EXPECT_EQ(g_calls.prune, 0);
    // With Control held the class's pruning is asked, and refuses without a symbol.
    run(mouse("down right", 2000, 0, " ctrl") + mouse("up right", 2000, 0, " ctrl"));
    EXPECT_EQ(g_calls.prune, 1);
    EXPECT_EQ(g_calls.prune_symbol, nullptr);
    EXPECT_EQ(g_calls.prune_answer, 0);
}

TEST_F(Input, RightClickWithAnotherToolShowsNoMenu) {
    Symbol* a = add_rect(-3000, -1000, -1000, 1000);
    // With this tool the same click on the same kind of box neither opens the menu nor selects the
    // symbol.
    record_->tool = 3;
    run(mouse("down right", -2000, 0) + mouse("up right", -2000, 0));
    EXPECT_EQ(record_->drag_state, 16);
    EXPECT_EQ(g_calls.prune, 0);
    EXPECT_FALSE(a->state & SYM_STATE_SELECTED);
}

TEST_F(Input, DoubleClickEditsTheTextOfABox) {
    FontSpec spec{"Arial", 12, FONT_PLAIN};
    // Set before the edit, because the box has no font of its own and the accepted text is
    // expected to take this default.
    font_set_default_text(&spec);
    Symbol* box = add_rect(-3000, -1000, 3000, 1000);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(textsym_set_text(box, "old"), 1);
    const Rect before = box->bounds;
    // With auto adjust on, a new text could resize the box, and the comparison with the old bounds
    // would mean nothing.
    record_->auto_adjust = 0;

    // Button 2 is the standard Cancel id. The field is changed first, so the old text surviving
    // proves that the change was dropped.
    run(mouse("dblclick left", 0, 0) + "dialog 20006\nset 20022 changed\nclick 2\n");
    EXPECT_STREQ(textsym_of(box)->text, "old") << "cancelled";
    EXPECT_EQ(box->bounds.x1, before.x1);
    EXPECT_EQ(g_calls.no_text, 0) << "a cancelled edit does not reach the host";

    run(mouse("dblclick left", 0, 0) + "dialog 20006\nset 20022 new text\nclick 20001\n");
    EXPECT_STREQ(textsym_of(box)->text, "new text");
    EXPECT_NE(textsym_of(box)->font, 0u) << "the default text font when it had none";
    EXPECT_EQ(box->bounds.x1, before.x1) << "no auto adjust: the size stays";
    EXPECT_EQ(g_calls.no_text, 0);

    // Elsewhere the host hears of the double-click.
    run(mouse("dblclick left", 8000, 8000));
    // The point lies outside the box, so the host is called once and gets no symbol.
    EXPECT_EQ(g_calls.no_text, 1);
    EXPECT_EQ(g_calls.no_text_symbol, nullptr);
}

TEST_F(Input, EditTextCommandEditsTheSingleSelectedSymbol) {
    const Rect r{-3000, -1000, 3000, 1000};
    // Both texts cover the same rectangle, so only the selection can decide which one is edited.
    Symbol* text = add(graph::textsym_create(&r, "one", 0, TEXT_ALIGN_CENTRED));
    Symbol* other = add(graph::textsym_create(&r, "two", 0, TEXT_ALIGN_CENTRED));
    select({text, other});
    command(GED_CMD_EDIT_TEXT);  // two selected: nothing runs (no dialog is waited for)
    sym_deselect(evp(), other);
    // Queued before the command is sent, so that the answers are ready when the dialog opens.
    script("dialog 20006\nset 20022 edited\nclick 20001\n");
    command(GED_CMD_EDIT_TEXT);
    EXPECT_STREQ(textsym_of(text)->text, "edited");
    EXPECT_STREQ(textsym_of(other)->text, "two");
}

// The scroll keys reach the editor from its view and when the editor itself has the focus.
TEST_F(Input, KeysScrollTheViewWhicheverWindowHasTheFocus) {
    struct Case {
        const char* key;
        int dx, dy;  // the sign of the change of the scroll position
    };
    const Case cases[] = {
        {"PageUp", 0, -1}, {"PageDown", 0, 1}, {"End", 1, 0},  {"Home", -1, 0}, {"Left", -1, 0},
        {"Up", 0, -1},     {"Right", 1, 0},    {"Down", 0, 1}, {"A", 0, 0},     {"F9", 0, 0},
    };
    // Only the direction matters, not the step: -250 gives 0 - 1 = -1, and no movement gives 0.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (HWND focus : {record_->view_window, window_}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (focus == window_ ? " (editor)" : " (view)"));
            const Point centre{0, 0};
            // Recentred for each key, so that a case neither starts where the last one ended nor
            // runs into the edge of the scroll range.
            view_set_origin(record_->view, &centre);
            SetFocus(focus);
            const Point before = view_scroll_position(record_->view);
            run(std::string("key ") + c.key + "\n");
            const Point after = view_scroll_position(record_->view);
            EXPECT_EQ(sign(after.x - before.x), c.dx);
            EXPECT_EQ(sign(after.y - before.y), c.dy);
        }
    }
}

}  // namespace
