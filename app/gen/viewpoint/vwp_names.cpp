// The ViewPoint generator's tables of names: linear probing over a power-of-two number of slots,
// kept at most half full.
#include "app/gen/viewpoint/vwp_names.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/kernel/codepage.h"

namespace vwp {

namespace {

constexpr std::size_t kFirstSlots = 64;

// The lower case of every character, as CharLowerBuffA gives it, taken once.
const std::array<char, 256>& lower_case() {
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = char_lower(static_cast<char>(c));
        return t;
    }();
    return table;
}

// FNV-1a, its high bits mixed down: the slot is taken from the low bits.
std::uint32_t hash_of(std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    h ^= h >> 29;
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

}  // namespace

NameTable::Place NameTable::locate(std::string_view name) {
    if (fold_) {
        const auto& lower = lower_case();
        key_.resize(name.size());
        for (std::size_t i = 0; i < name.size(); ++i) key_[i] = lower[static_cast<unsigned char>(name[i])];
    } else {
        key_.assign(name);
    }
    if (slots_.empty()) grow(kFirstSlots);
    const std::uint32_t hash = hash_of(key_);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t s = slots_[slot];
        if (s == 0) return {slot, hash, false};
        if (static_cast<std::uint32_t>(s >> 32) != hash) continue;
        const Entry& e = entries_[static_cast<std::uint32_t>(s) - 1];
        if (e.length == key_.size() && std::memcmp(texts_.data() + e.offset, key_.data(), key_.size()) == 0)
            return {slot, hash, true};
    }
}

std::uint32_t NameTable::add(std::size_t slot, std::uint32_t hash) {
    if (2 * (entries_.size() + 1) > slots_.size()) {
        grow(2 * slots_.size());
        // The slots moved: the free one for the key is searched again.
        const std::size_t mask = slots_.size() - 1;
        for (slot = hash & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
        }
    }
    entries_.push_back({static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(key_.size()),
                        static_cast<std::uint32_t>(slot), 0, 0});
    texts_ += key_;
    slots_[slot] = (std::uint64_t{hash} << 32) | entries_.size();
    return static_cast<std::uint32_t>(entries_.size() - 1);
}

int* NameTable::find(std::string_view name) {
    const Place p = locate(name);
    return p.found ? &entries_[static_cast<std::uint32_t>(slots_[p.slot]) - 1].count : nullptr;
}

std::uint32_t NameTable::entry_of(std::string_view name) {
    const Place p = locate(name);
    return p.found ? static_cast<std::uint32_t>(slots_[p.slot]) - 1 : add(p.slot, p.hash);
}

int& NameTable::at(std::string_view name) { return entries_[entry_of(name)].count; }

bool NameTable::claim(std::string_view name) {
    int& count = at(name);
    return count++ == 0;
}

void NameTable::reserve(std::size_t count) {
    std::size_t slots = std::max(kFirstSlots, slots_.size());
    while (slots < 2 * count) slots *= 2;
    if (slots > slots_.size()) grow(slots);
    entries_.reserve(count);
}

void NameTable::clear() {
    for (const Entry& e : entries_) slots_[e.slot] = 0;
    entries_.clear();
    texts_.clear();
}

void NameTable::grow(std::size_t slots) {
    slots_.assign(slots, 0);
    const std::size_t mask = slots - 1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        const std::uint32_t hash = hash_of(std::string_view(texts_.data() + e.offset, e.length));
        std::size_t slot = hash & mask;
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = (std::uint64_t{hash} << 32) | (i + 1);
        e.slot = static_cast<std::uint32_t>(slot);
    }
}

}  // namespace vwp
