// Program-wide values of the window framework.
#include "framework/base/appval.h"

#include <gtest/gtest.h>

namespace {

TEST(AppValues, MainWindowAndAccelerators) {
    EXPECT_EQ(app_main_window(), 0u);  // nothing registered at start
    EXPECT_EQ(app_main_accelerators(), 0u);
    EXPECT_EQ(mdi_client(), 0u);
    EXPECT_EQ(msgwin_window(), 0u);

    app_set_accelerators(0, 77);  // a null window changes nothing, not even the table
    EXPECT_EQ(app_main_window(), 0u);
    EXPECT_EQ(app_main_accelerators(), 0u);

    app_set_accelerators(5, 77);
    EXPECT_EQ(app_main_window(), 5u);
    EXPECT_EQ(app_main_accelerators(), 77u);
    app_set_accelerators(6, 0);  // registered, nothing to translate with
    EXPECT_EQ(app_main_window(), 6u);
    EXPECT_EQ(app_main_accelerators(), 0u);

    app_set_accelerators(6, 78);
    app_clear_accelerators();
    EXPECT_EQ(app_main_window(), 6u);
    EXPECT_EQ(app_main_accelerators(), 0u);
}

}  // namespace
