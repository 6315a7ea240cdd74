// The PDM writer: the header table, the model, and the tables, columns, indexes and index columns
// of the master list, each written record getting a fresh object id. Lines end in CR LF.
#pragma once

#include <string>

namespace kordax {

// Writes the six tables when the output stream is open (object ids from 1).
void pdmout_write_all();
void pdmout_head_and_model();
void pdmout_tables();
void pdmout_columns();
void pdmout_indexes();
void pdmout_index_columns();

// True when a write to the output stream failed since the last pdmout_write_all().
bool pdmout_failed();

// The DESC value for a description text (null for none), lines ending in "\n".
std::string pdmout_desc_value(const char* description);

}  // namespace kordax
