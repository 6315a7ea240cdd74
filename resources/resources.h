// MVQLK's resources, compiled at build time from resources/mvqlk.rc.
#pragma once

// Registers the program's string table and other resources with the platform layer. Calling it
// again registers the same resources again (tests may call it in every fixture).
void resources_install();
