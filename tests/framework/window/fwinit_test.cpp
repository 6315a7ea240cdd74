// The framework's start-up and teardown pair: the order of the graph editor's steps, the caches
// and the registry emptied by the teardown, and a start that stops at the font module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs_env.h"
#include "framework/base/str.h"
#include "framework/draw/bitmap.h"
#include "framework/draw/font.h"
#include "framework/draw/gdicache.h"
#include "framework/window/framectl.h"
#include "framework/window/fwinit.h"
#include "framework/window/statusbar.h"
#include "framework/window/support/test_view.h"
#include "framework/window/toolbar.h"
#include "framework/window/wmfbtn.h"

namespace {

std::vector<std::string> g_calls;

GraphHooks logging_graph_hooks() {
    GraphHooks hooks = test_view::hooks();
    hooks.symclass_table_open = [] { return g_calls.emplace_back("symclass_table_open"), 1; };
    hooks.symclass_table_close = [] { return g_calls.emplace_back("symclass_table_close"), 1; };
    hooks.sym_init_module = [] { return g_calls.emplace_back("sym_init_module"), 1; };
    hooks.vp_points_init = [] { return g_calls.emplace_back("vp_points_init"), 1; };
    hooks.vp_points_free = [] { return g_calls.emplace_back("vp_points_free"), 0; };
    hooks.view_register_class = [](HINSTANCE instance) {
        g_calls.emplace_back("view_register_class");
        return test_view::register_class(instance);
    };
    hooks.toolbox_register_class = [](HINSTANCE) { return g_calls.emplace_back("toolbox_register_class"), 1; };
    return hooks;
}

bool class_registered(const char* name) {
    WNDCLASSA wc{};
    return GetClassInfoA(PLATFORM_INSTANCE, name, &wc) != 0;
}

int pens_cached() {
    int n = 0;
    gdi_pen_rewind();
    while (gdi_pen_next()) ++n;
    return n;
}
int brushes_cached() {
    int n = 0;
    gdi_brush_rewind();
    while (gdi_brush_next()) ++n;
    return n;
}

class FrameworkStart : public DialogsEnv {
protected:
    void SetUp() override {
        DialogsEnv::SetUp();
        g_calls.clear();
    }
    void TearDown() override {
        font_install_printer_services(nullptr);
        fw_exit();
        DialogsEnv::TearDown();
    }
};

TEST_F(FrameworkStart, ExitLeavesNoCachedObjectAndNoRegistry) {
    const GraphHooks hooks = logging_graph_hooks();
    hooks_install_graph(&hooks);
    ASSERT_EQ(fw_init(PLATFORM_INSTANCE), 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"symclass_table_open", "sym_init_module", "vp_points_init",
                                                 "view_register_class", "toolbox_register_class"}));
    for (const char* name : {VIEW_CLASS, WMFBTN_CLASS, FRAMECTL_CLASS, TOOLBAR_CLASS, STATUSBAR_CLASS}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(class_registered(name));
    }
    EXPECT_NE(font_face_list(), nullptr);
    EXPECT_TRUE(look3d_setting());  // the dialog settings were read

    // Some of everything the caches hold.
    ASSERT_NE(gdi_pen_get(1, 0xFF0000, 2), 0u);
    ASSERT_NE(gdi_brush_get(1, 0x00FF00, 0), 0u);
    ASSERT_NE(bmp_cache_get("BTN_SAVE"), 0u);
    FontSpec spec{};
    str_copy(spec.face, "Arial");
    spec.size = 10;
    ASSERT_NE(font_get(&spec), 0u);
    ASSERT_TRUE(win_registry_add("KuvTestClass", [](HWND) -> HandlerTable* { return nullptr; }));
    ASSERT_GT(list_count(font_cache_list()), 0);
    // A drawing context now draws bitmaps through the bitmap module.
    EXPECT_EQ(dc_device_services()->bmp_draw, bmp_draw);

    g_calls.clear();
    EXPECT_EQ(fw_exit(), 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"symclass_table_close", "vp_points_free"}));
    EXPECT_EQ(pens_cached(), 0);
    EXPECT_EQ(brushes_cached(), 0);
    EXPECT_EQ(bmp_cache_size(), 0);
    EXPECT_EQ(list_count(font_cache_list()), 0);
    EXPECT_EQ(font_face_list(), nullptr);
    EXPECT_EQ(win_registry_find("KuvTestClass"), nullptr);
    EXPECT_EQ(win_registry_find(TOOLBAR_CLASS), nullptr);
}

TEST_F(FrameworkStart, AFontModuleThatCannotOpenStopsBeforeAnyClass) {
    const GraphHooks hooks = logging_graph_hooks();
    hooks_install_graph(&hooks);
    // A configured printer whose information context cannot list fonts.
    static constexpr FontPrinterServices broken_printer{[] { return 0; }, [](int) -> HDC { return 0x7FFF1234; },
                                                        [](HDC) {}};
    font_install_printer_services(&broken_printer);
    EXPECT_EQ(fw_init(PLATFORM_INSTANCE), 0);
    EXPECT_TRUE(g_calls.empty());  // the graph editor was not reached
    for (const char* name : {VIEW_CLASS, WMFBTN_CLASS, FRAMECTL_CLASS, TOOLBAR_CLASS, STATUSBAR_CLASS}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(class_registered(name));
    }
}

TEST_F(FrameworkStart, WithoutAGraphEditorTheStartStopsAtTheViewClass) {
    // No graph hooks: nothing to open for symbols, but no view class to register.
    EXPECT_EQ(fw_init(PLATFORM_INSTANCE), 0);
    EXPECT_NE(font_face_list(), nullptr);  // the steps before it stay done
    EXPECT_FALSE(class_registered(WMFBTN_CLASS));
    EXPECT_FALSE(class_registered(TOOLBAR_CLASS));
}

}  // namespace
