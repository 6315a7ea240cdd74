// The entries of a value list, split into new texts.
#include "app/gen/kit/value_list.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "framework/base/mem.h"
#include "platform/kernel/memory.h"

namespace {

// Splits a list text into entries, one to a line, where the first tab of a line parts the value
// from its label. The same walk runs twice, first to count the entries and then to fill two arrays
// of that size, so the text stays locked across both passes. The arrays and their texts belong to
// the caller, who hands them to gen_free_value_list() with the returned count; value_entries()
// does this itself after copying them into strings.
char* new_text(std::string_view text) {
    auto* out = static_cast<char*>(mem_alloc(static_cast<DWORD>(text.size() + 1)));
    if (out != nullptr) std::memcpy(out, text.data(), text.size());
    return out;
}

bool is_line_end(char c) { return c == '\r' || c == '\n'; }

// Calls each(value, label, has_label) for every entry of the list text.
template <typename Each>
void for_each_entry(const char* text, Each each) {
    // For "A", tab, "One", CR LF, "B", LF the calls are ("A", "One", true) and ("B", "", false).
    // Runs of line ends are skipped together, so blank lines make no entry.
    const char* p = text;
    while (*p != '\0') {
        while (is_line_end(*p)) ++p;
        // Line ends at the close of the text lead here; without this test they would add an empty
        // entry.
        if (*p == '\0') break;
        const char* value = p;
        while (*p != '\0' && *p != '\t' && !is_line_end(*p)) ++p;
        const std::string_view v(value, static_cast<std::size_t>(p - value));
        if (*p != '\t') {
            each(v, std::string_view(), false);
            continue;
        }
        // The label runs to the line end, so further tabs belong to it. A tab with nothing after
        // it gives an empty label with has_label true.
        const char* label = ++p;
        while (*p != '\0' && !is_line_end(*p)) ++p;
        each(v, std::string_view(label, static_cast<std::size_t>(p - label)), true);
    }
}

}  // namespace

int gen_split_value_list(HGLOBAL list, char*** values, char*** labels) {
    // Cleared before any early return, so that a result of 0 leaves null in both and not the
    // caller's old pointers.
    if (values != nullptr) *values = nullptr;
    if (labels != nullptr) *labels = nullptr;
    if (list == 0 || values == nullptr || labels == nullptr) return 0;
    const auto* text = static_cast<const char*>(GlobalLock(list));
    if (text == nullptr) return 0;
    int count = 0;
    for_each_entry(text, [&](std::string_view, std::string_view, bool) { ++count; });
    if (count > 0) {
        *values = static_cast<char**>(mem_alloc(static_cast<DWORD>(sizeof(char*) * count)));
        *labels = static_cast<char**>(mem_alloc(static_cast<DWORD>(sizeof(char*) * count)));
        // One array may have been allocated when the other failed, so both are given up. The count
        // of 0 then reports an empty list, and the text is still unlocked below.
        if (*values == nullptr || *labels == nullptr) {
            mem_free(*values);
            mem_free(*labels);
            *values = *labels = nullptr;
            count = 0;
        } else {
            int i = 0;
            // A null label marks an entry without a tab, while an empty label gets a text of its
            // own.
            for_each_entry(text, [&](std::string_view value, std::string_view label, bool has_label) {
                (*values)[i] = new_text(value);
                (*labels)[i] = has_label ? new_text(label) : nullptr;
                ++i;
            });
        }
    }
    GlobalUnlock(list);
    return count;
}

// count must be the one the split returned, since it bounds both arrays. The texts go first, as
// their addresses are held in the arrays.
void gen_free_value_list(char** values, char** labels, int count) {
    for (int i = 0; i < count; ++i) {
        if (values != nullptr) mem_free(values[i]);
        if (labels != nullptr) mem_free(labels[i]);
    }
    mem_free(values);
    mem_free(labels);
}

namespace gen {

std::vector<ValueEntry> value_entries(HGLOBAL values) {
    std::vector<ValueEntry> out;
    char** texts = nullptr;
    char** labels = nullptr;
    const int count = gen_split_value_list(values, &texts, &labels);
    for (int i = 0; i < count; ++i) {
        ValueEntry entry;
        // A text that could not be allocated is null in the array and becomes an empty value here,
        // so the entry keeps its place.
        entry.value = texts[i] != nullptr ? texts[i] : "";
        entry.has_label = labels[i] != nullptr;
        if (entry.has_label) entry.label = labels[i];
        out.push_back(std::move(entry));
    }
    gen_free_value_list(texts, labels, count);
    return out;
}

}  // namespace gen
