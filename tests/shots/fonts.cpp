// Pictures of the five faces of the layer: sample lines at several sizes, the styles, and a
// paragraph word-wrapped by a drawing context. Usage: shots_fonts <output folder>
#include <cstdio>
#include <string>

#include "framework/draw/dctext.h"
#include "framework/draw/font.h"
#include "platform/gdi/gdi.h"
#include "resources/resources.h"

namespace {

constexpr int kWidth = 760;

// A white picture in memory with a writing position: y starts at 8 and line() moves it down, so
// the order of the calls is the order on the page. The destructor frees the context and bitmap, so
// a page must outlive whatever draws on it.
struct Page {
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bitmap;
    HGDIOBJ old;
    int y = 8;
    explicit Page(int height) : bitmap(CreateBitmap(kWidth, height, 1, 32, nullptr)) {
        old = SelectObject(dc, bitmap);
        // A new bitmap's contents are not defined, so the background is painted before text is
        // drawn transparently over it.
        PatBlt(dc, 0, 0, kWidth, height, WHITENESS);
        SetBkMode(dc, TRANSPARENT);
    }
    ~Page() {
        // The bitmap has to leave the context before it can be deleted.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // One line in a font, the next line below it.
    void line(const char* face, int points, int weight, bool italic, bool underline, bool strike,
              const std::string& text, COLORREF colour = RGB(0, 0, 0)) {
        // Points become pixels at 96 per inch, rounded down: 10 points give 13, 12 give 16. The
        // minus sign asks for that character height rather than the height of the whole cell.
        const HFONT font = CreateFontA(-(points * 96 / 72), 0, 0, 0, weight, italic, underline, strike, ANSI_CHARSET, 0,
                                       0, 0, 0, face);
        const HGDIOBJ previous = SelectObject(dc, font);
        SetTextColor(dc, colour);
        TextOutA(dc, 10, y, text.c_str(), static_cast<int>(text.size()));
        // The metrics are those of the selected font, so they are read before the old one returns.
        // Large sizes therefore move y further than small ones.
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        y += tm.tmHeight + tm.tmExternalLeading + 2;
        SelectObject(dc, previous);
        DeleteObject(font);
    }
    void save(const std::string& path) const {
        if (!gdi_save_bitmap_image(bitmap, path)) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    }
};

constexpr const char* kFaces[] = {"Arial", "Times New Roman", "Courier New", "MS Sans Serif", "Helv"};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    resources_install();

    // Each face: its name and sizes, then the styles.
    for (const char* face : kFaces) {
        // A fresh page for each face, high enough for its five size lines and six style lines; it
        // is released at the end of the turn.
        Page page(330);
        for (int points : {8, 10, 12, 16, 24})
            page.line(face, points, FW_NORMAL, false, false, false,
                      std::string(face) + " " + std::to_string(points) +
                          " pt: The quick brown fox jumps over the lazy dog 0123456789");
        page.line(face, 12, FW_BOLD, false, false, false, "Bold: Generate the definition files (PDM model)");
        page.line(face, 12, FW_NORMAL, true, false, false, "Italic: Extended attributes of the table KUVTABL");
        page.line(face, 12, FW_BOLD, true, false, false, "Bold italic: Progress, PowerBuilder, Uniface");
        page.line(face, 12, FW_NORMAL, false, true, false, "Underline: File  Edit  View  Window  Help", RGB(0, 0, 160));
        page.line(face, 12, FW_NORMAL, false, false, true, "Strike out: deleted symbol", RGB(160, 0, 0));
        // The accents and quotes are single bytes of the Windows ANSI code page, not UTF-8, to
        // suit ANSI_CHARSET and TextOutA.
        page.line(face, 12, FW_NORMAL, false, false, false,
                  "Accents: Symbole group\xE9 \xE0 \xE7 \xE8 \xF9 \xC9 \x80 \x93quotes\x94 \x96 dash");
        // Spaces become underscores in the file name, so "Times New Roman" is saved as
        // fonts_Times_New_Roman.png.
        std::string name = face;
        for (char& c : name)
            if (c == ' ') c = '_';
        page.save(out + "/fonts_" + name + ".png");
    }

    // A paragraph word-wrapped and aligned by a drawing context, in three columns.
    Page page(260);
    DrawContext* context = dc_create(0, page.dc);
    const char* text =
        "MVQLK turns the model file into the definition files of each development tool: tables, columns, "
        "keys and references, with their extended attributes.\r\nA word much-too-wide-for-its-column stands on "
        "a line of its own.";
    const int flags[] = {TEXT_LEFT, TEXT_CENTER, TEXT_RIGHT};
    const char* faces[] = {"Arial", "Times New Roman", "Courier New"};
    for (int i = 0; i < 3; ++i) {
        // The middle column is italic, so wrapping is shown with slanted text too. The face is
        // filled in on a copy, cut to fit its array if need be.
        const FontSpec spec{{}, 10, i == 1 ? FONT_ITALIC : FONT_PLAIN};
        FontSpec s = spec;
        std::snprintf(s.face, sizeof s.face, "%s", faces[i]);
        dc_select_font(context, font_get(&s));
        // Columns are 230 wide and 250 apart: 10 to 240, 260 to 490 and 510 to 740, inside the
        // page width of 760.
        Rect r{10 + i * 250, 10, 10 + i * 250 + 230, 250};
        HBRUSH frame = CreateSolidBrush(RGB(200, 200, 200));
        // One pixel larger on each side, so the grey frame lies just outside the area the text is
        // wrapped in.
        RECT box{r.x0 - 1, r.y0 - 1, r.x1 + 1, r.y1 + 1};
        FrameRect(page.dc, &box, frame);
        DeleteObject(frame);
        dc_set_bk_mode(context, TRANSPARENT);
        dc_draw_text(context, &r, text, -1, TEXT_WRAP | flags[i]);
    }
    // Takes the last column's font out of the context before font_close, as a font must not be
    // released while selected. The pixels belong to the page, so it can still be saved afterwards.
    SelectObject(page.dc, GetStockObject(SYSTEM_FONT));
    dc_destroy(context);
    font_close();
    page.save(out + "/fonts_wrapped.png");
    return 0;
}
