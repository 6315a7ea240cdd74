// The symbol class formats: the working list's operations, the formats dialog (102) driven by
// the input script, and carrying its changes over to the classes, their settings and the symbols
// of every graph of a model (with the scope question of dialog 104).
#include <gtest/gtest.h>

#include <cstring>

#include "framework/draw/gdicache.h"
#include "graph/group.h"
#include "graph/shapes.h"
#include "graph/sym.h"
#include "graph/support/prefs_env.h"

namespace {

class Formats : public PrefsEnv {
protected:
    Symbol* add_box(Graph* g, std::int32_t type = kBoxClass, bool selected = false) {
        const Rect box{0, 0, 3600, 1800};
        Symbol* s = type == kBoxClass ? sym_create(kBoxClass, &box) : rect_create(&box);
        if (!s) return nullptr;
        // A new symbol takes its class's colours.
        s->pen = gdi_pen_replace(s->pen, gdi_pen_get(GDI_STYLE_SOLID, 0x000080, 0));
        graph::graph_add_symbol(g, s);
        if (selected) s->state |= SYM_STATE_SELECTED;
        return s;
    }
    static Colour pen_colour(const Symbol* s) {
        GdiCacheEntry e{};
        return gdi_pen_entry(s->pen, &e) ? e.colour : 0xDEAD;
    }
    static Colour fill_colour(const Symbol* s) {
        GdiCacheEntry e{};
        return gdi_brush_entry(s->brush, &e) ? e.colour : 0xDEAD;
    }
};

TEST_F(Formats, EntriesTakeTheRegisteredClassAndCopiesOfTheElements) {
    make_formats();
    ASSERT_EQ(list_count(formats_), 3);
    const ClassFormat* box = entry(0);
    EXPECT_STREQ(box->name, "Table");
    EXPECT_EQ(box->type_id, kBoxClass);
    EXPECT_EQ(box->width, 3600);
    EXPECT_EQ(box->saved_height, 1800);
    EXPECT_EQ(box->builtin_width, 3600);
    EXPECT_EQ(box->pen, 0x000080u);
    EXPECT_EQ(box->fill, 0xFFFF00u);
    EXPECT_EQ(box->text, 0x008000u);
    EXPECT_EQ(box->changed, 0);
    ASSERT_EQ(list_count(&entry(1)->elements), 2);
    EXPECT_STREQ(element(1, 1)->name, "Rows");
    EXPECT_EQ(element(1, 1)->font, font_b);
    EXPECT_EQ(element(1, 1)->saved_font, font_b);
    // A class that is not registered gives zeros; refusals leave the list alone.
    ASSERT_EQ(clsfmt_list_add(formats_, 99, IDS_CLSFMT_LINK, nullptr, 0), 1);
    EXPECT_EQ(entry(3)->width, 0);
    EXPECT_EQ(entry(3)->pen, 0u);
    EXPECT_EQ(clsfmt_list_add(nullptr, kBoxClass, IDS_CLSFMT_LINK, nullptr, 0), 0);
    EXPECT_EQ(clsfmt_list_add(formats_, kBoxClass, 0, nullptr, 0), 0);
    EXPECT_EQ(clsfmt_list_add(formats_, kBoxClass, 24999, nullptr, 0), 0);
    ClassTextElement e[1];
    EXPECT_EQ(clsfmt_text_element_init(nullptr, 0, IDS_CLSFMT_ELEM_TEXT, font_a), 0);
    EXPECT_EQ(clsfmt_text_element_init(e, 0, 24999, font_a), 0);
    // A name longer than 31 characters is cut to the field.
    add_string(24998, "A class name of far more than thirty-one characters");
    ASSERT_EQ(clsfmt_list_add(formats_, kBoxClass, 24998, nullptr, 0), 1);
    EXPECT_EQ(std::strlen(entry(4)->name), 31u);
    EXPECT_EQ(list_count(formats_), 5);
}

TEST_F(Formats, CancelAndResetRestoreWhatTheyShould) {
    make_formats();
    ClassFormat* box = entry(0);
    box->width = 5000;
    box->pen = 0xFF0000;
    box->pen_changed = box->changed = 1;
    entry(1)->builtin_width = 1234;  // the rectangle registers no size: give it one to restore
    EXPECT_EQ(clsfmt_list_changed(formats_), 1);
    clsfmt_list_cancel(formats_);
    EXPECT_EQ(box->width, 3600);
    EXPECT_EQ(box->pen, 0x000080u);
    EXPECT_EQ(box->pen_changed, 0);
    EXPECT_EQ(clsfmt_list_changed(formats_), 0);
    // Reset: built-in sizes, every entry changed; a reset element keeps the host's font, and a
    // later Cancel must not release that font (it is the host's reference).
    const FontSpec chosen{"Courier New", 10, 0};
    ClassTextElement* text = element(0, 0);
    text->font = font_get(&chosen);  // as the font dialog leaves a choice: one reference taken
    font_add_ref(text->font);
    text->changed = 1;
    clsfmt_list_reset(formats_);
    EXPECT_EQ(entry(1)->width, 1234);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(entry(i)->changed, 1) << i;
    EXPECT_EQ(text->font, font_a);
    EXPECT_EQ(text->changed, 1);
    EXPECT_EQ(references(chosen), -1);
    clsfmt_list_cancel(formats_);
    EXPECT_EQ(text->font, font_a);
    EXPECT_EQ(text->changed, 0);
    EXPECT_NE(references(spec_a), -1);
    EXPECT_EQ(entry(1)->width, 0);
}

TEST_F(Formats, ApplyGivesChangedEntriesToTheirClassesAndSettings) {
    make_formats();
    entry(0)->width = 7200;
    entry(0)->fill = 0x00FF00;
    entry(0)->changed = 1;
    entry(1)->pen = 0x123456;  // not marked changed: not applied
    ASSERT_EQ(clsfmt_list_add(formats_, 99, IDS_CLSFMT_LINK, nullptr, 0), 1);
    entry(3)->changed = 1;     // not registered: skipped
    EXPECT_EQ(clsfmt_list_apply(nullptr), 0);
    ASSERT_EQ(clsfmt_list_apply(formats_), 1);
    const SymbolClass* box = symclass_find(kBoxClass);
    EXPECT_EQ(box->default_width, 7200);
    EXPECT_EQ(box->fill_color, 0x00FF00u);
    EXPECT_EQ(setting("BoiteWidth"), "7200");
    EXPECT_EQ(setting("BoiteBack"), "0 255 0");
    EXPECT_NE(symclass_find(SYM_RECTANGLE)->pen_color, 0x123456u);
    EXPECT_EQ(setting("RectanglePen"), "");
}

TEST_F(Formats, SizeFieldsTakeOnlyTheRangeAndEmptyKeepsTheSaved) {
    make_formats();
    script("dialog 102\nset 117 719\nclick 1\nanswer ok\nset 117 72001\nclick 1\nanswer ok\n"
           "set 117\nset 119 72000\nclick 1\n");
    ASSERT_EQ(ged_formats_dialog(0, formats_), 1);
    EXPECT_TRUE(logged("Value must be between 720 and 72000."));
    EXPECT_EQ(entry(0)->width, 3600);
    EXPECT_EQ(entry(0)->height, 72000);
    EXPECT_EQ(entry(0)->changed, 1);
    EXPECT_EQ(ged_formats_dialog(0, nullptr), 0);
}

TEST_F(Formats, AnInvalidSizeKeepsItsClassShownAndAValidOneGoesWithTheSwitch) {
    make_formats();
    // The ellipse has no default size: its fields are disabled, so it stores no size.
    script("dialog 102\nset 117 100\nselect 111 Ellipse\nanswer ok\nset 117 4000\nselect 111 Ellipse\n"
           "click 1\n");
    ASSERT_EQ(ged_formats_dialog(0, formats_), 1);
    EXPECT_EQ(entry(0)->width, 4000);
    EXPECT_EQ(entry(0)->changed, 1);
    EXPECT_EQ(entry(2)->changed, 0);
}

TEST_F(Formats, CancelTakesBackSizesColoursAndChosenFonts) {
    make_formats();
    script("dialog 102\nset 117 5000\nclick 120\nchoose-color 255 0 0\nclick 114\ndialog 20013\n"
           "select 100 Courier New\nselect 101 12\nclick 1\ndialog 102\nclick 2\n");
    ASSERT_EQ(ged_formats_dialog(0, formats_), 0);
    EXPECT_EQ(entry(0)->width, 3600);
    EXPECT_EQ(entry(0)->pen, 0x000080u);
    EXPECT_EQ(entry(0)->changed, 0);
    EXPECT_EQ(element(0, 0)->font, font_a);
    EXPECT_EQ(element(0, 0)->changed, 0);
    EXPECT_EQ(references({"Courier New", 12, FONT_PLAIN}), -1);  // the chosen font was let go
    EXPECT_EQ(symclass_find(kBoxClass)->default_width, 3600);
    EXPECT_EQ(setting("BoiteWidth"), "");
}

TEST_F(Formats, ResetThenOkGivesEveryClassItsBuiltInSize) {
    make_formats();
    settings_set_long("BoiteWidth", 9000);  // the user's size is read at registration...
    SymbolClass* box = symclass_find(kBoxClass);
    box->default_width = 9000;              // ...as if the class had been registered now
    clsfmt_list_free(formats_);
    make_formats();
    script("dialog 102\nclick 110\nclick 1\n");
    ASSERT_EQ(ged_formats_dialog(0, formats_), 1);
    EXPECT_EQ(entry(0)->width, 3600);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(entry(i)->changed, 1) << i;
    ASSERT_EQ(clsfmt_list_apply(formats_), 1);
    EXPECT_EQ(setting("BoiteWidth"), "3600");
    EXPECT_EQ(setting("EllipsePen"), "0 0 255");  // every class's settings are written
}

TEST_F(Formats, ChosenSizeAndColoursReachClassesSettingsAndEveryGraphOfTheModel) {
    GraphWindowRecord* root = open_editor();
    GraphWindowRecord* sub = open_editor(root);
    Graph* unshown = attach_unshown(root);
    Symbol* in_root = add_box(root->graph);
    Symbol* in_sub = add_box(sub->graph);
    Symbol* in_unshown = add_box(unshown);
    Symbol* rectangle = add_box(root->graph, SYM_RECTANGLE);
    // A group's members keep their colours.
    Symbol* group = group_create();
    Symbol* member = add_box(sub->graph);
    graph_remove_symbol(sub->graph, member);
    group_append_child(group, member);
    graph::graph_add_symbol(sub->graph, group);
    make_formats();
    script("dialog 102\nset 117 5400\nset 119 2700\nclick 120\nchoose-color 255 0 0\nclick 121\n"
           "choose-color 0 255 0\nclick 1\n");
    ASSERT_EQ(ged_formats_dialog(root->window, formats_), 1);
    ASSERT_EQ(clsfmt_list_changed(formats_), 1);
    ASSERT_EQ(clsfmt_list_apply(formats_), 1);
    const SymbolClass* cls = symclass_find(kBoxClass);
    EXPECT_EQ(cls->default_width, 5400);
    EXPECT_EQ(cls->default_height, 2700);
    EXPECT_EQ(cls->pen_color, 0xFF0000u);
    EXPECT_EQ(setting("BoitePen"), "255 0 0");
    EXPECT_EQ(setting("BoiteHeight"), "2700");
    script("dialog 104\nclick 1\n");
    ASSERT_EQ(ged_apply_class_formats(sub, formats_), 1);
    // Every graph's direct children took over their classes' defaults, the root graph first.
    EXPECT_EQ(refreshed, (std::vector<Symbol*>{in_root, in_sub, in_unshown}));
    for (const Symbol* s : {in_root, in_sub, in_unshown}) {
        EXPECT_EQ(pen_colour(s), 0xFF0000u);
        EXPECT_EQ(fill_colour(s), 0x00FF00u);
    }
    EXPECT_EQ(pen_colour(member), 0x000080u);
    EXPECT_NE(pen_colour(rectangle), 0xFF0000u);
    EXPECT_EQ(ged_apply_class_formats(nullptr, formats_), 0);
}

TEST_F(Formats, TheScopeChoosesWhichSymbolsTakeTheColours) {
    GraphWindowRecord* root = open_editor();
    make_formats();
    entry(0)->pen = 0xFF0000;
    entry(0)->pen_changed = entry(0)->changed = 1;
    const struct {
        const char* answer;
        Colour selected, other;
    } cases[] = {
        {"check 101 1\nclick 1\n", 0xFF0000, 0x000080},  // only the selected symbols
        {"check 102 1\nclick 1\n", 0x000080, 0x000080},  // no symbol
        {"click 2\n", 0x000080, 0x000080},
        {"click 1\n", 0xFF0000, 0xFF0000},               // every symbol
    };
    for (const auto& c : cases) {
        graph_destroy_symbols(root->graph);
        Symbol* selected = add_box(root->graph, kBoxClass, true);
        Symbol* other = add_box(root->graph);
        script((std::string("dialog 104\n") + c.answer).c_str());
        ASSERT_EQ(ged_apply_class_formats(root, formats_), 1) << c.answer;
        EXPECT_EQ(pen_colour(selected), c.selected) << c.answer;
        EXPECT_EQ(pen_colour(other), c.other) << c.answer;
    }
}

TEST_F(Formats, AFontChangeMarksTheEntryButAsksNoScope) {
    GraphWindowRecord* root = open_editor();
    Symbol* box = add_box(root->graph);
    make_formats();
    // The second element of the rectangle, chosen twice: the first choice is let go.
    script("dialog 102\nselect 111 Rectangle\nselect 112 Rows\nclick 114\ndialog 20013\nselect 100 Arial\n"
           "select 101 14\nclick 1\ndialog 102\ndblclick 112\ndialog 20013\nselect 100 Courier New\n"
           "select 101 10\nclick 1\ndialog 102\nclick 1\n");
    ASSERT_EQ(ged_formats_dialog(0, formats_), 1);
    EXPECT_EQ(entry(1)->changed, 1);
    EXPECT_EQ(element(1, 1)->changed, 1);
    EXPECT_EQ(element(1, 0)->changed, 0);
    FontSpec chosen{};
    ASSERT_EQ(font_spec_of(element(1, 1)->font, &chosen), 1);
    EXPECT_STREQ(chosen.face, "Courier New");
    EXPECT_EQ(element(1, 1)->saved_font, font_b);
    EXPECT_EQ(references(chosen), 1);
    EXPECT_EQ(references({"Arial", 14, chosen.style}), -1);
    // No scope dialog in the script: asking would exhaust it.
    ASSERT_EQ(ged_apply_class_formats(root, formats_), 1);
    EXPECT_EQ(pen_colour(box), 0x000080u);
}

}  // namespace
