// The model description: one growing text of lines joined by line feeds, which the linking step
// fills and the PDM writer writes as the model's DESC.
#pragma once

#include <cstddef>

namespace kordax {

// Adds one line (no leading line feed before the first line).
void desc_append_text(const char* text);
// The description, or null while no line was added.
const char* desc_text();
// Bytes allocated for the description (a multiple of 1024; 0 before the first line).
std::size_t desc_capacity();
// Releases the description; the next line starts a new one.
void desc_release();

}  // namespace kordax
