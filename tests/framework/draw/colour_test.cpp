// Colours: text form, Windows colour values, palette copy and the colour dialog.
#include "framework/draw/colour.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/base/settings.h"
#include "framework/draw/support/temp_dir.h"
#include "platform/comdlg/comdlg.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/script/script.h"
#include "resources/resources.h"

namespace {

// Checks the colour helpers in both directions: text to a 0xRRGGBB number and back, that number to
// the GDI byte order and back, and on into the settings, a copied palette and the colour dialog.
// Plain tests call the helpers directly, while those that touch settings or the dialog use the
// fixture, which prepares a temporary directory, the resources and an empty script log. Dialog
// answers come from a loaded script, and running out of them raises an exception.
[[noreturn]] void throw_exhausted(const char* what) { throw std::runtime_error(what ? what : "script exhausted"); }

class ColourTest : public ::testing::Test {
protected:
    // A fatal assertion here makes GoogleTest skip the test body, so no test runs without its
    // directory.
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        resources_install();
        script_set_exhausted_handler(throw_exhausted);
        script_clear_log_lines();
    }
    void TearDown() override { script_clear(); }
    // Built with the fixture object, so it exists before SetUp and outlives TearDown.
    TempDir dir_{"mvqlk-colour", TempDir::Use::WindowsDirectory};
};

TEST(ColourParse, TextForms) {
    struct Case {
        const char* text;
        Colour expected;
    } const cases[] = {
        {"255 128 0", 0xFF8000},
        {"  255\t128   0 \r\n", 0xFF8000},  // blanks normalised
        {"0x00FF00", 0x00FF00},
        {"h00ff00", 0x00FF00},
        {"0X00ff00", 0x00FF00},             // the prefix is read lower-cased
        {"0x00G000", 0xFFFFFF},             // a bad hexadecimal digit gives white
        {"0x", 0},
        {"16711680", 0xFF0000},
        {"", 0},
        {"12 34", 12},                      // two numbers: the first one alone
        {"300 0 0", 0x12C0000},             // no range check: red spills over
        {"1 2 3 4", 0x010203},
        {"abc", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(color_parse(c.text), c.expected) << '"' << c.text << '"';
    // A null pointer gives white, whereas the empty text in the table gives 0.
    EXPECT_EQ(color_parse(nullptr), COLOUR_WHITE);
}

TEST(ColourFormat, ThreeDecimalNumbersThatParseBack) {
    char text[COLOUR_TEXT_MAX + 1];
    EXPECT_EQ(color_format(text, 0xFF8000), 1);
    EXPECT_STREQ(text, "255 128 0");
    EXPECT_EQ(color_parse(text), 0xFF8000u);
    // Bytes 00, 0A and 0B become 0, 10 and 11; the 7F above them is dropped.
    color_format(text, 0x7F000A0B);  // the top byte is not part of the text
    EXPECT_STREQ(text, "0 10 11");
    EXPECT_EQ(color_format(nullptr, 0), 1);
}

TEST(ColourGdi, RedAndBlueExchangedTopByteKept) {
    // Bytes 22 and 44 trade places while 11 and 33 stay.
    EXPECT_EQ(color_to_gdi(0x11223344), 0x11443322u);
    EXPECT_EQ(color_from_gdi(0x11443322), 0x11223344u);
    EXPECT_EQ(color_to_gdi(0xFF8000), RGB(255, 128, 0));
}

TEST_F(ColourTest, SettingIsWrittenInTheThreeNumberForm) {
    EXPECT_EQ(color_write_setting("Back_Color", 0x102030), 1);
    char value[32] = {};
    // The empty default cannot match the expected text, so a setting that was not stored fails the
    // test.
    settings_get_string("Back_Color", value, sizeof value, "");
    EXPECT_STREQ(value, "16 32 48");
    EXPECT_EQ(color_write_setting(nullptr, 0), 1);
}

TEST(ColourPalette, CopyKeepsTheColoursAndClearsTheFlags) {
    // LOGPALETTE already holds one entry, so two more make room for three.
    alignas(LOGPALETTE) unsigned char storage[sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY)] = {};
    auto* lp = reinterpret_cast<LOGPALETTE*>(storage);
    lp->palVersion = 0x300;
    lp->palNumEntries = 3;
    // Each entry starts with non-zero flags; otherwise the check for cleared flags would prove
    // nothing.
    lp->palPalEntry[0] = {1, 2, 3, 4};
    lp->palPalEntry[1] = {10, 20, 30, 1};
    lp->palPalEntry[2] = {200, 100, 50, 2};
    const HPALETTE original = CreatePalette(lp);
    ASSERT_NE(original, 0u);
    const HPALETTE copy = color_copy_palette(original);
    ASSERT_NE(copy, 0u);
    EXPECT_NE(copy, original);
    PALETTEENTRY entries[3] = {};
    ASSERT_EQ(GetPaletteEntries(copy, 0, 3, entries), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(entries[i].peRed, lp->palPalEntry[i].peRed);
        EXPECT_EQ(entries[i].peGreen, lp->palPalEntry[i].peGreen);
        EXPECT_EQ(entries[i].peBlue, lp->palPalEntry[i].peBlue);
        EXPECT_EQ(entries[i].peFlags, 0);
    }
    DeleteObject(copy);
    DeleteObject(original);
    EXPECT_EQ(color_copy_palette(0), 0u);
}

TEST_F(ColourTest, DialogIsAnsweredByTheScript) {
    // One line is used per answered dialog: the first call gets the colour, the second the
    // cancellation.
    script_load_text("choose-color 10 20 30\nchoose-color cancel\n");
    Colour c = 0xFFFFFF;
    EXPECT_EQ(color_choose(0, &c), 1);
    EXPECT_EQ(c, 0x0A141Eu);
    EXPECT_EQ(color_choose(0, &c), 0);  // cancelled: the colour stays
    EXPECT_EQ(c, 0x0A141Eu);
    // Fatal, because the indexing below needs both lines.
    ASSERT_EQ(script_log_lines().size(), 2u);
    EXPECT_EQ(script_log_lines()[0], "color 10 20 30");
    EXPECT_EQ(script_log_lines()[1], "color cancel");
    // Both answers are used up by now, so a null target has to return 0 without asking for
    // another.
    EXPECT_EQ(color_choose(0, nullptr), 0);
}

TEST(ColourDialog, CustomColoursStartWhiteAtEveryCall) {
    COLORREF custom[16];
    // Any colour but white will do, so that the white found later must come from the setup call.
    for (auto& c : custom) c = RGB(1, 2, 3);  // left over from an earlier call
    CHOOSECOLORA cc{};
    color_dialog_setup(&cc, custom, 0x1234, 0xFF8000);
    for (const auto c : custom) EXPECT_EQ(c, RGB(255, 255, 255));
    EXPECT_EQ(cc.lpCustColors, custom);
    EXPECT_EQ(cc.hwndOwner, 0x1234u);
    EXPECT_EQ(cc.rgbResult, RGB(255, 128, 0));
    // The dialog honours rgbResult as its initial colour only with this flag, and lpfnHook only
    // with the next one.
    EXPECT_TRUE(cc.Flags & CC_RGBINIT);
    EXPECT_TRUE(cc.Flags & CC_ENABLEHOOK);
    EXPECT_EQ(cc.lpfnHook, &color_dialog_hook);
}

}  // namespace
