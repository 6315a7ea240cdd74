// Start-up and teardown of the whole framework, graph editor included, for a program that uses
// all of it (the model dictionary's model module). MVQLK's own start-up opens the modules it needs
// one by one instead; the small-block heap, the block pools, the template variables and the date
// formats start by themselves on first use.
//
// The graph editor's steps go through its hook table (framework/window/hooks.h) and answer as the
// hooks answer: without a graph editor the symbol-class table, the symbol module and the point
// buffer have nothing to open (1), but there is no view or tool-box class to register (0), so
// fw_init fails at that step.
#pragma once

#include "platform/types.h"

// 1 when every module started; 0 at the first one that failed (those started before it stay
// started). Also installs the bitmap drawing service of the drawing contexts.
int fw_init(HINSTANCE instance);
// Stops every module in the reverse order, each whatever the others did; 1.
int fw_exit();
