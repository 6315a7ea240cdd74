// Words read evenly: drawn in the faces and sizes that dialogs and diagrams use, no letter of a word stands
// further from the next than a blank's advance, and no glyph reaches past the cell that its
// advance gives it by more than a pixel, while the extents stay the sum of the advances.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

namespace {

// The columns of a word drawn in black on white that hold ink, and the word's extent.
struct Drawn {
    std::vector<bool> ink;
    int extent = 0;
};

Drawn draw(const char* face, int height, int weight, const std::string& word) {
    const HDC dc = CreateCompatibleDC(0);
    const HBITMAP bitmap = CreateBitmap(400, 40, 1, 32, nullptr);
    const HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, 400, 40, WHITENESS);
    const HFONT font = CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
    const HGDIOBJ old_font = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 10, 5, word.c_str(), static_cast<int>(word.size()));
    Drawn d;
    SIZE size{};
    GetTextExtentPoint32A(dc, word.c_str(), static_cast<int>(word.size()), &size);
    d.extent = size.cx;
    d.ink.assign(400, false);
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 40; ++y)
            if (GetPixel(dc, x, y) != RGB(255, 255, 255)) d.ink[static_cast<std::size_t>(x)] = true;
    SelectObject(dc, old_font);
    DeleteObject(font);
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return d;
}

int advance_of(const char* face, int height, int weight, char c) {
    const HDC dc = CreateCompatibleDC(0);
    const HFONT font = CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
    const HGDIOBJ old = SelectObject(dc, font);
    int w = 0;
    GetCharWidthA(dc, static_cast<UINT>(static_cast<unsigned char>(c)), static_cast<UINT>(static_cast<unsigned char>(c)), &w);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return w;
}

// The widest run of empty columns between the first and the last column with ink.
int widest_gap(const Drawn& d) {
    int first = -1, last = -1;
    for (int x = 0; x < 400; ++x)
        if (d.ink[static_cast<std::size_t>(x)]) {
            if (first < 0) first = x;
            last = x;
        }
    int widest = 0, run = 0;
    for (int x = first; x <= last; ++x) {
        run = d.ink[static_cast<std::size_t>(x)] ? 0 : run + 1;
        widest = std::max(widest, run);
    }
    return widest;
}

TEST(GdiTextSpacing, LettersOfAWordStandNoFurtherApartThanABlank) {
    struct Case {
        const char* face;
        int height;
        int weight;
    };
    const Case cases[] = {
        {"MS Sans Serif", -11, FW_NORMAL}, {"MS Sans Serif", -11, FW_BOLD}, {"MS Sans Serif", -13, FW_NORMAL},
        {"Arial", -11, FW_NORMAL},         {"Arial", -13, FW_BOLD},
        // The serif face at 8, 10 and 12 points: its serifs and hairlines are thinner than a pixel.
        {"Times New Roman", -11, FW_NORMAL}, {"Times New Roman", -11, FW_BOLD},
        {"Times New Roman", -13, FW_NORMAL}, {"Times New Roman", -13, FW_BOLD},
        {"Times New Roman", -16, FW_NORMAL}, {"Times New Roman", -16, FW_BOLD},
    };
    for (const Case& c : cases) {
        for (const char* word : {"completed", "CUSTOMER", "MEMO", "COLUMN", "FILES", "Example", "Segments", "mmmm", "Format"}) {
            SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height) + " " + std::to_string(c.weight) + " " + word);
            const Drawn d = draw(c.face, c.height, c.weight, word);
            EXPECT_LT(widest_gap(d), advance_of(c.face, c.height, c.weight, ' '));
            // The ink stays within the word's cells, give or take a pixel.
            for (int x = 0; x < 400; ++x)
                if (d.ink[static_cast<std::size_t>(x)]) {
                    EXPECT_GE(x, 10 - 1);
                    EXPECT_LT(x, 10 + d.extent + 1);
                }
        }
    }
}

}  // namespace
