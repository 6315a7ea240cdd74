// How many columns hold each name, for NS-Access's unique codes: nearly every column of a big
// model may take a new code, and each is counted.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "app/pdmodel/pdmodel.h"
#include "framework/base/bytes.h"

namespace nsa {

// A count for each name, open-addressed: linear probing over a power-of-two number of slots kept
// at most half full. The names are kept in large blocks of their own. Side by side, a
// std::unordered_map<std::string, int> in its place made NS-Access's run about 15 % slower;
// tests/app/nsaccess_name_counts_test.cpp checks the table against one.
class NameCounts {
public:
    explicit NameCounts(std::size_t expected) : slots_(std::bit_ceil(std::max<std::size_t>(64, expected * 2))) {
        mask_ = slots_.size() - 1;
    }
    // The standard library's hash of the bytes; the slot is taken from its low bits.
    static std::uint32_t hash_of(std::string_view name) {
        return static_cast<std::uint32_t>(std::hash<std::string_view>{}(name));
    }
    // Asks for the first slot of a name of this hash ahead of its lookup: in a large table nearly
    // every lookup of a new name misses the cache, and a later lookup finds the slot there.
    void prefetch(std::uint32_t hash) const { bytes::prefetch(&slots_[hash & mask_], true); }
    // The count of the name, 0 when new; valid until the next new name.
    int& operator[](std::string_view name) { return at(name, hash_of(name)); }
    // The same, with the name's hash_of.
    int& at(std::string_view name, std::uint32_t hash) {
        std::size_t i = hash & mask_;
        for (; slots_[i].text != nullptr; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.hash == hash && static_cast<unsigned char>(slot.text[-1]) == name.size() &&
                std::memcmp(slot.text, name.data(), name.size()) == 0)
                return slots_[i].count;
        }
        if ((used_ + 1) * 2 > slots_.size()) {
            grow();
            return at(name, hash);
        }
        ++used_;
        slots_[i] = Slot{keep(name), hash, 0};
        return slots_[i].count;
    }

private:
    // Sixteen bytes, so that a probe of the large table reads one line of the cache.
    struct Slot {
        const char* text = nullptr;  // null: free; its length is the byte before it
        std::uint32_t hash = 0;
        int count = 0;
    };
    static constexpr std::size_t kBlockSize = 64 * 1024;  // far more than a code or work name

    const char* keep(std::string_view name) {
        if (blocks_.empty() || name.size() + 1 > kBlockSize - block_used_) {
            blocks_.push_back(std::make_unique<char[]>(kBlockSize));
            block_used_ = 0;
        }
        char* kept = blocks_.back().get() + block_used_;
        kept[0] = static_cast<char>(name.size());  // names hold at most PDM_WORK_NAME_MAX characters
        std::memcpy(kept + 1, name.data(), name.size());
        block_used_ += name.size() + 1;
        return kept + 1;
    }
    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        mask_ = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.text == nullptr) continue;
            std::size_t i = slot.hash & mask_;
            while (slots_[i].text != nullptr) i = (i + 1) & mask_;
            slots_[i] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t used_ = 0;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t block_used_ = 0;
};
static_assert(PDM_WORK_NAME_MAX < 256 && sizeof(PdmColumn::code) < 256);

}  // namespace nsa
