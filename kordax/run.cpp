#include "kordax/run.h"

#include <sys/stat.h>

#include <new>
#include <string>

#include "kordax/cli.h"
#include "kordax/desc.h"
#include "kordax/link.h"
#include "kordax/master.h"
#include "kordax/memory.h"
#include "kordax/pdmout.h"
#include "kordax/scan.h"
#include "kordax/settings.h"

namespace kordax {

namespace {

void out_of_memory() { halt_with_message(kAllocMessage); }

// The PDM file name: ".pdm" is added when the part after the last '/' has no '.'.
std::string pdm_file_name(const char* argument) {
    std::string name = argument;
    const std::size_t slash = name.rfind('/');
    if (name.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) name += ".pdm";
    return name;
}

// Opens the output PDM file; false after its message.
bool open_output(const char* argument) {
    const std::string name = pdm_file_name(argument);
    if (name.size() > kMaxPath) {
        msg_printf("*** Can't open the file '%s' for writing.\n", name.c_str());
        return false;
    }
    // Anything standing at that name counts as existing, even one that can't be read.
    struct stat st;
    if (::lstat(name.c_str(), &st) == 0) {
        if (!g_settings.overwrite) {
            msg_printf("*** File '%s' already exists.\n", name.c_str());
            return false;
        }
        msg_printf("Existing file '%s', overwritten.\n", name.c_str());
    }
    FILE* file = std::fopen(name.c_str(), "wb");
    if (!file) {
        msg_printf("*** Can't open the file '%s' for writing.\n", name.c_str());
        return false;
    }
    g_settings.out = file;
    g_settings.out_name = name;
    return true;
}

// Flushes and closes the output stream (standard output is flushed only); false when any write
// to it failed.
bool close_output(bool write_failed) {
    FILE* out = g_settings.out;
    if (!out) return !write_failed;
    bool failed = write_failed || std::fflush(out) != 0 || std::ferror(out);
    if (out != g_settings.std_out && std::fclose(out) != 0) failed = true;
    g_settings.out = nullptr;
    return !failed;
}

void release_master() {
    RecList& master = g_settings.master;
    for (std::size_t i = 0; i < master.count; ++i) {
        auto* item = reclist_at_as<ScanItem>(&master, i);
        farmem_free(item->expression);
        item->expression = nullptr;
        item->expression_size = 0;
    }
    master_destroy();
}

}  // namespace

void kordax_reset() {
    release_master();
    desc_release();
    scan_reset();
    reclist_reset_cursor_stack();
    if (g_settings.out && g_settings.out != g_settings.std_out) std::fclose(g_settings.out);
    g_settings.out = nullptr;
}

void kordax_start(FILE* err, FILE* out, const std::vector<std::string>& options) {
    kordax_reset();
    settings_defaults(err, out);
    std::vector<std::string> owned{"kordax"};
    owned.insert(owned.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& a : owned) argv.push_back(a.data());
    cli_parse_options(static_cast<int>(argv.size()), argv.data());
    master_create();
}

int kordax_run(int argc, char** argv, FILE* err, FILE* out) {
    kordax_reset();
    settings_defaults(err, out);
    std::set_new_handler(out_of_memory);

    const int first = cli_parse_options(argc, argv);
    if (first < 0) return 0;
    cli_banner();

    int templates = first;
    if (first >= argc) {
        g_settings.out = g_settings.std_out;
    } else {
        if (!open_output(argv[first])) return 1;
        templates = first + 1;
    }

    if (!master_create()) {
        close_output(false);
        return 1;
    }
    if (templates >= argc) {
        scan_template("*.*");
    } else {
        for (int i = templates; i < argc; ++i) scan_template(argv[i]);
    }
    // Compound index files of every template are read once all templates have been scanned, so
    // that each finds its tables whichever template named them.
    scan_read_queued();
    link_single_indexes();
    pdmout_write_all();

    const std::string shown = g_settings.out_name.empty() ? "(standard output)" : g_settings.out_name;
    const bool written = close_output(pdmout_failed());
    release_master();
    desc_release();
    if (!written) {
        msg_printf("*** Write error on the PDM file '%s'.\n", shown.c_str());
        return 1;
    }
    return 0;
}

int kordax_main(int argc, char** argv) { return kordax_run(argc, argv, stderr, stdout); }

}  // namespace kordax
