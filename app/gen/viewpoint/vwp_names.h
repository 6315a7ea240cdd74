// The names that the ViewPoint generator hands out, each with a count: the file names, the
// table, join and column aliases taken, and the counters at which the searches for a base go on.
//
// A superview through every reference of a large model takes tens of thousands of names, most of
// them a base and a counter ("id", "id1", "id2", ...). A name that ends in a number without a
// leading zero is kept under its stem (the name without the number): the counts of a stem's
// numbers from 1 on lie side by side, so that counting up reads the next count instead of a
// slot somewhere in a large table. They reach at most about twice as far as the stem has names;
// a number beyond is kept with the other names until the counts reach it. Emptying the tables
// costs what was put in them, not their room: the lists of every superview are emptied.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/base/text_map.h"

namespace vwp {

// Texts to counts.
class TextCounts {
public:
    // The count of the text; null when it was never counted.
    int* find(std::string_view text) {
        const auto found = counts_.find(text);
        return found != counts_.end() ? &found->second : nullptr;
    }
    // The count of the text, made 0 when it was never counted; valid until the next clear.
    int& at(std::string_view text) {
        auto found = counts_.find(text);
        if (found == counts_.end()) found = counts_.emplace(text, 0).first;
        return found->second;
    }
    // Room for count texts in all without growing.
    void reserve(std::size_t count) { counts_.reserve(count); }
    // Gives the room back too, so that the next superview's emptying does not pay for this one's.
    void clear() { counts_ = TextMap<int>(); }

private:
    TextMap<int> counts_;
};

// The lower case of every character, as CharLowerBuffA gives it, taken once (the table is asked
// for at every name: only its first use makes it).
std::array<char, 256> make_lower_case();
inline const std::array<char, 256>& lower_case() {
    static const std::array<char, 256> table = make_lower_case();
    return table;
}

// Copies n characters; most texts of names and rows are a few characters long, and are moved in
// two overlapping pieces of a fixed size rather than by a call.
inline void copy_short(char* out, const char* in, std::size_t n) {
    if (n >= 8) {
        if (n > 16) {
            std::memcpy(out, in, n);
            return;
        }
        std::memcpy(out, in, 8);
        std::memcpy(out + n - 8, in + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(out, in, 4);
        std::memcpy(out + n - 4, in + n - 4, 4);
    } else if (n > 0) {
        out[0] = in[0];
        out[n / 2] = in[n / 2];
        out[n - 1] = in[n - 1];
    }
}

// The base cut so that it and the counter's digits make at most max characters, then the digits.
std::string with_counter(std::string_view base, int counter, std::size_t max);

class NameTable {
public:
    // Folding names compare without regard to case (the Windows character set's lower case).
    explicit NameTable(bool fold) : fold_(fold) {}

    // The count of the name; null when it has none (or 0).
    int* find(std::string_view name);
    // The count of the name, made 0 when it was never counted; valid until the next call.
    int& at(std::string_view name);
    // Counts the name when it had no count yet: true then.
    bool claim(std::string_view name) { return at(name)++ == 0; }
    // Claims the base when it is free, else the first free base with a counter (with_counter),
    // each try one claim, and answers the name claimed. The search goes on after the counter it
    // took last time for the base: every counter below it gives a name taken, in any case of the
    // base, since names are never given back and keep their length when folded. A base with a
    // counter was taken when the counter was made and stays taken: it is not tried again. For a
    // base that does not end in a digit, the counter is kept with the stem the candidates are
    // counted under, whose counts are then tried in place.
    std::string claim_free(std::string_view base, std::size_t max);
    // Room for count names in all without growing.
    void reserve(std::size_t count) { others_.reserve(count); }
    void clear();

private:
    struct Stem {
        std::vector<int> counts;          // of the numbers 1, 2, ...
        std::set<std::size_t> elsewhere;  // the greater numbers, whose counts others_ holds
        std::size_t names = 0;
        int next = 0;  // where claim_free goes on for the stem as a base; 0 before its first search
    };
    // The count of the name, made when make; null when absent and not made.
    int* count_of(std::string_view name, bool make);
    // The count of the number under the stem; key_ holds the whole name, folded.
    int* number_count(std::size_t stem, std::size_t number, bool make);
    // The name folded (when fold_) into key_.
    void make_key(std::string_view name);
    // The place in stems_ of the stem in key_, made when missing.
    std::size_t stem_at_key();

    // The stem of a base that claim_free searched lately: the aliases of a superview's columns
    // come from a few bases, asked for again and again.
    struct RecentBase {
        std::string base;  // as given
        std::size_t stem;
    };
    static constexpr std::size_t kRecentBases = 8;

    bool fold_;
    std::array<RecentBase, kRecentBases> recent_;
    std::size_t recent_count_ = 0;
    std::size_t recent_next_ = 0;  // the one replaced next
    std::string key_;  // the name being looked up, folded when fold_
    TextCounts others_;
    TextCounts stem_at_;  // the index + 1 in stems_ of each stem
    TextCounts next_;     // where claim_free goes on for a base that ends in a digit
    std::vector<Stem> stems_;
};

}  // namespace vwp
