// The drop-down list of a combo box on a desktop (combodrop.cpp).
#pragma once

#include "platform/user/itemlist.h"

namespace user {

// Whether a dropped-down list shows as a window of its own that a person picks from: on a desktop
// without an input script. Otherwise the list is only a state (CB_GETDROPPEDSTATE) and the
// script sets the selection.
bool combo_drop_shown();

// Shows the list of a combo box below it (above it when the screen ends first) and tracks the
// mouse and the keys until an item is picked or the list is closed; answers the item picked, -1
// for none. list_of answers the combo box's list while it is dropped down, null once it is closed
// or gone (asked after every message, as the owner's handlers may close it). height: the most the
// list may take, width: its width, both in pixels; has_edit: the combo box has an edit field, which
// takes the characters typed.
using DroppedList = ItemList* (*)(HWND combo);
int combo_drop_track(HWND combo, DroppedList list_of, int height, int width, bool has_edit);

}  // namespace user
