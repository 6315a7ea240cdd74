// Message boxes from string resources, the beep switch, and numbers as text.
#include "framework/base/msgbox.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/base/support/base_env.h"
#include "framework/base/tmpl.h"
#include "platform/user/user.h"

namespace {

constexpr UINT kCantOpen = 22151;  // "Can't open the file '%@FILENAME%'.Please check the file name."
constexpr const char* kCantOpenText = "Can't open the file 'a.pdm'.Please check the file name.";

std::string beep(UINT type) { return "beep " + std::to_string(type); }

class MsgBoxTest : public BaseEnv {
protected:
    void SetUp() override {
        BaseEnv::SetUp();
        tmpl_set_var("@PROG", TV_TEXT, "Morvanta / Quorlink");
        tmpl_set_var("@FILENAME", TV_TEXT, "a.pdm");
        msg_beep_on();
    }
    void TearDown() override {
        msg_beep_on();
        BaseEnv::TearDown();
    }
};

TEST_F(MsgBoxTest, BoxesExpandTextAndCaption) {
    script("answer yes\nanswer no\nanswer ok\nanswer ok\n");
    EXPECT_EQ(msg_ask(0, kCantOpen, MB_YESNO), IDYES);
    EXPECT_EQ(msg_ask(0, kCantOpen, MB_YESNO), IDNO);
    msg_info(0, kCantOpen);
    msg_error(0, kCantOpen);
    const std::vector<std::string> want = {
        beep(MB_ICONQUESTION),
        std::string("box  Morvanta / Quorlink - Confirmation  | ") + kCantOpenText + " | yes",
        beep(MB_ICONQUESTION),
        std::string("box  Morvanta / Quorlink - Confirmation  | ") + kCantOpenText + " | no",
        beep(MB_ICONINFORMATION),
        std::string("box  Morvanta / Quorlink - Message  | ") + kCantOpenText + " | ok",
        beep(MB_ICONEXCLAMATION),
        std::string("box  Morvanta / Quorlink - Error  | ") + kCantOpenText + " | ok",
    };
    EXPECT_EQ(log(), want);
}

TEST_F(MsgBoxTest, BeepSwitchSilencesTheBoxes) {
    EXPECT_EQ(msg_beep_enabled(), 1);
    msg_beep_off();
    EXPECT_EQ(msg_beep_enabled(), 0);
    script("answer ok\nanswer cancel\n");
    msg_info(0, kCantOpen);
    EXPECT_EQ(msg_ask(0, kCantOpen, MB_OKCANCEL), IDCANCEL);
    ASSERT_EQ(log().size(), 2u);
    EXPECT_EQ(log()[0].rfind("box ", 0), 0u);
    EXPECT_EQ(log()[1].rfind("box ", 0), 0u);
}

TEST_F(MsgBoxTest, MissingTextShowsNoBox) {
    script("answer ok\nanswer ok\n");
    msg_info(0, 31999);
    EXPECT_EQ(msg_ask(0, 31998, MB_YESNO), 0);
    // Only the loader's own boxes, no beep and no message box of ours.
    const std::vector<std::string> want = {"box Error | String #31999 not found ! | ok",
                                           "box Error | String #31998 not found ! | ok"};
    EXPECT_EQ(log(), want);
}

// A window class that counts its paints and remembers the last selection asked of it.
struct Recorder {
    static inline int paints = 0;
    static inline WPARAM sel_start = 99;
    static inline LPARAM sel_end = 99;
    static LRESULT proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_PAINT) {
            PAINTSTRUCT ps;
            BeginPaint(w, &ps);
            EndPaint(w, &ps);
            ++paints;
            return 0;
        }
        if (msg == EM_SETSEL) {
            sel_start = wp;
            sel_end = lp;
            return 0;
        }
        return DefWindowProcA(w, msg, wp, lp);
    }
    static void register_class() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = proc;
        wc.lpszClassName = "BaseRecorder";
        RegisterClassA(&wc);
    }
};

TEST_F(MsgBoxTest, AskRepaintsItsOwnerAtOnce) {
    Recorder::register_class();
    const HWND owner = CreateWindowA("BaseRecorder", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, 0, 0, 0,
                                     nullptr);
    ASSERT_NE(owner, 0u);
    UpdateWindow(owner);
    Recorder::paints = 0;
    InvalidateRect(owner, nullptr, TRUE);  // the area the box covered
    script("answer yes\n");
    EXPECT_EQ(msg_ask(owner, kCantOpen, MB_YESNO), IDYES);
    EXPECT_EQ(Recorder::paints, 1);  // without a trip through the message loop
    DestroyWindow(owner);
}

TEST_F(MsgBoxTest, FieldErrorFocusesAndSelectsTheControl) {
    Recorder::register_class();
    const HWND dialog = CreateWindowA("BaseRecorder", "dialog", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, 0, 0,
                                      0, nullptr);
    const HWND field = CreateWindowA("BaseRecorder", "", WS_CHILD | WS_VISIBLE, 5, 5, 50, 20, dialog,
                                     static_cast<HMENU>(101), 0, nullptr);
    ASSERT_NE(field, 0u);
    script("answer ok\n");
    msg_field_error(dialog, 101, kCantOpen);
    ASSERT_EQ(log().size(), 2u);
    EXPECT_EQ(log()[1], std::string("box  Morvanta / Quorlink - Error  | ") + kCantOpenText + " | ok");
    EXPECT_EQ(GetFocus(), field);
    EXPECT_EQ(Recorder::sel_start, 0u);
    EXPECT_EQ(Recorder::sel_end, 32767);
    DestroyWindow(dialog);
}

TEST(StrFromLong, Formats) {
    char out[12] = "zzzzzzzzzzz";
    const struct {
        LONG value;
        const char* text;
    } cases[] = {{0, "0"}, {-5, "-5"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
    for (const auto& c : cases) {
        EXPECT_EQ(str_from_long(c.value, out), out);
        EXPECT_STREQ(out, c.text);
    }
    EXPECT_EQ(str_from_long(1, nullptr), nullptr);
}

}  // namespace
