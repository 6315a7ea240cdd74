// The "?" buttons of the generator dialogs: the file chooser for one of the dialog's fields.
#pragma once

#include "platform/types.h"

// The field's text (at most max characters) is proposed; a chosen file replaces it. The title and
// the filter are string resources.
void gen_browse_file(HWND dialog, int field, UINT title, UINT filter_id, int max);
