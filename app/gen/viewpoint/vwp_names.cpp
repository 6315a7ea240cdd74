// The ViewPoint generator's tables of names.
#include "app/gen/viewpoint/vwp_names.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>

#include "platform/kernel/codepage.h"

namespace vwp {

namespace {

constexpr std::size_t kNumberDigitsMax = 9;  // a stem's numbers stay below a billion
constexpr std::size_t kSpareNumbers = 64;    // counts a stem may hold beyond twice its names

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr int kNumberLimit = 1000000000;  // the first number of kNumberDigitsMax + 1 digits

std::size_t digit_count(std::size_t number) {
    std::size_t digits = 1;
    for (; number >= 10; number /= 10) ++digits;
    return digits;
}

}  // namespace

std::array<char, 256> make_lower_case() {
    std::array<char, 256> table{};
    for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = char_lower(static_cast<char>(c));
    return table;
}

std::string with_counter(std::string_view base, int counter, std::size_t max) {
    char digits[32];  // ample: a counter has at most 11 characters
    const std::size_t count = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, counter).ptr - digits);
    const std::size_t kept = std::min(base.size(), max > count ? max - count : 0);
    // Made in a small buffer of its own first when it fits: the string is then made in one copy.
    char text[48];
    if (kept + count > sizeof text) return std::string(base.substr(0, kept)).append(digits, count);
    copy_short(text, base.data(), kept);
    copy_short(text + kept, digits, count);
    return std::string(text, kept + count);
}

// ---- NameTable ----

void NameTable::make_key(std::string_view name) {
    key_.resize(name.size());
    // Through plain pointers: a char written may alias anything, and the loops would read the
    // string's size and data again at every step.
    char* const key = key_.data();
    const std::size_t size = name.size();
    if (fold_) {
        const char* const lower = lower_case().data();
        for (std::size_t i = 0; i < size; ++i) key[i] = lower[static_cast<unsigned char>(name[i])];
    } else {
        std::memcpy(key, name.data(), size);
    }
}

std::size_t NameTable::stem_at_key() {
    if (const int* s = stem_at_.find(key_); s != nullptr) return static_cast<std::size_t>(*s - 1);
    stem_at_.at(key_) = static_cast<int>(stems_.size() + 1);
    stems_.emplace_back();
    return stems_.size() - 1;
}

int* NameTable::count_of(std::string_view name, bool make) {
    make_key(name);
    char* const key = key_.data();
    const std::size_t size = name.size();
    // The number at the end: its digits, without a leading zero.
    std::size_t stem_length = size;
    while (stem_length > 0 && is_digit(key[stem_length - 1])) --stem_length;
    const std::size_t digits = size - stem_length;
    if (digits == 0 || digits > kNumberDigitsMax || key[stem_length] == '0')
        return make ? &others_.at(key_) : others_.find(key_);
    std::size_t number = 0;
    for (std::size_t i = stem_length; i < size; ++i) number = 10 * number + static_cast<std::size_t>(key[i] - '0');

    const std::string_view stem(key_.data(), stem_length);
    std::size_t at = 0;
    if (const int* found = stem_at_.find(stem); found != nullptr) {
        at = static_cast<std::size_t>(*found - 1);
    } else {
        if (!make) return nullptr;
        at = stems_.size();
        stem_at_.at(stem) = static_cast<int>(at + 1);
        stems_.emplace_back();
    }
    return number_count(at, number, make);
}

int* NameTable::number_count(std::size_t at, std::size_t number, bool make) {
    Stem& s = stems_[at];
    if (number <= s.counts.size()) return &s.counts[number - 1];
    if (s.elsewhere.count(number) != 0) return &others_.at(key_);
    if (!make) return nullptr;
    ++s.names;
    if (number > 2 * s.names + kSpareNumbers) {
        s.elsewhere.insert(number);
        return &others_.at(key_);
    }
    // The counts reach the number, and grow ahead of it while they stay within reach, so that
    // counting up finds the next count in place: those of the numbers kept elsewhere on the way
    // move to them (what others_ still holds of them is never asked for again).
    const std::size_t size = std::max(number, std::min(2 * s.counts.size(), 2 * s.names + kSpareNumbers));
    s.counts.resize(size, 0);
    if (!s.elsewhere.empty() && *s.elsewhere.begin() <= size) {
        const std::size_t stem_length = key_.size() - digit_count(number);
        std::string moved(key_.data(), stem_length);
        for (auto e = s.elsewhere.begin(); e != s.elsewhere.end() && *e <= size; e = s.elsewhere.erase(e)) {
            moved.resize(stem_length);
            moved += std::to_string(*e);
            s.counts[*e - 1] = *others_.find(moved);
        }
    }
    return &s.counts[number - 1];
}

int* NameTable::find(std::string_view name) {
    int* count = count_of(name, false);
    return count != nullptr && *count != 0 ? count : nullptr;
}

int& NameTable::at(std::string_view name) { return *count_of(name, true); }

std::string NameTable::claim_free(std::string_view base, std::size_t max) {
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // The candidates of a base that does not end in a digit are the stem's numbers as long as
    // the base is not cut for the counter's digits. A base searched lately has its stem at hand;
    // it is then folded into key_ only when that is needed.
    std::size_t stem = kNone;
    bool keyed = false;
    for (std::size_t i = 0; i < recent_count_; ++i)
        if (recent_[i].base == base) {
            stem = recent_[i].stem;
            break;
        }
    if (stem == kNone) {
        make_key(base);
        keyed = true;
        if (!key_.empty() && !is_digit(key_.back())) {
            stem = stem_at_key();
            RecentBase& r = recent_[recent_next_];
            r.base.assign(base);
            r.stem = stem;
            recent_next_ = (recent_next_ + 1) % kRecentBases;
            recent_count_ = std::min(recent_count_ + 1, kRecentBases);
        }
    }
    std::string folded_base;
    int next = 0;
    if (stem != kNone) {
        next = stems_[stem].next;
    } else {
        folded_base = key_;
        if (const int* n = next_.find(folded_base); n != nullptr) next = *n;
    }
    if (next == 0) {
        if (claim(base)) return std::string(base);
        keyed = true;  // the claim folded the base into key_
        next = 1;
    }
    int counter = next;
    for (;; ++counter) {
        if (stem != kNone && counter < kNumberLimit) {
            const std::size_t digits = digit_count(static_cast<std::size_t>(counter));
            if (base.size() + digits <= max) {
                // The candidate is the stem and the counter, counted under the stem directly.
                const auto number = static_cast<std::size_t>(counter);
                std::vector<int>& counts = stems_[stem].counts;
                int* count = nullptr;
                if (number <= counts.size()) {
                    count = &counts[number - 1];
                    // A name counted in place counts for the reach of the stem's counts too:
                    // counting up a stem's numbers then doubles them instead of adding a few.
                    if (*count == 0) ++stems_[stem].names;
                } else {
                    // key_ still begins with the folded base, since the counters tried with the
                    // base cut (longer ones) come only after these.
                    char text[16];
                    std::to_chars(text, text + sizeof text, counter);
                    if (!keyed) make_key(base);
                    keyed = true;
                    key_.resize(base.size());
                    key_.append(text, digits);
                    count = number_count(stem, number, true);
                }
                if ((*count)++ == 0) break;
                continue;
            }
        }
        if (claim(with_counter(base, counter, max))) break;
    }
    if (stem != kNone) stems_[stem].next = counter + 1;
    else next_.at(folded_base) = counter + 1;
    return with_counter(base, counter, max);
}

void NameTable::clear() {
    recent_count_ = recent_next_ = 0;
    others_.clear();
    next_.clear();
    stem_at_.clear();
    stems_.clear();
}

}  // namespace vwp
