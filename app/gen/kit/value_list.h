// The entries of a domain's value list: one a line, the value, then optionally a tab and its label.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// The entries of a value list (one a line: the value, then optionally a tab and its label; blank
// lines make no entry): the number of entries, with new arrays of new texts for the values and of
// new texts or null for the labels. No arrays are made for 0 entries. The caller frees the texts
// and arrays (gen_free_value_list).
int gen_split_value_list(HGLOBAL list, char*** values, char*** labels);
void gen_free_value_list(char** values, char** labels, int count);

namespace gen {

// One entry of a value list: a line up to its first tab, and what follows the tab.
struct ValueEntry {
    std::string value;
    std::string label;
    bool has_label = false;
};
// The entries of a value list (gen_split_value_list); blank lines make no entry.
std::vector<ValueEntry> value_entries(HGLOBAL values);

}  // namespace gen
