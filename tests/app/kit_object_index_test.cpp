// The kit's object index against a std::unordered_map: objects side by side in arrays of 16-,
// 8- and 1-byte steps (as the model's records and their fields lie), numbered in random order,
// some twice (the first number stays), through growth with and without room reserved, each
// asked for again, and objects never numbered and null never found.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "app/gen/kit/attributes.h"

namespace {

TEST(KitObjectIndex, AgreesWithAPlainMap) {
    static char pool[16 * 4096];
    for (const std::size_t step : {16u, 8u, 1u}) {
        for (const bool reserved : {false, true}) {
            std::mt19937 random(static_cast<unsigned>(step) + (reserved ? 100u : 0u));
            ObjectIndex index;
            std::unordered_map<const void*, std::uint32_t> plain;
            const std::size_t count = 4096;
            if (reserved) index.reserve(count / 2);
            for (int i = 0; i < 6000; ++i) {
                const void* object = pool + step * (random() % count);
                const auto number = static_cast<std::uint32_t>(random() % 100000);
                const std::uint32_t kept = plain.emplace(object, number).first->second;
                ASSERT_EQ(index.emplace(object, number), kept) << step << " " << i;
                const void* asked = pool + step * (random() % count);
                const auto found = plain.find(asked);
                ASSERT_EQ(index.find(asked), found != plain.end() ? found->second : ObjectIndex::kMissing)
                    << step << " " << i;
            }
            for (std::size_t at = 0; at < count; ++at) {
                const auto found = plain.find(pool + step * at);
                EXPECT_EQ(index.find(pool + step * at), found != plain.end() ? found->second : ObjectIndex::kMissing);
            }
            EXPECT_EQ(index.find(nullptr), ObjectIndex::kMissing);
        }
    }
}

}  // namespace
