// The Messages window's stand-in in the generator tests.
#pragma once

#include <string>
#include <vector>

// What the window shows since it was last emptied.
const std::vector<std::string>& msgwin_standin_lines();
