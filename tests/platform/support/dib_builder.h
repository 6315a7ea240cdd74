// Packed DIBs built field by field for tests: any depth, either row order, a core or an info
// header, and the colour of each pixel given by a function.
#pragma once

#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/types.h"

// A packed DIB built field by field (a 40-byte header unless core is asked for).
struct DibRecipe {
    int width = 4;
    int height = 3;  // negative: top-down
    int bits = 24;
    std::vector<COLORREF> table{};
    bool core = false;
    // The colour of each pixel, by its place in the picture (y from the top); for indexed
    // depths the index is taken from the table.
    std::function<COLORREF(int x, int y)> colour = [](int, int) { return COLORREF{0}; };
};

inline void put16(std::vector<BYTE>& v, std::size_t at, unsigned x) {
    v[at] = static_cast<BYTE>(x);
    v[at + 1] = static_cast<BYTE>(x >> 8);
}
inline void put32(std::vector<BYTE>& v, std::size_t at, DWORD x) {
    put16(v, at, x & 0xFFFF);
    put16(v, at + 2, x >> 16);
}

inline std::vector<BYTE> make_dib(const DibRecipe& s) {
    const int w = s.width, h = std::abs(s.height);
    const std::size_t header = s.core ? 12 : 40, entry = s.core ? 3 : 4;
    const std::size_t row = ((static_cast<std::size_t>(w) * s.bits + 31) & ~std::size_t{31}) / 8;
    std::vector<BYTE> v(header + entry * s.table.size() + row * h, 0);
    put32(v, 0, static_cast<DWORD>(header));
    if (s.core) {
        put16(v, 4, static_cast<unsigned>(w));
        put16(v, 6, static_cast<unsigned>(h));
        put16(v, 8, 1);
        put16(v, 10, static_cast<unsigned>(s.bits));
    } else {
        put32(v, 4, static_cast<DWORD>(w));
        put32(v, 8, static_cast<DWORD>(s.height));
        put16(v, 12, 1);
        put16(v, 14, static_cast<unsigned>(s.bits));
        put32(v, 32, static_cast<DWORD>(s.table.size()));
    }
    for (std::size_t i = 0; i < s.table.size(); ++i) {
        BYTE* e = v.data() + header + i * entry;
        e[0] = GetBValue(s.table[i]);
        e[1] = GetGValue(s.table[i]);
        e[2] = GetRValue(s.table[i]);
    }
    BYTE* rows = v.data() + header + entry * s.table.size();
    for (int y = 0; y < h; ++y) {
        BYTE* r = rows + row * static_cast<std::size_t>(s.height < 0 ? y : h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const COLORREF c = s.colour(x, y);
            unsigned index = 0;
            for (std::size_t i = 0; i < s.table.size(); ++i)
                if (s.table[i] == c) index = static_cast<unsigned>(i);
            switch (s.bits) {
                case 1: r[x / 8] |= static_cast<BYTE>(index << (7 - x % 8)); break;
                case 4: r[x / 2] |= static_cast<BYTE>(index << (x % 2 ? 0 : 4)); break;
                case 8: r[x] = static_cast<BYTE>(index); break;
                case 16: {
                    const unsigned p = ((GetRValue(c) >> 3) << 10) | ((GetGValue(c) >> 3) << 5) | (GetBValue(c) >> 3);
                    r[2 * x] = static_cast<BYTE>(p);
                    r[2 * x + 1] = static_cast<BYTE>(p >> 8);
                    break;
                }
                default: {
                    const std::size_t n = static_cast<std::size_t>(s.bits / 8);
                    r[n * x] = GetBValue(c);
                    r[n * x + 1] = GetGValue(c);
                    r[n * x + 2] = GetRValue(c);
                }
            }
        }
    }
    return v;
}

