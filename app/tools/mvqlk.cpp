// The mvqlk program: the resources, the application's and the graph editor's hooks, then the
// framework's WinMain. The words of the command line go to batch mode as the shell split them,
// converted from the terminal's UTF-8 to ANSI like every text the program keeps.
#include <string>
#include <vector>

#include "app/shell/cmdline.h"
#include "app/shell/shell.h"
#include "framework/window/winmain.h"
#include "platform/kernel/filename.h"
#include "resources/resources.h"

int main(int argc, char** argv) {
    resources_install();
    shell_install();
    std::vector<std::string> words = platform_arguments(argc, argv);
    batch_set_words(words);
    std::vector<char*> ansi_argv{argc > 0 ? argv[0] : nullptr};
    for (std::string& w : words) ansi_argv.push_back(w.data());
    ansi_argv.push_back(nullptr);
    return app_main(static_cast<int>(words.size()) + 1, ansi_argv.data());
}
