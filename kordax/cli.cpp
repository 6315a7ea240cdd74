#include "kordax/cli.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "kordax/settings.h"
#include "kordax/textcode.h"

namespace kordax {

namespace {

enum class OptionResult { kGoOn, kHelp };

void write_usage() {
    cli_banner();
    msg_printf("Usage : %s [options] [ PDM_file [ DBF_files ] ]\n\n", kProgramNameLower);
    msg_printf("        PDM_file       : output PDM file\n");
    msg_printf("        DBF_files      : DBF files name template\n\n");
    msg_printf("        Options :\n");
    msg_printf("            -help, -?  : this short help\n");
    msg_printf("            -clever    : restricts index-to-table linking (*)\n");
    msg_printf("            -dull      : reports every index-to-table link\n");
    msg_printf("            -overwrite : can overwrite an existing PDM file\n");
    msg_printf("            -verbose   : displays informational messages\n");
    msg_printf("            -dbase4    : reversing dBase 4 files\n");
    msg_printf("            -clipper   : reversing Clipper files\n");
    msg_printf("            -foxpro    : reversing Fox files (*)\n");
    msg_printf("        (*) identifies the default options.\n");
    msg_printf("        The environment variable %s can hold usual options.\n", kEnvVariable);
    msg_printf("\nExample : %s mybase.pdm *.dbf\n", kProgramNameLower);
}

// Applies one option word (the option without its leading '-').
OptionResult apply_option(std::string_view option) {
    const std::string word = ascii_upper(option);
    auto starts = [&word](const char* keyword) { return word.compare(0, 4, keyword) == 0; };
    if (starts("HELP") || word == "?") {
        write_usage();
        return OptionResult::kHelp;
    }
    if (starts("BATC")) {
        g_settings.msg = g_settings.std_out;
    } else if (starts("CLEV")) {
        g_settings.clever = 1;
    } else if (starts("CLIP")) {
        settings_set_clipper();
    } else if (starts("DBAS")) {
        settings_set_dbase4();
    } else if (starts("DULL")) {
        g_settings.clever = 0;
    } else if (starts("FOXP")) {
        settings_set_foxpro();
    } else if (starts("OVER")) {
        g_settings.overwrite = 1;
    } else if (starts("VERB")) {
        g_settings.verbose = 1;
    } else {
        msg_printf("Unknown option '%s', ignored.\n", word.c_str());
    }
    return OptionResult::kGoOn;
}

}  // namespace

int cli_parse_options(int argc, char** argv) {
    const char* env = std::getenv(kEnvVariable);
    if (env && *env) {
        const std::string text = env;
        std::size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && is_white_space(text[i])) ++i;
            std::size_t end = i;
            while (end < text.size() && !is_white_space(text[end])) ++end;
            if (end > i) {
                const std::string token = text.substr(i, end - i);
                // Only tokens of the form -word are options; anything else is skipped silently.
                if (token[0] == '-' && token.size() > 1 && apply_option(token.substr(1)) == OptionResult::kHelp)
                    return -1;
            }
            i = end;
        }
    }
    for (int i = 1; i < argc; ++i) {
        if (!argv[i] || argv[i][0] != '-') return i;
        if (apply_option(argv[i] + 1) == OptionResult::kHelp) return -1;
    }
    return argc;
}

void cli_banner() {
    msg_printf("\n");
    msg_printf("Generate a PDM from DBF files. %s\n", kVersion);
}

}  // namespace kordax
