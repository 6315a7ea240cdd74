// Message boxes on a desktop: the box is wide enough for its caption as well as its text and
// buttons, and shows the icon of its MB_ICON bits left of the text.
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "support/interactive_backend.h"
#include "user_fixture.h"

namespace {

#include "resources/pictures/system_icons.inc"

constexpr int kIconId = 0xFFFE;  // the box's icon control
constexpr int kTextId = 0xFFFF;  // and its text

// What the test does with the box while it runs; it then presses the box's first button.
std::function<void(HWND)> g_look;

void look_then_answer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(0, id);
    const HWND box = GetActiveWindow();
    UpdateWindow(box);
    pump();
    if (g_look) g_look(box);
    PostMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
}

class MessageBoxTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        user::set_backend(std::make_unique<InteractiveBackend>());
    }
    void TearDown() override {
        g_look = nullptr;
        UserTest::TearDown();
        user::set_backend(user::make_headless_backend());
    }
    static int ask(const char* text, const char* caption, UINT type, std::function<void(HWND)> look) {
        g_look = std::move(look);
        SetTimer(0, 0, 50, look_then_answer);
        return MessageBoxA(0, text, caption, type);
    }
};

TEST_F(MessageBoxTest, TheBoxIsAsWideAsItsCaptionNeeds) {
    const char* caption = "Quorlink - Progress definition files generator";
    int width = 0;
    ask("Done", caption, MB_OK, [&](HWND box) {
        RECT r;
        GetClientRect(box, &r);
        width = r.right;
    });
    const HDC dc = GetWindowDC(GetDesktopWindow());
    SIZE size{};
    GetTextExtentPoint32A(dc, caption, static_cast<int>(std::strlen(caption)), &size);
    ReleaseDC(GetDesktopWindow(), dc);
    EXPECT_GE(width, size.cx + 2 * GetSystemMetrics(SM_CXSIZE) + 4);
}

TEST_F(MessageBoxTest, TheIconOfTheTypeStandsLeftOfTheText) {
    struct Case {
        UINT type;
        const char* const* picture;
    };
    const Case cases[] = {
        {MB_ICONSTOP, kIconStop},
        {MB_ICONEXCLAMATION, kIconExclamation},
        {MB_ICONQUESTION | MB_YESNO, kIconQuestion},
        {MB_ICONINFORMATION, kIconInformation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ask("The model was written.", "Box", c.type, [&](HWND box) {
            const HWND icon = GetDlgItem(box, kIconId), text = GetDlgItem(box, kTextId);
            ASSERT_TRUE(icon && text);
            RECT ri, rt;
            GetWindowRect(icon, &ri);
            GetWindowRect(text, &rt);
            EXPECT_EQ(ri.right - ri.left, 32);
            EXPECT_GE(rt.left, ri.right + 8);
            EXPECT_LT(rt.top, ri.bottom);
            EXPECT_GT(rt.bottom, ri.top);
            // Every pixel of the picture that is not transparent, as the colour table says.
            int wrong = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    const char code = c.picture[y][x];
                    for (const IconColour& k : kIconColours)
                        if (k.code == code) wrong += client_pixel(icon, x, y) != RGB(k.red, k.green, k.blue);
                }
            EXPECT_EQ(wrong, 0);
        });
    }
    // A box without an icon bit has no icon; its text starts at the margin.
    ask("Plain", "Box", MB_OK, [](HWND box) { EXPECT_EQ(GetDlgItem(box, kIconId), 0u); });
}

}  // namespace
