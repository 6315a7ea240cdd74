// The choice of display back end at start, after the input script was read: MVQLK_DISPLAY=headless
// or sdl forces one; otherwise the desktop is used when a display is there (DISPLAY or
// WAYLAND_DISPLAY) and no input script is loaded. With the desktop back end the clock is real.
// Answers true when the desktop back end was chosen (false also when it cannot open the display:
// the program then runs headless and the log says why).
#pragma once

bool platform_choose_display();
