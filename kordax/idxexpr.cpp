// The scanner that takes the column names out of a dBASE key expression.
#include <algorithm>
#include <cstring>

#include "kordax/link.h"
#include "kordax/textcode.h"

namespace kordax {

namespace {

constexpr bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool starts_with_at(std::string_view text, std::size_t at, std::string_view word) {
    return text.substr(at, word.size()) == word;
}

}  // namespace

std::vector<std::string> idxexpr_names(std::string_view expression) {
    std::vector<std::string> names;
    const std::string text = ascii_upper(expression.substr(0, expression.find('\0')));
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        if (is_letter(text[i])) {
            const std::size_t start = i;
            while (i < n && (is_letter(text[i]) || is_digit(text[i]) || text[i] == '_')) ++i;
            std::string name = text.substr(start, std::min<std::size_t>(i - start, kNameSize - 1));
            std::size_t follower = i;
            while (follower < n && is_white_space(text[follower])) ++follower;
            if (follower < n && text[follower] == '(') {  // a function's name
                i = follower + 1;
                continue;
            }
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
            if (follower >= n) break;
            i = follower;  // the follower is consumed by the rules below
        }
        const char c = text[i];
        if (c == '.') {
            if (starts_with_at(text, i + 1, "AND."))
                i += 5;
            else if (starts_with_at(text, i + 1, "OR."))
                i += 4;
            else if (starts_with_at(text, i + 1, "NOT."))
                i += 5;
            else if (starts_with_at(text, i + 1, "T.") || starts_with_at(text, i + 1, "F."))
                i += 3;
            else
                i += 1;
        } else if (c == '\'' || c == '"') {
            const std::size_t close = text.find(c, i + 1);
            i = close == std::string::npos ? n : close + 1;
        } else {
            ++i;
        }
    }
    return names;
}

int idxexpr_collect_names(const char* expression, RecList* names) {
    if (!expression || !*expression || !names) return 0;
    int result = 0;
    for (const std::string& name : idxexpr_names(expression)) {
        bool held = false;
        for (std::size_t k = 0; k < names->count && !held; ++k)
            held = std::strcmp(reclist_at_as<NameRecord>(names, k)->name, name.c_str()) == 0;
        if (held) continue;
        NameRecord record{};
        copy_name(record.name, sizeof record.name, name);
        if (reclist_append(names, &record)) result = 1;
    }
    return result;
}

}  // namespace kordax
