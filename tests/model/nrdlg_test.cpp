// The Name and Code dialog run through the input script: lengths, lists on the hidden side, a
// length that is no number, the case boxes and the Default button.
#include <string>

#include "framework/window/framectl.h"
#include "platform/kernel/resource.h"
#include "model/naming.h"
#include "model/nrdlg.h"
#include "model/support/model_env.h"

namespace {

class NameCodeDialog : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        ASSERT_TRUE(framectl_register_class(PLATFORM_INSTANCE));
        naming_name_defaults();
        naming_code_defaults();
    }
    bool logged(const std::string& text) {
        for (const auto& line : log())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(NameCodeDialog, LengthsOutsideTheRangeBecomeThirty) {
    const struct {
        const char* typed;
        int stored;
    } cases[] = {{"0", 30}, {"45", 30}, {"-3", 30}, {"12", 12}, {"1", 1}};
    for (const auto& c : cases) {
        script(("dialog 203\nset 253 " + std::string(c.typed) + "\nclick 1\n").c_str());
        EXPECT_EQ(1, naming_dialog_run(0)) << c.typed;
        EXPECT_EQ(c.stored, naming_name_rule()->max_length) << c.typed;
    }
}

TEST_F(NameCodeDialog, BadInputKeepsTheDialogOpenAndTheRules) {
    const NamingRule before = *naming_code_rule();
    // An invalid list on the code side, hidden again when OK is pressed.
    script("dialog 203\nclick 251\nset 269 'a'-\nset 263 7\nclick 250\nclick 1\nanswer ok\n"
           "set 253 abc\nclick 251\nset 269 'a'-'z'\nclick 1\nanswer ok\nclick 2\n");
    EXPECT_EQ(0, naming_dialog_run(0));
    EXPECT_TRUE(logged("Invalid value."));
    EXPECT_TRUE(logged("Value must be a number."));
    EXPECT_EQ(before.max_length, naming_code_rule()->max_length);  // Cancel left the code rule alone
    EXPECT_STREQ(before.allowed, naming_code_rule()->allowed);
}

TEST_F(NameCodeDialog, CaseBoxesExcludeEachOtherAndDefaultClearsTheBoxes) {
    script("dialog 203\nclick 254\nclick 255\nclick 1\n");
    ASSERT_EQ(1, naming_dialog_run(0));
    EXPECT_EQ(0, naming_name_rule()->upper_case);  // unchecked by Lowercase
    EXPECT_EQ(1, naming_name_rule()->lower_case);
    // Use defaults is clear by default: Default clears it again, as it does Lowercase.
    script("dialog 203\nclick 252\nclick 272\nclick 1\n");
    ASSERT_EQ(1, naming_dialog_run(0));
    EXPECT_EQ(0, naming_name_rule()->use_defaults);
    EXPECT_EQ(0, naming_name_rule()->lower_case);
}

}  // namespace
