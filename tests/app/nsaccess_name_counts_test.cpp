// NS-Access's counts of names against a std::unordered_map: random names of every length a code
// can have, counted up and down, across growth from a small table, each count found again by
// either way of asking, and a first slot asked for ahead changing nothing.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/gen/nsaccess/nsa_name_counts.h"

namespace {

TEST(NsAccessNameCounts, CountsAgreeWithAPlainMap) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        nsa::NameCounts counts(8);  // grows many times over
        std::unordered_map<std::string, int> plain;
        // A few hundred names, so that many are asked again; lengths 0 to the work name's limit,
        // names that differ only in their last byte or in their length among them.
        std::vector<std::string> names;
        for (int i = 0; i < 600; ++i) {
            std::string name(random() % (PDM_WORK_NAME_MAX + 1), 'a');
            for (char& c : name) c = static_cast<char>('A' + random() % 4);
            names.push_back(name);
            names.push_back(name + "1");
        }
        for (int step = 0; step < 20000; ++step) {
            const std::string& name = names[random() % names.size()];
            const std::uint32_t hash = nsa::NameCounts::hash_of(name);
            if (step % 3 == 0) counts.prefetch(hash);
            int& count = step % 2 == 0 ? counts[name] : counts.at(name, hash);
            ASSERT_EQ(count, plain[name]) << seed << " " << step << " " << name;
            const int change = random() % 4 == 0 ? -1 : 1;
            count += change;
            plain[name] += change;
        }
        for (const auto& [name, count] : plain) EXPECT_EQ(counts[name], count) << name;
    }
}

}  // namespace
