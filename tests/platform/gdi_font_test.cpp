// Fonts of the drawing core: the metrics of each face and size, the mapping of face names,
// heights and widths, enumeration of the fixed face set, and the start without font files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"
#include "tests/platform/gdi_canvas.h"

namespace {

// An information context with one font selected for the duration of a test.
struct FontDc {
    HDC dc = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    HFONT font = 0;
    HGDIOBJ old = 0;
    FontDc(const char* face, int height, int weight = FW_NORMAL, BYTE pitch_family = 0, int width = 0) {
        font = CreateFontA(height, width, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, pitch_family, face);
        old = SelectObject(dc, font);
    }
    ~FontDc() {
        SelectObject(dc, old);
        DeleteObject(font);
        DeleteDC(dc);
    }
    TEXTMETRICA metrics() const {
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        return tm;
    }
    int width(const char* text) const {
        SIZE size{};
        GetTextExtentPoint32A(dc, text, static_cast<int>(std::char_traits<char>::length(text)), &size);
        return size.cx;
    }
    std::string face() const {
        char name[LF_FACESIZE] = {};
        GetTextFaceA(dc, sizeof name, name);
        return name;
    }
};

// Metrics of the Liberation files at the sizes the program uses (96 pixels per inch: 8, 10, 12
// and 16 points), with the advance of "W" and the widths of two sample texts.
struct MetricCase {
    const char* face;
    int height;
    int weight;
    int tm_height, ascent, descent, internal, external, average, maximum;
    int w_advance;
    int fox;    // "The quick brown fox"
    int total;  // "Grand total: 1,234.50"
};
constexpr MetricCase kMetrics[] = {
    {"Arial", -11, FW_NORMAL, 13, 10, 3, 2, 0, 5, 11, 10, 99, 102},
    {"Arial", -11, FW_BOLD, 13, 10, 3, 2, 0, 5, 11, 10, 109, 109},
    {"Arial", -16, FW_NORMAL, 19, 15, 4, 3, 1, 7, 16, 15, 143, 148},
    {"Arial", -16, FW_BOLD, 19, 15, 4, 3, 1, 8, 16, 15, 155, 155},
    {"Arial", -32, FW_NORMAL, 36, 29, 7, 4, 1, 14, 32, 30, 289, 304},
    {"Times New Roman", -13, FW_NORMAL, 15, 12, 3, 2, 1, 5, 13, 12, 113, 116},
    {"Times New Roman", -21, FW_BOLD, 24, 19, 5, 3, 1, 9, 21, 21, 189, 195},
    {"Courier New", -13, FW_NORMAL, 15, 11, 4, 2, 0, 8, 8, 8, 152, 168},
    {"Courier New", -16, FW_BOLD, 19, 14, 5, 3, 0, 10, 10, 10, 190, 210},
    // The raster faces: 8, 10 and 12 points.
    {"MS Sans Serif", -11, FW_NORMAL, 13, 10, 3, 2, 0, 4, 10, 9, 93, 100},
    {"MS Sans Serif", -13, FW_NORMAL, 15, 12, 3, 2, 0, 6, 13, 12, 117, 122},
    {"MS Sans Serif", -16, FW_BOLD, 19, 15, 4, 3, 1, 7, 15, 14, 143, 144},
    {"Helv", -13, FW_NORMAL, 15, 12, 3, 2, 0, 6, 13, 12, 117, 122},
    // A cell height: the largest size whose cell is not higher.
    {"Arial", 20, FW_NORMAL, 20, 16, 4, 3, 1, 8, 17, 16, 0, 0},
};

TEST(GdiFont, MetricsOfEachFaceAndSize) {
    for (const MetricCase& c : kMetrics) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height) + " " + std::to_string(c.weight));
        const FontDc f(c.face, c.height, c.weight);
        const TEXTMETRICA tm = f.metrics();
        EXPECT_EQ(tm.tmHeight, c.tm_height);
        EXPECT_EQ(tm.tmAscent, c.ascent);
        EXPECT_EQ(tm.tmDescent, c.descent);
        EXPECT_EQ(tm.tmInternalLeading, c.internal);
        EXPECT_EQ(tm.tmExternalLeading, c.external);
        EXPECT_EQ(tm.tmAveCharWidth, c.average);
        EXPECT_EQ(tm.tmMaxCharWidth, c.maximum);
        EXPECT_EQ(tm.tmWeight, c.weight);
        int w = 0;
        EXPECT_TRUE(GetCharWidthA(f.dc, 'W', 'W', &w));
        EXPECT_EQ(w, c.w_advance);
        if (c.fox) {
            EXPECT_EQ(f.width("The quick brown fox"), c.fox);
            EXPECT_EQ(f.width("Grand total: 1,234.50"), c.total);
        }
    }
}

TEST(GdiFont, RasterTextsFitTheDialogUnitsTheyGive) {
    // Dialogs are laid out in base units: the average width of the alphabet, rounded as
    // (width / 26 + 1) / 2. A face whose alphabet averages more than its unit cuts the texts of
    // controls sized for it ("Externals only" in a check box of 56 units at 8 points).
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (const char* face : {"MS Sans Serif", "Helv"})
        for (int height : {-11, -13, -16}) {
            SCOPED_TRACE(std::string(face) + " " + std::to_string(height));
            const FontDc f(face, height, FW_NORMAL);
            const int width = f.width(kAlphabet);
            const int unit = (width / 26 + 1) / 2;
            EXPECT_LE(width, 52 * unit);
            if (height == -11) {
                EXPECT_EQ(unit, 6);  // the unit of the 8-point dialogs stays
                EXPECT_LE(13 + 4 + f.width("Externals only"), 56 * unit / 4);
            }
        }
}

TEST(GdiFont, ExtentsAreTheSumOfTheAdvances) {
    std::string all;
    for (int c = 0x20; c <= 0xFF; ++c) all += static_cast<char>(c);
    for (const char* face : {"Arial", "Times New Roman", "Courier New", "MS Sans Serif"}) {
        SCOPED_TRACE(face);
        const FontDc f(face, -13, FW_NORMAL);
        int widths[0xE0] = {};
        ASSERT_TRUE(GetCharWidthA(f.dc, 0x20, 0xFF, widths));
        int sum = 0;
        for (int w : widths) sum += w;
        EXPECT_EQ(f.width(all.c_str()), sum);
        // Every character of the code page has a glyph of its own width (CP1252 0x80 is the euro).
        EXPECT_GT(widths[0x80 - 0x20], 0);
        EXPECT_GT(widths[0xE9 - 0x20], 0);
    }
    // Courier New is fixed pitch.
    const FontDc mono("Courier New", -13);
    EXPECT_EQ(mono.width("iiii"), mono.width("WWWW"));
}

TEST(GdiFont, FaceNamesAndHeightsMapOntoTheSet) {
    struct Case {
        const char* requested;
        BYTE pitch_family;
        const char* face;
    };
    constexpr Case kFaces[] = {
        {"arial", 0, "Arial"},                             // names compare without regard to case
        {"Tms Rmn", VARIABLE_PITCH | FF_ROMAN, "Times New Roman"},
        {"Courier", FIXED_PITCH | FF_MODERN, "Courier New"},
        {"No Such Face", 0, "Arial"},
        {"System", 0, "System"},
    };
    for (const Case& c : kFaces) {
        SCOPED_TRACE(c.requested);
        EXPECT_EQ(FontDc(c.requested, -13, FW_NORMAL, c.pitch_family).face(), c.face);
    }
    // A raster face takes the largest of its sizes not above the request, else its smallest.
    struct Size {
        int height;
        int tm_height;
    };
    constexpr Size kSizes[] = {{-9, 13}, {-12, 13}, {-13, 15}, {-15, 15}, {-40, 19}, {14, 13}, {16, 15}, {0, 13}};
    for (const Size& s : kSizes) {
        SCOPED_TRACE(s.height);
        EXPECT_EQ(FontDc("MS Sans Serif", s.height).metrics().tmHeight, s.tm_height);
    }
    // Heights beyond the largest size are drawn at it, the most negative one too.
    EXPECT_EQ(FontDc("Arial", std::numeric_limits<int>::min()).metrics().tmHeight,
              FontDc("Arial", -5000).metrics().tmHeight);
    EXPECT_GT(FontDc("Times New Roman", 1 << 30).metrics().tmHeight, 1000);
    // The stock system font: a cell of 16.
    const HDC dc = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    EXPECT_EQ(tm.tmHeight, 16);
    DeleteDC(dc);
}

TEST(GdiFont, HeightsGoThroughTheMappingMode) {
    // Two device pixels per logical unit: a character height of 8 units is drawn 16 pixels high
    // and measured back in logical units.
    FontDc f("Arial", -8);
    SetMapMode(f.dc, MM_ANISOTROPIC);
    SetWindowExtEx(f.dc, 1, 1, nullptr);
    SetViewportExtEx(f.dc, 2, 2, nullptr);
    const TEXTMETRICA tm = f.metrics();
    EXPECT_EQ(tm.tmHeight, 10);  // 19 pixels
    EXPECT_EQ(tm.tmAscent, 8);   // 15 pixels
    const int logical = f.width("The quick brown fox");
    SetViewportExtEx(f.dc, 1, 1, nullptr);
    const FontDc device("Arial", -16);
    EXPECT_EQ(logical, (device.width("The quick brown fox") + 1) / 2);
}

TEST(GdiFont, AWidthAsksForThatAverageCharacterWidth) {
    struct Case {
        const char* face;
        int height, weight, width;
    };
    constexpr Case kCases[] = {
        {"Arial", -13, FW_NORMAL, 3}, {"Arial", -13, FW_BOLD, 10},        {"Times New Roman", -16, FW_BOLD, 4},
        {"Courier New", -13, FW_NORMAL, 5}, {"Arial", -110, FW_BOLD, 25}, {"Arial", -13, FW_NORMAL, -3},
    };
    const char* fox = "The quick brown fox";
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height) + " " + std::to_string(c.width));
        const FontDc natural(c.face, c.height, c.weight);
        const FontDc f(c.face, c.height, c.weight, 0, c.width);
        const TEXTMETRICA tm = f.metrics(), tm0 = natural.metrics();
        EXPECT_EQ(tm.tmAveCharWidth, std::abs(c.width));
        // The lines keep the height's metrics; the advances scale with the average.
        EXPECT_EQ(tm.tmHeight, tm0.tmHeight);
        EXPECT_EQ(tm.tmAscent, tm0.tmAscent);
        EXPECT_EQ(tm.tmInternalLeading, tm0.tmInternalLeading);
        const double expected = static_cast<double>(natural.width(fox)) * std::abs(c.width) / tm0.tmAveCharWidth;
        EXPECT_NEAR(f.width(fox), expected, expected / 10 + 2);
    }
    // Asking for the face's own average, or for any width of a raster face, changes nothing.
    for (const char* face : {"Arial", "Times New Roman", "MS Sans Serif"})
        for (int height : {-11, -13, -16}) {
            SCOPED_TRACE(std::string(face) + " " + std::to_string(height));
            const FontDc natural(face, height);
            const TEXTMETRICA tm0 = natural.metrics();
            for (int width : {static_cast<int>(tm0.tmAveCharWidth), std::string(face) == "MS Sans Serif" ? 20 : 0}) {
                const FontDc f(face, height, FW_NORMAL, 0, width);
                int widths[0xE0] = {}, widths0[0xE0] = {};
                GetCharWidthA(f.dc, 0x20, 0xFF, widths);
                GetCharWidthA(natural.dc, 0x20, 0xFF, widths0);
                EXPECT_TRUE(std::equal(widths, widths + 0xE0, widths0));
                EXPECT_EQ(f.metrics().tmAveCharWidth, tm0.tmAveCharWidth);
                EXPECT_EQ(f.metrics().tmMaxCharWidth, tm0.tmMaxCharWidth);
            }
        }
}

TEST(GdiFont, WidthsGoThroughTheMappingModeAcross) {
    // Two device pixels per logical unit across, one down: a width of 3 units is drawn 6 pixels
    // wide, at the height of 16 pixels the font asks for.
    FontDc f("Arial", -16, FW_NORMAL, 0, 3);
    SetMapMode(f.dc, MM_ANISOTROPIC);
    SetWindowExtEx(f.dc, 1, 1, nullptr);
    SetViewportExtEx(f.dc, 2, 1, nullptr);
    const FontDc device("Arial", -16, FW_NORMAL, 0, 6);
    EXPECT_EQ(f.metrics().tmAveCharWidth, 3);
    EXPECT_EQ(f.metrics().tmHeight, device.metrics().tmHeight);
    EXPECT_EQ(f.width("The quick brown fox"), (device.width("The quick brown fox") + 1) / 2);
}

TEST(GdiFont, APlayedFontRecordSqueezesWithThePicture) {
    // A picture of 1000 x 200 units with a line of text, played into 100 x 40 pixels: across a
    // tenth, down a fifth. With its width recorded the text keeps its place in the picture;
    // without one it keeps the proportions of the face at 20 pixels and runs past the picture.
    auto played_ink = [](int width) {
        const HDC rec = CreateMetaFileA(nullptr);
        SetWindowOrgEx(rec, 0, 0, nullptr);
        SetWindowExtEx(rec, 1000, 200, nullptr);
        const HFONT font = CreateFontA(-100, width, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        SelectObject(rec, font);
        SetBkMode(rec, TRANSPARENT);
        TextOutA(rec, 20, 50, "KUV Tools", 9);
        const HMETAFILE mf = CloseMetaFile(rec);
        DeleteObject(font);
        BitmapCanvas canvas(300, 60);
        SetMapMode(canvas.dc, MM_ANISOTROPIC);
        SetViewportExtEx(canvas.dc, 100, 40, nullptr);
        PlayMetaFile(canvas.dc, mf);
        SetMapMode(canvas.dc, MM_TEXT);
        DeleteMetaFile(mf);
        return canvas.extent(RGB(0, 0, 0));
    };
    // Arial bold at 100 units averages 48 units across; its "KUV Tools" spans about 480.
    const RECT squeezed = played_ink(48);
    EXPECT_GE(squeezed.left, 1);
    EXPECT_LE(squeezed.right, 2 + 50 + 2);
    EXPECT_GT(squeezed.right, 2 + 40);
    const RECT natural = played_ink(0);
    EXPECT_GT(natural.right, 100);
}

struct Seen {
    std::vector<std::string> faces;
    std::vector<int> heights;
    std::vector<DWORD> types;
    int stop_after = 1000;
};

int collect(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM data) {
    auto* seen = reinterpret_cast<Seen*>(data);
    seen->faces.push_back(lf->lfFaceName);
    seen->heights.push_back(tm->tmHeight - tm->tmInternalLeading);
    seen->types.push_back(type);
    return --seen->stop_after > 0;
}

TEST(GdiFont, EnumerationAnswersTheFixedSet) {
    const HDC dc = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(SetMapperFlags(dc, ASPECT_FILTERING), 0u);
    EXPECT_EQ(SetMapperFlags(dc, ASPECT_FILTERING), ASPECT_FILTERING);
    Seen all;
    EXPECT_EQ(EnumFontsA(dc, nullptr, collect, reinterpret_cast<LPARAM>(&all)), 1);
    EXPECT_EQ(all.faces,
              (std::vector<std::string>{"Arial", "Courier New", "Helv", "MS Sans Serif", "Times New Roman"}));
    EXPECT_EQ(all.types, (std::vector<DWORD>{TRUETYPE_FONTTYPE, TRUETYPE_FONTTYPE, RASTER_FONTTYPE, RASTER_FONTTYPE,
                                            TRUETYPE_FONTTYPE}));
    // A raster face: its three sizes, whose character heights give 8, 10 and 12 points at the
    // 96 pixels per inch it reports.
    Seen raster;
    EnumFontsA(dc, "MS Sans Serif", collect, reinterpret_cast<LPARAM>(&raster));
    EXPECT_EQ(raster.heights, (std::vector<int>{11, 13, 16}));
    // A scalable face: its four styles.
    Seen styles;
    EnumFontsA(dc, "Times New Roman", collect, reinterpret_cast<LPARAM>(&styles));
    EXPECT_EQ(styles.faces.size(), 4u);
    // The callback's 0 stops the enumeration and is answered; an unknown face enumerates nothing.
    Seen first;
    first.stop_after = 1;
    EXPECT_EQ(EnumFontsA(dc, nullptr, collect, reinterpret_cast<LPARAM>(&first)), 0);
    EXPECT_EQ(first.faces.size(), 1u);
    Seen none;
    EXPECT_EQ(EnumFontsA(dc, "System", collect, reinterpret_cast<LPARAM>(&none)), 1);
    EXPECT_EQ(EnumFontsA(dc, "Wingdings", collect, reinterpret_cast<LPARAM>(&none)), 1);
    EXPECT_TRUE(none.faces.empty());
    EXPECT_EQ(EnumFontsA(0, nullptr, collect, 0), 0);
    DeleteDC(dc);
}

TEST(GdiFont, PrintersHaveNoRasterFaces) {
    // A printer's information context, as the printer service makes one: with the default
    // objects selected, so that the font chosen below can be put back and deleted.
    gdi::DeviceCaps caps;
    caps.technology = DT_RASPRINTER;
    caps.dpi_x = caps.dpi_y = 300;
    const HDC dc = gdi::new_dc(gdi::DcKind::Info, caps);
    gdi::find_dc(dc)->display_device = false;
    Seen all;
    EnumFontsA(dc, nullptr, collect, reinterpret_cast<LPARAM>(&all));
    EXPECT_EQ(all.faces, (std::vector<std::string>{"Arial", "Courier New", "Times New Roman"}));
    // A raster face is drawn with the scalable face of its family, at the size asked for.
    const HFONT font = CreateFontA(-50, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    const HGDIOBJ old = SelectObject(dc, font);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc, sizeof face, face);
    EXPECT_STREQ(face, "Arial");
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 50);
    EXPECT_EQ(tm.tmDigitizedAspectY, 300);
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(font));
    DeleteDC(dc);
    EXPECT_EQ(gdi_object_count(), 0);
}

// Without the Liberation files the layer stops at the first font it needs, naming the package.
TEST(GdiFontDeathTest, MissingFontFilesStopTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string conf = testing::TempDir() + "no_fonts_" + std::to_string(::getpid()) + ".conf";
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>/nonexistent-font-dir</dir>"
                           "<cachedir>/nonexistent-font-cache</cachedir></fontconfig>\n";
    EXPECT_EXIT(
        {
            setenv("FONTCONFIG_FILE", conf.c_str(), 1);
            const HDC dc = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
            TEXTMETRICA tm{};
            GetTextMetricsA(dc, &tm);
        },
        testing::ExitedWithCode(1), "fonts-liberation2");
}

}  // namespace
