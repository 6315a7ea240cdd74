// Test environment of the editor's preference dialogs: editor windows of one model (a root window
// and windows of attached graphs), the classes of controls the dialogs hold, the face lists for
// the font chooser, and a host class with a default size and colours of its own.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/base/settings.h"
#include "framework/draw/font.h"
#include "framework/window/bmpbtn.h"
#include "framework/window/dlg.h"
#include "framework/window/framectl.h"
#include "framework/window/look3d.h"
#include "graph/fmtdlg.h"
#include "graph/ged.h"
#include "graph/graphdoc.h"
#include "graph/support/editor_host.h"
#include "graph/support/editor_graph.h"
#include "graph/support/graph_env.h"
#include "graph/symclass.h"
#include "graph/view.h"
#include "platform/kernel/resource.h"
#include "platform/user/user.h"

// The host's class: boxes 3600 x 1800 units, pen 0x000080, fill 0xFFFF00, text 0x008000.
inline constexpr std::int32_t kBoxClass = 40;
inline constexpr char kBoxName[] = "Boite";

class PrefsEnv : public GraphEnv {
protected:
    // The host class's symbols that took over their class's defaults, in order.
    static inline std::vector<Symbol*> refreshed;

    void SetUp() override {
        GraphEnv::SetUp();
        look3d_stop();
        dlg_bindings_free();
        ASSERT_EQ(view_class_register(0), 1);
        ASSERT_TRUE(framectl_register_class(PLATFORM_INSTANCE));
        ASSERT_EQ(bmpbtn_register_class(PLATFORM_INSTANCE), 1);
        ASSERT_EQ(win_register_class(GED_CLASS_NAME, nullptr, nullptr, editor_host_plain_factory), 1);
        ASSERT_EQ(font_open(nullptr), 1);
        SymbolClass box;
        symclass_init_defaults(&box);
        box.type_id = kBoxClass;
        std::snprintf(box.name, sizeof box.name, "%s", kBoxName);
        box.default_width = 3600;
        box.default_height = 1800;
        box.pen_color = 0x000080;
        box.fill_color = 0xFFFF00;
        box.text_color = 0x008000;
        box.ops.refresh_formats = [](Viewport*, Symbol* s) {
            refreshed.push_back(s);
            return 1;
        };
        refreshed.clear();
        ASSERT_EQ(symclass_register(&box), 1);
    }
    void TearDown() override {
        for (HWND w : windows_) DestroyWindow(w);
        for (Graph* g : graphs_) {
            graph_destroy_symbols(g);
            graph::graph_destroy(g);
        }
        if (formats_) clsfmt_list_free(formats_);
        dlg_bindings_free();
        font_close();
        GraphEnv::TearDown();
    }

    // An editor window showing a new graph; with a root window, the graph is one of its model's.
    GraphWindowRecord* open_editor(GraphWindowRecord* root = nullptr) {
        RECT r{0, 0, 400, 300};
        AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
        HWND w = CreateWindowExA(0, GED_CLASS_NAME, GED_UNTITLED, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 r.right - r.left, r.bottom - r.top, 0, 0, 0, nullptr);
        if (!w) return nullptr;
        windows_.push_back(w);
        pump();
        GraphWindowRecord* record = ged_window_record(w);
        graphs_.push_back(ged_show_new_graph(record, root));
        return record;
    }
    // A graph of the model that no window shows.
    Graph* attach_unshown(GraphWindowRecord* root) {
        Graph* g = graph::graph_create(0);
        graphs_.push_back(g);
        graph_attach(root->graph, g);
        g->root_window_record = root;
        return g;
    }

    // The working list of the formats dialog: the host class with one text element in font_a,
    // then the rectangle with two (font_a, font_b), and the ellipse without a default size.
    List* make_formats() {
        font_a = font_get(&spec_a);
        font_b = font_get(&spec_b);
        formats_ = clsfmt_list_create();
        ClassTextElement one[1], two[2];
        clsfmt_text_element_init(one, 0, IDS_CLSFMT_ELEM_TEXT, font_a);
        clsfmt_text_element_init(two, 0, IDS_CLSFMT_ELEM_TITLE, font_a);
        clsfmt_text_element_init(two, 1, IDS_CLSFMT_ELEM_ROWS, font_b);
        clsfmt_list_add(formats_, kBoxClass, IDS_CLSFMT_TABLE, one, 1);
        clsfmt_list_add(formats_, SYM_RECTANGLE, IDS_CLSFMT_RECTANGLE, two, 2);
        clsfmt_list_add(formats_, SYM_ELLIPSE, IDS_CLSFMT_ELLIPSE, nullptr, 0);
        return formats_;
    }
    ClassFormat* entry(int i) { return static_cast<ClassFormat*>(list_at(formats_, i)); }
    ClassTextElement* element(int i, int j) { return static_cast<ClassTextElement*>(list_at(&entry(i)->elements, j)); }

    bool logged(const std::string& text) const {
        for (const auto& line : log())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // The references on the table font of the spec; -1 when the table has no such font.
    static int references(const FontSpec& spec) {
        List* table = font_cache_list();
        for (int i = 0; i < list_count(table); ++i) {
            const auto* row = static_cast<const FontCacheEntry*>(list_at(table, i));
            if (std::strcmp(row->face, spec.face) == 0 && row->size == spec.size && row->style == spec.style)
                return row->count;
        }
        return -1;
    }
    std::string setting(const char* key) const {
        char value[64] = {};
        settings_get_string(key, value, sizeof value - 1, "");
        return value;
    }

    FontSpec spec_a{"Arial", 10, 0};
    FontSpec spec_b{"Times New Roman", 12, 0};
    HFONT font_a = 0, font_b = 0;
    List* formats_ = nullptr;

private:
    std::vector<HWND> windows_;
    std::vector<Graph*> graphs_;
};
