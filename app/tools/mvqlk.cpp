// The mvqlk program: the resources, the application's and the graph editor's hooks, then the
// framework's WinMain. The words of the command line go to batch mode as the shell split them.
#include <string>
#include <vector>

#include "app/shell/cmdline.h"
#include "app/shell/shell.h"
#include "framework/window/winmain.h"
#include "resources/resources.h"

int main(int argc, char** argv) {
    resources_install();
    shell_install();
    batch_set_words(std::vector<std::string>(argv + 1, argv + argc));
    return app_main(argc, argv);
}
