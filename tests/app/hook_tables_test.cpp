// The program's start-up fills every slot of the tables through which the lower layers reach the
// upper ones: the framework's application, report and graph hooks and its frame services, and the
// model dictionary's graph services. A slot left empty would answer its neutral value in the real
// program, where a test with a stand-in would not notice.
#include <gtest/gtest.h>

#include "app/shell/shell.h"
#include "framework/window/desk.h"
#include "framework/window/fwinit.h"
#include "framework/window/hooks.h"
#include "model/graph_services.h"
#include "model/support/model_env.h"

namespace {

class HookTables : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        shell_install();
        ASSERT_EQ(fw_init(0), 1);
        ASSERT_NE(desk_register_class(), 0);
    }
    void TearDown() override {
        fw_exit();
        hooks_install_app(nullptr);
        hooks_install_report(nullptr);
        hooks_install_graph(nullptr);
        hooks_install_frame_services(nullptr);
        graph_services_install(nullptr);
        ModelEnv::TearDown();
    }
};

TEST_F(HookTables, TheStartUpFillsEverySlot) {
#define EXPECT_FILLED(table, slot) EXPECT_NE(table.slot, nullptr) << #table "." #slot
#define APP_HOOK(answer, slot, ...) EXPECT_FILLED(app_hooks(), slot);
#define REPORT_HOOK(answer, slot, ...) EXPECT_FILLED(report_hooks(), slot);
#define GRAPH_HOOK(answer, slot, ...) EXPECT_FILLED(graph_hooks(), slot);
#define FRAME_SERVICE(answer, slot, parameters) EXPECT_FILLED(frame_services(), slot);
#include "framework/window/hooks.def"
#define GRAPH_SERVICE(answer, name, ...) EXPECT_FILLED(graph_services(), name);
#include "model/graph_services.def"
#undef GRAPH_SERVICE
#undef EXPECT_FILLED
}

}  // namespace
