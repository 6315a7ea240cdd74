// The names that the ViewPoint generator hands out, each with a count: the file names, the
// table, join and column aliases taken, and the counters at which the searches for a base go on.
//
// A superview through every reference of a large model takes tens of thousands of names: they
// are kept in one open-addressing table of small slots, their texts side by side in one buffer,
// so that a look-up reads a slot and, only when the slot's hash matches, the text. Emptying the
// table costs what was put in it, not its room: the lists of every superview are emptied.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vwp {

class NameTable {
public:
    // Folding names compare without regard to case (the Windows character set's lower case).
    explicit NameTable(bool fold) : fold_(fold) {}

    // The count of the name; null when it was never counted.
    int* find(std::string_view name);
    // The count of the name, made 0 when it was never counted.
    int& at(std::string_view name);
    // Counts the name when it had no count yet: true then.
    bool claim(std::string_view name);
    // The number of the name's entry, made with a count of 0 when new: it stays valid while the
    // table grows, until it is emptied.
    std::uint32_t entry_of(std::string_view name);
    int& count(std::uint32_t entry) { return entries_[entry].count; }
    // A number kept with the name for its holder, 0 at first.
    int& mark(std::uint32_t entry) { return entries_[entry].mark; }
    // Room for count names in all without growing.
    void reserve(std::size_t count);
    void clear();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::uint32_t offset;  // of the text in texts_
        std::uint32_t length;
        std::uint32_t slot;
        int count;
        int mark;
    };
    // The slot of the name (its key kept in key_): its entry's, or the free one where it goes.
    struct Place {
        std::size_t slot;
        std::uint32_t hash;
        bool found;
    };
    Place locate(std::string_view name);
    std::uint32_t add(std::size_t slot, std::uint32_t hash);
    void grow(std::size_t slots);

    bool fold_;
    std::string key_;                 // the name being looked up, folded when fold_
    std::vector<std::uint64_t> slots_;  // hash in the high half, entry index + 1 in the low; 0 free
    std::vector<Entry> entries_;
    std::string texts_;
};

}  // namespace vwp
