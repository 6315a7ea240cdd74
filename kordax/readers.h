// The readers of database and index files. Each takes the file's full path and its base name
// (as the PDM names it) and answers 1 when the file added to the model, 0 when it was refused.
#pragma once

#include <cstddef>
#include <string>

namespace kordax {

class BinFile;

int dbf_read_header(const char* full_path, const char* base_name);
int ndx_read_header(const char* full_path, const char* base_name);
int ntx_read_header(const char* full_path, const char* base_name);
int idx_read_header(const char* full_path, const char* base_name);
int cdx_read_tags(const char* full_path, const char* base_name);
int cmx_read_tags(const char* full_path, const char* base_name);
int mdx_read_tags(const char* full_path, const char* base_name);

// The type text of a field in the dialect of the settings.
std::string dbf_type_text(unsigned char type, int length, int decimals);

// Opens the file and reads its first `size` bytes into `header`; false after the message that the
// file can't be opened or is too short.
bool read_file_head(BinFile& file, const char* full_path, unsigned char* header, std::size_t size);
void report_too_short(const char* full_path);
// The verbose line before a file's contents are taken.
void report_processing(const char* full_path);

}  // namespace kordax
