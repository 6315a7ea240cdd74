// The framework's standard message boxes: a string resource, expanded with its template
// variables, under a caption that names the program (strings 20008, 20009, 20010).
#pragma once

#include "platform/types.h"

// Question box (caller's buttons plus the question icon); the button pressed, or 0 when the text or
// the caption cannot be loaded (no box then). The owner, when given, is repainted afterwards.
int msg_ask(HWND owner, UINT string_id, UINT buttons);
// Information box.
void msg_info(HWND owner, UINT string_id);
// Error box (exclamation icon).
void msg_error(HWND owner, UINT string_id);
// msg_error over the dialog, then the focus goes to the control and its whole text is selected.
void msg_field_error(HWND dialog, int control_id, UINT string_id);

// The beep switch (on at start): the three resource boxes sound the beep of their icon first.
int msg_beep_enabled();
void msg_beep_on();
void msg_beep_off();

// The value formatted "%ld" into out (which needs room for 12 characters); null for a null out.
char* str_from_long(LONG value, char* out);
