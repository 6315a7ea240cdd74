// Steps that every reader of database and index files takes the same way.
#include "kordax/readers.h"

#include "kordax/binfile.h"
#include "kordax/settings.h"

namespace kordax {

bool read_file_head(BinFile& file, const char* full_path, unsigned char* header, std::size_t size) {
    if (!file.open(full_path)) {
        msg_printf("*** Can't open DBF file '%s'.\n", full_path);
        return false;
    }
    if (file.read_at(0, header, size) < size) {
        report_too_short(full_path);
        return false;
    }
    return true;
}

void report_too_short(const char* full_path) { msg_printf("*** File '%s' is too short !?\n", full_path); }

void report_processing(const char* full_path) {
    if (g_settings.verbose) msg_printf("Processing '%s'...\n", full_path);
}

}  // namespace kordax
