// The font table (references, creation numbers, heights, scaled copies, settings and display
// texts) and the face lists (sorting, sizes, fitting, Wysiwyg and the printer list).
#include "framework/draw/font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/base/appval.h"
#include "framework/draw/support/temp_dir.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "resources/resources.h"

namespace {

FontSpec spec(const char* face, int size, int style) {
    FontSpec s{};
    std::snprintf(s.face, sizeof s.face, "%s", face);
    s.size = size;
    s.style = style;
    return s;
}

LOGFONTA logfont_of(HFONT font) {
    LOGFONTA lf{};
    GetObjectA(font, sizeof lf, &lf);
    return lf;
}

FontCacheEntry* row(int i) { return static_cast<FontCacheEntry*>(list_at(font_cache_list(), i)); }

std::vector<std::string> face_names(List* list) {
    std::vector<std::string> names;
    for (int i = 0; i < list_count(list); ++i) names.push_back(static_cast<FontFaceInfo*>(list_at(list, i))->face);
    return names;
}

std::vector<int> sizes_of(const char* face) {
    FontFaceInfo info{};
    std::vector<int> sizes;
    if (!font_find_face(face, &info) || !info.sizes) return sizes;
    for (int i = 0; i < list_count(info.sizes); ++i)
        sizes.push_back(*static_cast<std::int32_t*>(list_at(info.sizes, i)));
    return sizes;
}

// A printer whose information context is a display one (or none).
bool g_printer_dc = true;
int no_printer() { return 0; }
HDC printer_ic(int) { return g_printer_dc ? CreateICA("DISPLAY", nullptr, nullptr, nullptr) : 0; }
void delete_ic(HDC dc) { DeleteDC(dc); }

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        resources_install();
    }
    void TearDown() override {
        app_set_closing(0);
        font_close();
        font_install_printer_services(nullptr);
        font_set_wysiwyg(0);
        g_printer_dc = true;
        platform_user_reset();
    }
    void write_settings(const std::string& lines) const { dir_.write("MVQLK.INI", "[Morvanta/QLK]\r\n" + lines); }
    std::string settings_text() const { return dir_.read("MVQLK.INI"); }
    TempDir dir_{"mvqlk-font", TempDir::Use::WindowsDirectory};
};

TEST_F(FontTest, TableSharesFontsAndCountsReferences) {
    ASSERT_EQ(font_open(nullptr), 1);
    const FontSpec arial = spec("Arial", 10, FONT_BOLD);
    const HFONT f = font_get(&arial);
    ASSERT_NE(f, 0u);
    EXPECT_EQ(font_get(&arial), f);
    const int rows = list_count(font_cache_list());
    EXPECT_EQ(row(rows - 1)->count, 0);
    EXPECT_EQ(font_add_ref(f), 1);
    EXPECT_EQ(font_add_ref(f), 1);
    EXPECT_EQ(font_release(f), 1);
    EXPECT_EQ(row(rows - 1)->count, 1);
    // The last reference deletes the font and its row; the same face, size and style then make a
    // new row.
    EXPECT_EQ(font_release(f), 1);
    EXPECT_EQ(list_count(font_cache_list()), rows - 1);
    EXPECT_EQ(GetObjectA(f, 0, nullptr), 0);
    const HFONT again = font_get(&arial);
    EXPECT_NE(again, 0u);
    EXPECT_EQ(list_count(font_cache_list()), rows);
    // Replacing a font by itself changes nothing; a null old font only takes the reference.
    EXPECT_EQ(font_replace(again, again), again);
    EXPECT_EQ(row(rows - 1)->count, 0);
    EXPECT_EQ(font_replace(0, again), again);
    EXPECT_EQ(row(rows - 1)->count, 1);
    EXPECT_EQ(font_replace(again, 0), again);
    // Fonts from elsewhere and null.
    EXPECT_EQ(font_add_ref(0), 0);
    EXPECT_EQ(font_release(0), 0);
    const HFONT stray = CreateFontA(-10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    EXPECT_EQ(font_release(stray), 1);
    EXPECT_EQ(font_number(stray), -1);
    DeleteObject(stray);
    // While the program closes, releases are ignored.
    app_set_closing(1);
    EXPECT_EQ(font_release(again), 0);
    EXPECT_EQ(row(rows - 1)->count, 1);
}

TEST_F(FontTest, CreationNumbersAndDiagramIndexes) {
    const FontSpec a = spec("Arial", 8, 1), b = spec("Arial", 9, 1), c = spec("Arial", 10, 1);
    const HFONT fa = font_get(&a);
    const HFONT fb = font_get(&b);
    EXPECT_EQ(font_number(fa), 1);
    EXPECT_EQ(font_number(fb), 2);
    // Rows numbered 5 then 1 give the new row 7; 1 then 5 give 6.
    row(0)->number = 5;
    row(1)->number = 1;
    EXPECT_EQ(font_number(font_get(&c)), 7);
    font_release(font_get(&c));
    row(0)->number = 1;
    row(1)->number = 5;
    EXPECT_EQ(font_number(font_get(&c)), 6);

    EXPECT_EQ(font_set_index(fb, 3), 1);
    EXPECT_EQ(font_set_index(fb, -1), 0);
    EXPECT_EQ(font_by_index(3), fb);
    font_clear_indexes();
    EXPECT_EQ(font_by_index(3), font_default_text());
}

TEST_F(FontTest, HeightsStylesAndScaledCopies) {
    ASSERT_EQ(font_open(nullptr), 1);
    // 96 pixels per inch: 4/3 pixels per point, a character height.
    const FontSpec ten = spec("Arial", 10, FONT_BOLD | FONT_ITALIC | FONT_UNDERLINE);
    const HFONT f = font_get(&ten);
    LOGFONTA lf = logfont_of(f);
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfStrikeOut, 0);
    EXPECT_EQ(lf.lfOutPrecision, OUT_DEVICE_PRECIS);
    EXPECT_EQ(lf.lfQuality, PROOF_QUALITY);
    EXPECT_EQ(lf.lfPitchAndFamily, VARIABLE_PITCH | FF_SWISS);  // from the face list
    // The plain bit overrides the others; style 0 reads as plain.
    for (int style : {FONT_PLAIN | FONT_BOLD | FONT_STRIKEOUT, 0}) {
        const FontSpec s = spec("Arial", 10, style);
        const HFONT plain = font_create(&s);
        EXPECT_EQ(logfont_of(plain).lfWeight, FW_NORMAL);
        EXPECT_EQ(logfont_of(plain).lfStrikeOut, 0);
        DeleteObject(plain);
    }
    // A size beyond the 16-bit height is clamped, not wrapped into a cell height.
    const FontSpec huge = spec("Arial", 30000, 1);
    const HFONT big = font_create(&huge);
    EXPECT_EQ(logfont_of(big).lfHeight, -32767);
    DeleteObject(big);
    const FontSpec empty = spec("", 10, 1);
    EXPECT_EQ(font_create(&empty), 0u);
    EXPECT_EQ(font_create(nullptr), 0u);

    // Scaled copies: table fonts from their size, others from their own height (sign kept).
    struct Case {
        LONG source;  // 0: the table font above
        float scale;
        LONG height;
    };
    constexpr Case kScaled[] = {{0, 2.0f, -27}, {0, 1.0f, -13}, {0, 0.01f, 1}, {-20, 0.5f, -10}, {20, 1.5f, 30}};
    for (const Case& c : kScaled) {
        SCOPED_TRACE(c.scale);
        const HFONT source = c.source ? CreateFontA(c.source, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial") : f;
        const HFONT copy = font_create_scaled(source, c.scale);
        EXPECT_EQ(logfont_of(copy).lfHeight, c.height);
        EXPECT_EQ(logfont_of(copy).lfItalic, logfont_of(source).lfItalic);
        DeleteObject(copy);
        if (c.source) DeleteObject(source);
    }
    EXPECT_EQ(font_create_scaled(0, 2.0f), 0u);

    // The cache: the font itself at 1.0, one copy per font otherwise, deleted by the cache.
    ScaledFontCache* cache = font_scaled_cache_create();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(font_scaled(cache, f, 1.0f), f);
    EXPECT_EQ(list_count(&cache->pairs), 0);
    const HFONT copy = font_scaled(cache, f, 2.0f);
    EXPECT_NE(copy, f);
    EXPECT_EQ(font_scaled(cache, f, 2.0f), copy);
    EXPECT_EQ(list_count(&cache->pairs), 1);
    EXPECT_EQ(font_scaled_cache_clear(cache), 1);
    EXPECT_EQ(GetObjectA(copy, 0, nullptr), 0);
    EXPECT_EQ(font_scaled_cache_destroy(cache), 1);
    EXPECT_EQ(font_scaled_cache_destroy(nullptr), 0);
}

TEST_F(FontTest, SpecsParseFromText) {
    ASSERT_EQ(font_load_screen_list(nullptr), 1);
    struct Case {
        const char* text;
        int halve;
        int result;
        const char* face;
        int size;
        int style;
    };
    const Case kCases[] = {
        {"Arial,20,BI", 1, 1, "Arial", 10, FONT_BOLD | FONT_ITALIC},
        {"Arial,200", 1, 1, "Arial", 4, 0},  // out of range: 8, then halved
        {"Arial", 1, 0, "Arial", -1, -1},    // no size: the face is written
        {"Arial , 24 , n", 1, 1, "Arial", 12, FONT_PLAIN},
        {",,Courier New,\t10  ,bu", 0, 1, "Courier New", 10, FONT_BOLD | FONT_UNDERLINE},
        {"MS Sans Serif,18", 1, 1, "MS Sans Serif", 8, 0},  // 9 points fitted to the raster sizes
        {"Unknown Face,20,S", 1, 1, "Arial", 10, FONT_STRIKEOUT},
        {", ,20", 1, 0, "", -1, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        char face[FONT_FACE_SIZE + 8] = {};
        int size = -1, style = -1;
        EXPECT_EQ(font_parse_spec(face, &size, &style, c.text, c.halve), c.result);
        EXPECT_STREQ(face, c.face);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(style, c.style);
    }
    // A face of 32 characters or more is cut to the 31 that the face field holds.
    char face[FONT_FACE_SIZE + 8];
    std::memset(face, 'x', sizeof face);
    int size = 0, style = 0;
    font_parse_spec(face, &size, &style, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,20", 1);
    EXPECT_EQ(face[FONT_FACE_SIZE], 'x');  // nothing written past the face field
    EXPECT_EQ(font_parse_spec(nullptr, &size, &style, "Arial,20", 1), 0);

    struct Letters {
        const char* text;
        int style;
        const char* after;
    };
    const Letters kLetters[] = {{"BN", FONT_PLAIN, "BN"}, {"bi", 6, "BI"}, {"xyz", 0, "XYZ"}, {"", 0, ""}};
    for (const Letters& l : kLetters) {
        char text[8];
        std::snprintf(text, sizeof text, "%s", l.text);
        EXPECT_EQ(font_parse_style(text), l.style) << l.text;
        EXPECT_STREQ(text, l.after);
    }
    char letters[8];
    EXPECT_EQ(font_format_style(letters, FONT_PLAIN | FONT_BOLD | FONT_STRIKEOUT), 1);
    EXPECT_STREQ(letters, "NBS");
    EXPECT_EQ(font_format_style(letters, 0), 0);
    EXPECT_STREQ(letters, "");
}

TEST_F(FontTest, SettingsAndDisplayTexts) {
    write_settings("Text_Font=Times New Roman,24,I\r\nWysiwyg=no\r\n");
    ASSERT_EQ(font_open(nullptr), 1);
    EXPECT_EQ(font_wysiwyg(), 0);
    FontSpec def{};
    EXPECT_EQ(font_default_text_spec(&def), 1);
    EXPECT_STREQ(def.face, "Times New Roman");
    EXPECT_EQ(def.size, 12);
    EXPECT_EQ(def.style, FONT_ITALIC);
    EXPECT_EQ(row(0)->count, 1);  // the default font's own reference

    struct Case {
        int size;
        int style;
        const char* setting;
        const char* text;
    };
    constexpr Case kCases[] = {
        {10, FONT_BOLD | FONT_ITALIC, "Arial,20,BI", "Arial 10, Bold, Italic"},
        {10, FONT_PLAIN, "Arial,20,N", "Arial 10, Normal"},
        {10, 0, "Arial,20", "Arial 10, Normal"},
        {10, FONT_PLAIN | FONT_BOLD, "Arial,20,NB", "Arial 10, Bold"},
        {9, FONT_UNDERLINE | FONT_STRIKEOUT, "Arial,18,US", "Arial 9, Underline, Strike out"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.setting);
        const FontSpec s = spec("Arial", c.size, c.style);
        const HFONT f = font_get(&s);
        EXPECT_EQ(font_write_setting("Label_Font", f), 1);
        EXPECT_NE(settings_text().find(std::string("Label_Font=") + c.setting + "\r\n"), std::string::npos);
        char text[80] = {};
        EXPECT_EQ(font_describe(text, f), 1);
        EXPECT_STREQ(text, c.text);
        char face[FONT_FACE_SIZE] = {};
        int size = 0, style = 0;
        EXPECT_EQ(font_read_setting("Label_Font", face, &size, &style), 1);
        EXPECT_STREQ(face, "Arial");
        EXPECT_EQ(size, c.size);
    }
    // An unreadable or missing value falls back to Arial 8 plain.
    write_settings("Label_Font=,,\r\n");
    char face[FONT_FACE_SIZE] = {};
    int size = 0, style = 5;
    EXPECT_EQ(font_read_setting("Label_Font", face, &size, &style), 1);
    EXPECT_STREQ(face, "Arial");
    EXPECT_EQ(size, 8);
    EXPECT_EQ(style, 0);
    const HFONT stray = CreateFontA(-10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    char text[80] = {};
    EXPECT_EQ(font_describe(text, stray), 0);
    EXPECT_EQ(font_write_setting("X", stray), 0);
    DeleteObject(stray);

    // The default text font can be replaced: the new one holds the reference.
    const FontSpec s = spec("Courier New", 10, 1);
    font_set_default_text(&s);
    EXPECT_EQ(font_default_text(), font_get(&s));
    FontSpec now{};
    font_spec_of(font_default_text(), &now);
    EXPECT_STREQ(now.face, "Courier New");
}

TEST_F(FontTest, OpenCloseCycles) {
    EXPECT_EQ(font_close(), 0);  // no table yet
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_EQ(font_open(nullptr), 1);
        EXPECT_NE(font_screen_face_list(), nullptr);
        const HFONT def = font_default_text();
        EXPECT_NE(def, 0u);
        EXPECT_EQ(GetObjectA(def, 0, nullptr), static_cast<int>(sizeof(LOGFONTA)));
        EXPECT_EQ(font_close(), 1);
        // Closing deleted every font and forgot the lists and the default font.
        EXPECT_EQ(GetObjectA(def, 0, nullptr), 0);
        EXPECT_EQ(font_screen_face_list(), nullptr);
        EXPECT_EQ(font_default_text(), 0u);
    }
}

TEST_F(FontTest, ScreenFaceListAndFitting) {
    ASSERT_EQ(font_load_screen_list(nullptr), 1);
    EXPECT_EQ(face_names(font_face_list()),
              (std::vector<std::string>{"Arial", "Courier New", "Helv", "MS Sans Serif", "Times New Roman"}));
    EXPECT_FLOAT_EQ(font_screen_pixels_per_point(), 96.0f / 72.0f);
    const std::vector<int> series{4,  5,  6,  7,  8,  9,  10, 11,  12,  14,  16,  18,  20,  24,  28,  32,  36,
                                  40, 48, 56, 64, 72, 80, 96, 112, 128, 144, 160, 176, 192, 208, 224, 240, 256};
    EXPECT_EQ(sizes_of("Arial"), series);
    EXPECT_EQ(sizes_of("MS Sans Serif"), (std::vector<int>{8, 10, 12}));
    FontFaceInfo info{};
    ASSERT_EQ(font_find_face("Courier New", &info), 1);
    EXPECT_EQ(info.scalable, 1);
    EXPECT_EQ(info.pitch_family, FIXED_PITCH | FF_MODERN);
    ASSERT_EQ(font_find_face("Helv", &info), 1);
    EXPECT_EQ(info.scalable, 0);
    EXPECT_EQ(font_find_face("arial", &info), 0);  // exact comparison
    EXPECT_EQ(font_find_face("Arial", nullptr), 0);
    char first[FONT_FACE_SIZE] = {};
    EXPECT_EQ(font_first_face(first), 1);
    EXPECT_STREQ(first, "Arial");

    EXPECT_EQ(font_face_has_size("MS Sans Serif", 10), 1);
    EXPECT_EQ(font_face_has_size("MS Sans Serif", 9), 0);
    EXPECT_EQ(font_face_has_size("Arial", 13), 1);
    EXPECT_EQ(font_face_has_size("Wingdings", 10), 0);

    struct Fit {
        const char* face;
        int size;
        const char* fitted_face;
        int fitted;
    };
    constexpr Fit kFits[] = {
        {"MS Sans Serif", 9, "MS Sans Serif", 8}, {"MS Sans Serif", 11, "MS Sans Serif", 10},
        {"MS Sans Serif", 13, "MS Sans Serif", 12}, {"MS Sans Serif", 30, "MS Sans Serif", 12},
        {"Helv", 2, "Helv", 8}, {"Arial", 13, "Arial", 13}, {"Wingdings", 13, "Arial", 13},
    };
    for (const Fit& f : kFits) {
        SCOPED_TRACE(std::string(f.face) + " " + std::to_string(f.size));
        char face[FONT_FACE_SIZE] = {};
        std::snprintf(face, sizeof face, "%s", f.face);
        int size = f.size;
        EXPECT_EQ(font_fit_spec(face, &size), 1);
        EXPECT_STREQ(face, f.fitted_face);
        EXPECT_EQ(size, f.fitted);
    }
    int size = 13;
    EXPECT_EQ(font_fit_size("Wingdings", &size), 1);  // a face not listed keeps its size
    EXPECT_EQ(size, 13);
    EXPECT_EQ(font_fit_size(nullptr, &size), 0);
    char face[FONT_FACE_SIZE] = "";
    EXPECT_EQ(font_fit_spec(face, &size), 0);
}

TEST_F(FontTest, WysiwygFollowsTheConfiguredPrinter) {
    ASSERT_EQ(font_load_screen_list(nullptr), 1);
    // Without the printer module no printer is configured: the screen list serves.
    font_wysiwyg_on();
    EXPECT_EQ(font_load_printer_list(nullptr), 1);
    EXPECT_EQ(font_face_list(), font_screen_face_list());

    const FontPrinterServices printer{no_printer, printer_ic, delete_ic};
    font_install_printer_services(&printer);
    EXPECT_EQ(font_reload_printer_fonts(nullptr), 1);
    ASSERT_NE(font_printer_face_list(), nullptr);
    EXPECT_EQ(font_face_list(), font_printer_face_list());
    EXPECT_FLOAT_EQ(font_printer_pixels_per_point(), 96.0f / 72.0f);
    font_wysiwyg_off();
    EXPECT_EQ(font_wysiwyg_off_p(), 1);
    EXPECT_EQ(font_face_list(), font_screen_face_list());

    // A printer without an information context: an empty list, and with Wysiwyg on every lookup
    // fails; an unknown face still becomes "Arial".
    g_printer_dc = false;
    font_set_wysiwyg(1);
    EXPECT_EQ(font_reload_printer_fonts(nullptr), 1);
    EXPECT_EQ(list_count(font_face_list()), 0);
    EXPECT_EQ(font_face_installed("Arial"), 0);
    char face[FONT_FACE_SIZE] = "Bogus";
    int size = 10;
    EXPECT_EQ(font_fit_spec(face, &size), 0);
    EXPECT_STREQ(face, "Arial");
    EXPECT_EQ(font_first_face(face), 0);
}

TEST_F(FontTest, EnumerationCallbacks) {
    // Faces: sorted, each once, with what the first report said.
    List* faces = list_create(sizeof(FontFaceInfo), 16, 16);
    auto report = [&](const char* name, BYTE pitch, DWORD type) {
        LOGFONTA lf{};
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", name);
        lf.lfPitchAndFamily = pitch;
        EXPECT_EQ(font_enum_face_proc(&lf, nullptr, type, reinterpret_cast<LPARAM>(faces)), 1);
    };
    report("Tahoma", 0x22, TRUETYPE_FONTTYPE);
    report("Arial", 0x22, TRUETYPE_FONTTYPE);
    report("Arial", 0x31, TRUETYPE_FONTTYPE);
    report("Modern", 0x31, RASTER_FONTTYPE);
    EXPECT_EQ(face_names(faces), (std::vector<std::string>{"Arial", "Modern", "Tahoma"}));
    EXPECT_EQ(static_cast<FontFaceInfo*>(list_at(faces, 0))->pitch_family, 0x22);
    EXPECT_EQ(static_cast<FontFaceInfo*>(list_at(faces, 1))->scalable, 0);

    // Raster sizes: from the cell, the internal leading and the aspect, ascending, each once, at
    // most 128.
    List* sizes = list_create(sizeof(std::int32_t), 128, 0);
    auto raster = [&](int height, int leading, int aspect) {
        TEXTMETRICA tm{};
        tm.tmHeight = height;
        tm.tmInternalLeading = leading;
        tm.tmDigitizedAspectY = aspect;
        return font_enum_size_proc(nullptr, &tm, RASTER_FONTTYPE, reinterpret_cast<LPARAM>(sizes));
    };
    EXPECT_EQ(raster(16, 3, 96), 1);   // 10
    EXPECT_EQ(raster(13, 2, 96), 1);   // 8
    EXPECT_EQ(raster(13, 2, 96), 1);   // 8 again
    EXPECT_EQ(raster(50, 8, 0), 1);    // aspect 300: 10 again
    EXPECT_EQ(raster(100, 0, 300), 1); // 24
    std::vector<int> got;
    for (int i = 0; i < list_count(sizes); ++i) got.push_back(*static_cast<std::int32_t*>(list_at(sizes, i)));
    EXPECT_EQ(got, (std::vector<int>{8, 10, 24}));
    for (int h = 200; list_count(sizes) < 128; h += 10) raster(h, 0, 72);
    EXPECT_EQ(raster(5000, 0, 72), 0);  // full: enumeration stops
    EXPECT_EQ(list_count(sizes), 128);
    // A scalable font: the fixed series, then stop.
    List* series = list_create(sizeof(std::int32_t), 128, 0);
    EXPECT_EQ(font_enum_size_proc(nullptr, nullptr, TRUETYPE_FONTTYPE, reinterpret_cast<LPARAM>(series)), 0);
    EXPECT_EQ(list_count(series), 34);
    list_destroy(series);
    list_destroy(sizes);
    font_free_face_list(faces);
    EXPECT_EQ(font_enum_faces(0, nullptr), 0);
}

}  // namespace
