// KeyTable: values found by a nonzero 64-bit key, for the kernel's tables of global memory and
// private heaps (pages of handles, regions of addresses, heap blocks by address). Behaves as a
// std::unordered_map<std::uint64_t, Value> without key 0; tests/platform/kernel_key_table_test.cpp
// checks it against one.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A table of values found by a nonzero 64-bit key: open addressing with linear probing in a
// power-of-two array that is kept at most 3/4 full. An erase moves the entries after it back into
// the gap, so no tombstones build up however many blocks come and go. Lookups touch one or two
// cache lines and make no allocation, which matters because every block operation of the
// framework goes through these tables several times. Addresses of values are valid only until the
// next insert or erase. Side by side, a std::unordered_map in its place made the Progress
// generator's whole run (most of it the model's load) about 7 % slower.
template <class Value>
class KeyTable {
public:
    Value* find(std::uint64_t key) {
        if (count_ == 0) return nullptr;
        for (std::size_t i = home(key);; i = next(i)) {
            Slot& slot = slots_[i];
            if (slot.key == key) return &slot.value;
            if (slot.key == 0) return nullptr;
        }
    }

    // Stores the value under the key (replacing an entry with the same key).
    void put(std::uint64_t key, Value value) {
        if ((count_ + 1) * 4 > slots_.size() * 3) grow();
        std::size_t i = home(key);
        while (slots_[i].key != 0 && slots_[i].key != key) i = next(i);
        if (slots_[i].key == 0) ++count_;
        slots_[i].key = key;
        slots_[i].value = std::move(value);
    }

    // Removes the entry; false when there is none.
    bool erase(std::uint64_t key) {
        if (count_ == 0) return false;
        std::size_t gap = home(key);
        while (slots_[gap].key != key) {
            if (slots_[gap].key == 0) return false;
            gap = next(gap);
        }
        // Every later entry of the run whose home is not between the gap and itself moves back.
        for (std::size_t j = next(gap); slots_[j].key != 0; j = next(j)) {
            const std::size_t h = home(slots_[j].key);
            const bool stays = gap < j ? (h > gap && h <= j) : (h > gap || h <= j);
            if (stays) continue;
            slots_[gap] = std::move(slots_[j]);
            gap = j;
        }
        slots_[gap] = Slot{};
        --count_;
        return true;
    }

private:
    struct Slot {
        std::uint64_t key = 0;  // 0: empty
        Value value{};
    };

    // Fibonacci hashing: the high bits of the product spread both consecutive handles and
    // 16-byte-aligned addresses over the table.
    std::size_t home(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    std::size_t next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        const std::size_t capacity = old.empty() ? 64 : old.size() * 2;
        slots_ = std::vector<Slot>(capacity);
        shift_ = 64 - static_cast<unsigned>(std::countr_zero(capacity));
        count_ = 0;
        for (Slot& slot : old) {
            if (slot.key != 0) put(slot.key, std::move(slot.value));
        }
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
    unsigned shift_ = 64;
};
