// The names of the program's button bitmaps: the toolbar's 24 in toolbar order, then the list
// dialogs' six move buttons.
#pragma once

inline constexpr const char* kButtonPictures[] = {
    "BTN_NEW",    "BTN_OPEN",    "BTN_SAVE",     "BTN_PRINT",    "BTN_CUT",      "BTN_COPY",
    "BTN_PASTE",  "BTN_UNDO",    "BTN_PENCLR",   "BTN_BRSCLR",   "BTN_TXTCLR",   "BTN_FONT",
    "BTN_ADJTXT", "BTN_SHADOW",  "BTN_ALIGNL",   "BTN_ALIGNHC",  "BTN_ALIGNR",   "BTN_ALIGNT",
    "BTN_ALIGNVC", "BTN_ALIGNB", "BTN_GLOBALV",  "BTN_CURRPAGE", "BTN_USEDPAGE", "BTN_HELP",
    "BTN_FIRST",  "BTN_PREV",    "BTN_NEXT",     "BTN_LAST",     "BTN_UP",       "BTN_DOWN",
};
