// The ViewPoint generator's name tables: every count found again whatever way it was kept
// (a stem's counts side by side, a number far beyond them, a plain name), without regard to case
// when folding, across growth and emptying.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/gen/viewpoint/vwp_names.h"
#include "platform/kernel/codepage.h"

namespace {

using vwp::NameTable;

std::string folded(std::string text) {
    CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// The names of a run: counters of a few stems in both cases, numbers far beyond the counters,
// numbers with a leading zero or too many digits, digits alone, and plain names.
std::string name_for(std::mt19937& random) {
    static const std::vector<std::string> stems = {"id", "ID", "Name_", "x", "a1b", ""};
    const std::string& stem = stems[random() % stems.size()];
    switch (random() % 8) {
    case 0: return stem;
    case 1: return stem + std::to_string(1 + random() % 100000);
    case 2: return stem + "0" + std::to_string(random() % 50);
    case 3: return stem + "12345678901";
    default: return stem + std::to_string(1 + random() % 300);
    }
}

void check_against_map(bool fold, unsigned seed) {
    std::mt19937 random(seed);
    NameTable table(fold);
    std::map<std::string, int> expected;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 6000; ++i) {
            const std::string name = name_for(random);
            const std::string key = fold ? folded(name) : name;
            switch (random() % 4) {
            case 0: {  // a claim takes a name that has no count
                const bool free = expected[key] == 0;
                EXPECT_EQ(table.claim(name), free) << name;
                ++expected[key];
                break;
            }
            case 1: {  // a count changed in place, down to 0 as well
                const int delta = expected[key] > 0 && random() % 2 == 0 ? -1 : 1;
                table.at(name) += delta;
                expected[key] += delta;
                break;
            }
            default: {
                const int* count = table.find(name);
                const auto e = expected.find(key);
                const int want = e != expected.end() ? e->second : 0;
                if (want == 0) EXPECT_EQ(count, nullptr) << name;
                else if (count == nullptr) ADD_FAILURE() << name << " lost its count " << want;
                else EXPECT_EQ(*count, want) << name;
            }
            }
        }
        for (const auto& [key, count] : expected) EXPECT_EQ(table.at(key), count) << key;
        table.clear();
        expected.clear();
        EXPECT_EQ(table.find("id1"), nullptr);
    }
}

TEST(ViewPointNames, CountsAgreeWithAPlainMap) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        check_against_map(true, seed);
        check_against_map(false, seed);
    }
}

TEST(ViewPointNames, NumbersKeptFarAheadAreFoundOnceTheCountsReachThem) {
    NameTable table(true);
    // Far beyond what the stem's counts hold when they are taken.
    for (const int far : {500, 900, 150}) EXPECT_TRUE(table.claim("col" + std::to_string(far)));
    table.at("COL900") += 4;
    // Counting up from 1 makes the counts reach each of them on the way.
    int taken = 0;
    for (int n = 1; n <= 1000; ++n) taken += table.claim("Col" + std::to_string(n)) ? 1 : 0;
    EXPECT_EQ(taken, 997);
    ASSERT_NE(table.find("col900"), nullptr);
    EXPECT_EQ(*table.find("col900"), 6);
    EXPECT_FALSE(table.claim("COL500"));
    EXPECT_FALSE(table.claim("col150"));
    EXPECT_TRUE(table.claim("col1001"));
    // A leading zero makes another name.
    EXPECT_TRUE(table.claim("col0150"));
}

// The free names that claim_free hands out, against a search that tries every counter from 1
// on among all the names claimed, the claim_free names and the names claimed directly mixed:
// bases in both cases, ending in a digit or not, long enough to be cut for the counter, empty.
TEST(ViewPointNames, FreeNamesAgreeWithASearchFromOne) {
    static const std::vector<std::string> bases = {"id", "ID", "Id", "parent_id", "a1", "A1", "col9",
                                                   "abcdefghijklmnopqrs", "ABCDEFGHIJKLMNOPQRST", "x", ""};
    for (const bool fold : {true, false}) {
        std::mt19937 random(7);
        NameTable table(fold);
        std::map<std::string, int> claimed;
        const auto claim = [&](const std::string& name) { return claimed[fold ? folded(name) : name]++ == 0; };
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 4000; ++i) {
                const std::string& base = bases[random() % bases.size()];
                if (random() % 5 == 0) {
                    const std::string name = vwp::with_counter(base, 1 + static_cast<int>(random() % 40), 20);
                    EXPECT_EQ(table.claim(name), claim(name)) << name;
                    continue;
                }
                std::string want = base;
                for (int counter = 1; !claim(want); ++counter) want = vwp::with_counter(base, counter, 20);
                EXPECT_EQ(table.claim_free(base, 20), want) << base;
            }
            table.clear();
            claimed.clear();
        }
    }
}

}  // namespace
