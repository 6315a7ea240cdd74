// The editor window's commands: ordering, grouping and ungrouping the selection, shadows, line
// ends and line styles, font styles, and the answers of the command slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/base/appval.h"
#include "framework/base/settings.h"
#include "framework/draw/font.h"
#include "framework/window/menu.h"
#include "graph/poly.h"
#include "graph/support/editor_fixture.h"
#include "graph/text.h"

namespace {

// Each test builds shapes with the fixture's helpers, sets the selection, the tool or a menu check
// mark, sends a command and reads the outcome from the graph's children, the symbols or the window
// record. Several commands act on the opposite of their check mark, so the mark has to be set
// before such a command is sent.
class Commands : public EditorFixture {
protected:
    // Four rectangles a, b, c, d in drawing order.
    void add_four() {
        // The boxes are 1000 wide at steps of 2000, so c spans 4000 to 5000 and no two of them
        // touch.
        for (int i = 0; i < 4; ++i) abcd[i] = add_rect(i * 2000, 0, i * 2000 + 1000, 1000);
    }
    // The drawing order as letters of a, b, c, d (another symbol is "G").
    std::string order() {
        // Only direct children are listed: a grouped box loses its letter and the group appears
        // once as G.
        std::string out;
        for (Symbol* s : children()) {
            char letter = 'G';
            for (int i = 0; i < 4; ++i)
                if (s == abcd[i]) letter = static_cast<char>('a' + i);
            out += letter;
        }
        return out;
    }
    // The graph owns these symbols. After graph_destroy_symbols the pointers are stale until
    // add_four fills them again.
    Symbol* abcd[4] = {};
};

TEST_F(Commands, OrderCommandsMoveTheSelectionInTheDrawingOrder) {
    struct Case {
        UINT command;
        const char* selected;
        const char* after;
    };
    // The selected symbols keep their order among themselves. To front with "ac" lifts both out of
    // abcd, leaving bd, and appends them: bdac. A step backward with "bd" moves b past a and d
    // past c: badc. With "ab", a is already first and stays, while b still passes it: bacd.
    const Case cases[] = {
        {GED_CMD_TO_FRONT, "ac", "bdac"},
        {GED_CMD_TO_BACK, "bd", "bdac"},
        {GED_CMD_FORWARD, "d", "abcd"},   // the last child stays where it is
        {GED_CMD_FORWARD, "cd", "abdc"},  // the second-last goes past the last
        {GED_CMD_FORWARD, "a", "bacd"},
        {GED_CMD_BACKWARD, "a", "abcd"},
        {GED_CMD_BACKWARD, "bd", "badc"},
        {GED_CMD_BACKWARD, "ab", "bacd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + " " + c.selected);
        graph_destroy_symbols(g_);
        add_four();
        // The letter is the index into abcd, so 'd' gives 3; a letter outside a to d would read
        // past the array.
        for (const char* p = c.selected; *p; ++p) sym_select(evp(), abcd[*p - 'a']);
        command(c.command);
        EXPECT_EQ(order(), c.after);
        for (const char* p = c.selected; *p; ++p) EXPECT_TRUE(abcd[*p - 'a']->state & SYM_STATE_SELECTED);
    }
}

TEST_F(Commands, GroupTakesThePlaceOfTheLastSelectedAndUngroupGivesTheMembersBack) {
    add_four();
    // The group lands where d, the last selected, was, and its members keep their drawing order.
    select({abcd[1], abcd[3]});
    command(GED_CMD_GROUP);
    ASSERT_EQ(order(), "acG");
    Symbol* group = children()[2];
    EXPECT_EQ(group->type_id, SYM_GROUP);
    EXPECT_TRUE(group->state & SYM_STATE_SELECTED);
    EXPECT_EQ(group_snapshot(group), (std::vector<Symbol*>{abcd[1], abcd[3]}));
    EXPECT_FALSE(abcd[1]->state & SYM_STATE_SELECTED);

    // Ungrouping needs no new selection because the group was left selected. The members come out
    // at the group's place, so the order becomes acbd and not the abcd of the start.
    command(GED_CMD_UNGROUP);
    EXPECT_EQ(order(), "acbd");
    EXPECT_TRUE(abcd[1]->state & SYM_STATE_SELECTED);
    EXPECT_TRUE(abcd[3]->state & SYM_STATE_SELECTED);
    EXPECT_FALSE(abcd[0]->state & SYM_STATE_SELECTED);
}

TEST_F(Commands, GroupAndUngroupNeedTheSelectTool) {
    add_four();
    select({abcd[0], abcd[1]});
    // With the tool at 3 the selection is valid but the command changes nothing; the same
    // selection is grouped once the select tool is back.
    record_->tool = 3;
    command(GED_CMD_GROUP);
    EXPECT_EQ(order(), "abcd");
    record_->tool = GED_TOOL_SELECT;
    command(GED_CMD_GROUP);
    EXPECT_EQ(order(), "Gcd");
    record_->tool = 3;
    command(GED_CMD_UNGROUP);
    EXPECT_EQ(order(), "Gcd");
}

TEST_F(Commands, ArrangeCommandsAlignTheSelectionAndUndoPutsItBack) {
    Symbol* a = add_rect(0, 0, 1000, 1000);
    Symbol* b = add_rect(2500, 3000, 4000, 3500);
    Symbol* c = add_rect(-700, -2000, 300, -1500);
    Symbol* left_alone = add_rect(9000, 9000, 9500, 9500);
    select({a, b, c});
    // The smaller x is taken because a symbol's bounds need not have x0 on the left.
    auto left = [](Symbol* s) {
        Rect r{};
        sym_get_bounds(s, &r);
        return std::min(r.x0, r.x1);
    };
    command(GED_CMD_ALIGN_LEFT);
    EXPECT_EQ(left(a), left(b));
    EXPECT_EQ(left(b), left(c));
    EXPECT_EQ(left(left_alone), 9000);
    // One undo restores all three symbols, so the alignment is a single step and not one per
    // symbol.
    command(GED_CMD_UNDO);
    EXPECT_EQ(left(a), 0);
    EXPECT_EQ(left(b), 2500);
    EXPECT_EQ(left(c), -700);

    // Mirroring twice gives the symbols back as they were.
    const Rect before = b->bounds;
    // The saved bounds are a copy, so mirroring can't alter them. Both x values are compared,
    // which would also show up ends that came back swapped.
    command(GED_CMD_MIRROR_HORIZONTAL);
    command(GED_CMD_MIRROR_HORIZONTAL);
    EXPECT_EQ(b->bounds.x0, before.x0);
    EXPECT_EQ(b->bounds.x1, before.x1);
}

TEST_F(Commands, ShadowFollowsTheOppositeOfTheCheckMarkOrChangesTheDefault) {
    Symbol* a = add_rect(0, 0, 1000, 1000);
    Symbol* b = add_rect(2000, 0, 3000, 1000);
    // The existing boxes stay as they are, since without a selection only the record's default is
    // changed.
    command(GED_CMD_SHADOW);
    EXPECT_EQ(record_->shadow_new, 1) << "nothing selected: the setting for new shapes";
    EXPECT_FALSE(sym_has_shadow(a));

    select({a, b});
    // The mark is set by hand so that the test doesn't depend on what the earlier command left in
    // the menu.
    menu_uncheck(menu(), GED_CMD_SHADOW);
    command(GED_CMD_SHADOW);
    EXPECT_TRUE(sym_has_shadow(a));
    EXPECT_TRUE(sym_has_shadow(b));
    EXPECT_EQ(record_->shadow_new, 1);
    menu_check(menu(), GED_CMD_SHADOW);
    command(GED_CMD_SHADOW);
    EXPECT_FALSE(sym_has_shadow(a));
    EXPECT_FALSE(sym_has_shadow(b));
}

TEST_F(Commands, RightAnglesStraightenALineAndRoundedCornersLeaveIt) {
    // The larger extent decides the direction. This line is 1000 wide and 301 high, so it becomes
    // horizontal at the mean of its y values, 150.5, stored as 150. The other is 5 wide and 1000
    // high and becomes vertical at the mean of 0 and -5, which is -2.5. Plain integer division
    // would give -2, not the expected -3.
    Symbol* flat = add_line(0, 0, 1000, 301);
    Symbol* steep = add_line(0, 0, -5, 1000);
    select({flat, steep});
    command(GED_CMD_ROUNDED);
    EXPECT_EQ(flat->bounds.y1, 301) << "21174 leaves lines alone";
    EXPECT_TRUE(checked(GED_CMD_ROUNDED));

    command(GED_CMD_RIGHT_ANGLES);
    EXPECT_TRUE(checked(GED_CMD_RIGHT_ANGLES));
    EXPECT_FALSE(checked(GED_CMD_ROUNDED)) << "the other style is unchecked";
    EXPECT_EQ(flat->bounds.y0, 150);
    EXPECT_EQ(flat->bounds.y1, 150);
    EXPECT_EQ(steep->bounds.x0, -3) << "the mean rounded down";
    EXPECT_EQ(steep->bounds.x1, -3);
    EXPECT_EQ(reinterpret_cast<LineSymbol*>(flat)->routing, 1u);
}

TEST_F(Commands, LineStyleWithoutSelectionIsTheSettingForNewLines) {
    command(GED_CMD_ROUNDED);
    EXPECT_EQ(record_->line_style, 2);
    // The fallback of -1 tells a setting that was never written from a stored 0, which is a valid
    // style.
    EXPECT_EQ(settings_get_int("LineStyle", -1), 2);
    command(GED_CMD_ROUNDED);  // unchecked again: free lines
    EXPECT_EQ(record_->line_style, 0);
    EXPECT_EQ(settings_get_int("LineStyle", -1), 0);
}

TEST_F(Commands, LineEndsKeepOnlyWhatTheCommandAsksFor) {
    const Point points[] = {{0, 0}, {2000, 0}, {2000, 2000}};
    Symbol* poly = add(poly_create_polyline(points, 3));
    Symbol* line = add_line(0, 3000, 2000, 3000);
    select({poly, line});
    command(GED_CMD_ENDS_BOTH);
    // The polyline is changed in place, so p stays good for the later commands. The line is
    // replaced by a new symbol, so its old pointer must not be used and the child is fetched
    // again.
    PolySymbol* p = poly_open(poly);
    EXPECT_TRUE(p->start_end && p->end_end && !p->middle_mark);
    // The line became a two-point polyline with both ends.
    Symbol* replaced = children()[1];
    ASSERT_EQ(replaced->type_id, SYM_POLYLINE);
    EXPECT_TRUE(poly_open(replaced)->start_end && poly_open(replaced)->end_end);

    // Each command sets all three marks, not just its own: the two ends from the command before
    // are cleared here.
    command(GED_CMD_ENDS_MIDDLE);
    EXPECT_TRUE(!p->start_end && !p->end_end && p->middle_mark);
    command(GED_CMD_ENDS_LAST);
    EXPECT_TRUE(!p->start_end && p->end_end && !p->middle_mark);
    command(GED_CMD_ENDS_NONE);
    EXPECT_TRUE(!p->start_end && !p->end_end && !p->middle_mark);
}

TEST_F(Commands, FontStylesSetOrClearTheirBitAndPlainCheckedDoesNothing) {
    const Rect r{0, 0, 3000, 1000};
    FontSpec bold{"Arial", 10, FONT_BOLD};
    Symbol* text = add(graph::textsym_create(&r, "text", font_get(&bold), TEXT_ALIGN_CENTRED));
    select({text});
    // The font is looked up again at each call, because a style command may give the text another
    // font.
    auto style = [&] {
        FontSpec spec{};
        font_spec_of(textsym_of(text)->font, &spec);
        return spec.style;
    };
    menu_check(menu(), GED_CMD_PLAIN);
    command(GED_CMD_PLAIN);
    EXPECT_EQ(style(), FONT_BOLD);

    menu_uncheck(menu(), GED_CMD_ITALIC);
    command(GED_CMD_ITALIC);
    EXPECT_EQ(style(), FONT_BOLD | FONT_ITALIC);
    // A checked style is taken away and the other bits stay: bold and italic together become
    // italic alone.
    menu_check(menu(), GED_CMD_BOLD);
    command(GED_CMD_BOLD);
    EXPECT_EQ(style(), FONT_ITALIC);
    menu_uncheck(menu(), GED_CMD_PLAIN);
    command(GED_CMD_PLAIN);
    EXPECT_EQ(style(), FONT_PLAIN);
}

TEST_F(Commands, LockedAndHiddenSymbolsComeBackWithTheirCommands) {
    Symbol* a = add_rect(0, 0, 1000, 1000);
    select({a});
    command(GED_CMD_LOCK);
    EXPECT_TRUE(a->state & SYM_STATE_LOCKED);
    EXPECT_FALSE(a->state & SYM_STATE_SELECTED);
    command(GED_CMD_SELECT_ALL);
    EXPECT_FALSE(a->state & SYM_STATE_SELECTED) << "locked symbols can't be selected";
    command(GED_CMD_UNLOCK_ALL);
    EXPECT_FALSE(a->state & SYM_STATE_LOCKED);
    // Hiding works on the selection, which locking had emptied, so the box is selected again
    // first.
    command(GED_CMD_SELECT_ALL);
    command(GED_CMD_HIDE);
    EXPECT_TRUE(a->state & SYM_STATE_HIDDEN);
    command(GED_CMD_SHOW_ALL);
    EXPECT_FALSE(a->state & SYM_STATE_HIDDEN);
}

TEST_F(Commands, TheSlotAnswersOneForEveryIdOnceTheWindowHasItsViews) {
    Symbol* a = add_rect(0, 0, 1000, 1000);
    EventRecord event{};
    event.message = WM_COMMAND;
    for (UINT id : {21020u, 21099u, 21224u, 21300u, 21344u}) {
        event.command.id = id;
        EXPECT_EQ(ged_on_command(window_, &event), 1) << id;
    }
    // An answer of 1 doesn't mean that something was edited: the graph still holds the same single
    // symbol after all the ids.
    EXPECT_EQ(children(), std::vector<Symbol*>{a});
    EXPECT_EQ(ged_on_command(0, &event), 0);
    record_->root = nullptr;
    EXPECT_EQ(ged_on_command(window_, &event), 0) << "no root window";
    // The root is put back so that the fixture tears down the record as it was set up.
    record_->root = record_;
}

TEST_F(Commands, NewWindowOpensAnUntitledEditorInTheFrame) {
    const HWND frame = plain_window("GedTestFrame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 400);
    CLIENTCREATESTRUCT ccs{0, 21310};
    const HWND client = CreateWindowA("MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 400, 300,
                                      frame, 0, app_instance(), &ccs);
    ASSERT_NE(client, 0u);
    // The client must be known before the command is sent, as the new editor is created as its
    // child.
    mdi_set_client(client);
    command(GED_CMD_NEW_WINDOW);
    // The client was empty, so its first child can only be the window just opened.
    const HWND opened = GetWindow(client, GW_CHILD);
    ASSERT_NE(opened, 0u);
    char name[32] = {}, title[64] = {};
    GetClassNameA(opened, name, sizeof name);
    GetWindowTextA(opened, title, sizeof title);
    EXPECT_STREQ(name, GED_CLASS_NAME);
    EXPECT_STREQ(title, GED_UNTITLED);
    GraphWindowRecord* r = ged_window_record(opened);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->graph, nullptr) << "an empty editor";
    // The editor is closed first and the client forgotten before the frame goes, because
    // destroying the frame destroys the client with it.
    close(opened);
    mdi_set_client(0);
    DestroyWindow(frame);
}

}  // namespace
