// The scan of file-name templates: every matching regular file goes to its reader; compound index
// files wait in queues until every template has been scanned.
#pragma once

#include <string_view>

namespace kordax {

// DOS matching of a file name against a pattern: '*' any run of characters, '?' one character,
// letters without regard to case; a pattern ending in ".*" also matches a name without a dot
// (so "*.*" matches every name) and one ending in a bare '.' matches only names without a dot.
bool dos_match(std::string_view pattern, std::string_view name);

// Reads the files that match `file_template` (a directory part, then a pattern), in byte order of
// their names; 1.
int scan_template(const char* file_template);

// Reads the queued compound index files: every .CDX file, then every .CMX file, then every .MDX
// file, each in the order found; empties the queues.
void scan_read_queued();

// Empties the queues without reading them.
void scan_reset();

}  // namespace kordax
