// The kernel's key table against a std::unordered_map: random puts, finds and erases over keys
// that crowd a few home slots (consecutive numbers and 16-byte-aligned addresses, as handles and
// blocks give them) and keys spread wide, through growth and through erases that move later
// entries of a run back into the gap, runs that wrap round the end of the slots included.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "platform/kernel/key_table.h"

namespace {

TEST(KernelKeyTable, AgreesWithAPlainMap) {
    struct Keys {
        const char* what;
        std::uint64_t first, step;
        std::size_t count;
    };
    const Keys sets[] = {
        {"consecutive", 1, 1, 300},
        {"aligned addresses", 0x7f0000001000ull, 16, 300},
        {"few", 1, 1, 5},  // the table stays at its first size, runs wrap round its end
        {"spread", 0x9E3779B97F4A7C15ull, 0x9E3779B97F4A7C15ull, 300},
    };
    for (const Keys& set : sets) {
        std::vector<std::uint64_t> keys;
        for (std::size_t i = 0; i < set.count; ++i) keys.push_back(set.first + set.step * i);
        for (const unsigned seed : {1u, 2u}) {
            std::mt19937 random(seed);
            KeyTable<int> table;
            std::unordered_map<std::uint64_t, int> plain;
            for (int step = 0; step < 20000; ++step) {
                const std::uint64_t key = keys[random() % keys.size()];
                switch (random() % 3) {
                case 0: {
                    const int value = static_cast<int>(random() % 1000);
                    table.put(key, value);
                    plain[key] = value;
                    break;
                }
                case 1:
                    ASSERT_EQ(table.erase(key), plain.erase(key) == 1) << set.what << " " << step;
                    break;
                default: {
                    const int* found = table.find(key);
                    const auto expected = plain.find(key);
                    ASSERT_EQ(found != nullptr, expected != plain.end()) << set.what << " " << step;
                    if (found != nullptr) {
                        ASSERT_EQ(*found, expected->second) << set.what << " " << step;
                    }
                }
                }
            }
            for (const std::uint64_t key : keys) {
                const int* found = table.find(key);
                ASSERT_EQ(found != nullptr, plain.count(key) == 1) << set.what << " " << key;
                if (found != nullptr) {
                    EXPECT_EQ(*found, plain[key]) << set.what << " " << key;
                }
            }
        }
    }
}

}  // namespace
