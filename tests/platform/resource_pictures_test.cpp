// The program's pictures: every toolbar and move-button bitmap, the dictionary picture and the
// icon group are resources that load, and the bitmaps keep to what the button faces expect.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/resource.h"
#include "platform/support/button_pictures.h"
#include "platform/support/image_reader.h"
#include "platform/user/backend.h"
#include "platform/user/internal.h"
#include "platform/user/user.h"
#include "resources/resources.h"

namespace {

TEST(ResourcePictures, ButtonBitmapsAreSixteenByFifteenOnTheFace) {
    resources_install();
    const HINSTANCE program = GetModuleHandleA(nullptr);
    const COLORREF face = RGB(192, 192, 192), highlight = RGB(255, 255, 255);
    for (const char* name : kButtonPictures) {
        const HBITMAP bmp = LoadBitmapA(program, name);
        ASSERT_NE(bmp, 0u) << name;
        BITMAP bm{};
        GetObjectA(bmp, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, 16) << name;
        EXPECT_EQ(bm.bmHeight, 15) << name;
        // Drawn on the face colour, with a shape (neither face nor highlight) to emboss.
        HDC dc = CreateCompatibleDC(0);
        HGDIOBJ old = SelectObject(dc, bmp);
        int faces = 0, shape = 0;
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 16; ++x) {
                const COLORREF c = GetPixel(dc, x, y);
                faces += c == face;
                shape += c != face && c != highlight;
            }
        EXPECT_GT(faces, 24) << name;
        EXPECT_GT(shape, 10) << name;
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bmp);
    }
    const HBITMAP dict = LoadBitmapA(program, "BMP_DICT");
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(dict, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 48);
    EXPECT_EQ(bm.bmHeight, 64);
    DeleteObject(dict);
    EXPECT_NE(FindResourceA(program, MAKEINTRESOURCE(131), RT_GROUP_ICON), 0u);
}

// Runs a picture script into a folder of its own and compares what it makes with the committed
// files beside it; the number of files made.
int expect_committed_files_made_by(const char* script) {
    const std::filesystem::path pictures = std::filesystem::path(MVQLK_TEST_DATA).parent_path().parent_path() /
                                           "resources" / "pictures";
    const std::filesystem::path out = std::filesystem::temp_directory_path() / (std::string("mvqlk_") + script);
    std::filesystem::create_directories(out);
    const int rc = image_reader_detail::run({"python3", (pictures / script).string(), "--out", out.string()});
    if (rc < 0) return -1;
    EXPECT_EQ(rc, 0) << script;
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    int files = 0;
    for (const auto& made : std::filesystem::directory_iterator(out)) {
        ++files;
        EXPECT_EQ(read(made.path()), read(pictures / made.path().filename())) << made.path().filename();
    }
    std::filesystem::remove_all(out);
    return files;
}

TEST(ResourcePictures, CommittedFilesAreWhatTheirSourcesMake) {
    const int files = expect_committed_files_made_by("make_pictures.py");
    if (files < 0) GTEST_SKIP() << "python3 cannot be run";
    EXPECT_EQ(files, static_cast<int>(std::size(kButtonPictures)) + 3);  // and the dictionary, the icon, the box icons
}

TEST(ResourcePictures, ProgramCursorsLoadWithTheirShapeAndHotSpot) {
    resources_install();
    const HINSTANCE program = GetModuleHandleA(nullptr);
    const HCURSOR group = LoadCursorA(program, MAKEINTRESOURCE(20001));
    EXPECT_NE(group, 0u);
    EXPECT_EQ(LoadCursorA(program, MAKEINTRESOURCE(20001)), group) << "loaded once";
    EXPECT_EQ(LoadCursorA(program, MAKEINTRESOURCE(29999)), 0u) << "no such cursor, as on the system";
    const HCURSOR before = SetCursor(group);
    EXPECT_EQ(GetCursor(), group);
    SetCursor(before);
    // The group cursor: the arrow's tip at the hot spot (1, 1), black; the corner lets the screen through.
    const std::shared_ptr<user::CursorShape> shape = user::load_cursor_shape(program, MAKEINTRESOURCE(20001));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->width, 32);
    EXPECT_EQ(shape->height, 32);
    EXPECT_EQ(shape->hotspot.x, 1);
    EXPECT_EQ(shape->hotspot.y, 1);
    EXPECT_EQ(shape->argb[1 * 32 + 1], 0xFF000000u);
    EXPECT_EQ(shape->argb[0], 0u);
    EXPECT_EQ(shape->argb[4 * 32 + 2], 0xFFFFFFFFu) << "the arrow's white body";
}

TEST(ResourcePictures, CommittedToolPicturesAreWhatTheirScriptMakes) {
    const int files = expect_committed_files_made_by("make_tool_pictures.py");
    if (files < 0) GTEST_SKIP() << "python3 cannot be run";
    EXPECT_EQ(files, 14 + 5);  // the palette's buttons and the cursors
}

}  // namespace
