// Metafile bits built word by word for tests, from the published layout of the format: an 18-byte
// header (type, header words 9, version 0x0300, size in words, object slots, largest record, 0),
// then records of a 32-bit size in words, a function word and the parameters, closed by META_EOF.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// Words of a metafile: the header (with the given slot count) and the records, then META_EOF.
inline std::vector<std::uint8_t> metafile_bits(const std::vector<std::vector<int>>& records, int slots = 1) {
    std::vector<int> words = {1, 9, 0x300, 0, 0, slots, 0, 0, 0};
    int largest = 3;
    for (const auto& r : records) {
        words.insert(words.end(), r.begin(), r.end());
        if (r.size() >= 2) largest = std::max(largest, r[0] | r[1] << 16);
    }
    words.insert(words.end(), {3, 0, 0});
    words[3] = static_cast<int>(words.size() & 0xFFFF);
    words[4] = static_cast<int>(words.size() >> 16);
    words[6] = largest & 0xFFFF;
    words[7] = largest >> 16;
    std::vector<std::uint8_t> out;
    out.reserve(2 * words.size());
    for (int w : words) {
        out.push_back(static_cast<std::uint8_t>(w));
        out.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    return out;
}

// A record of the function with its size worked out.
inline std::vector<int> rec(int function, std::vector<int> params) {
    const int size = static_cast<int>(params.size()) + 3;
    std::vector<int> r = {size & 0xFFFF, size >> 16, function};
    r.insert(r.end(), params.begin(), params.end());
    return r;
}
