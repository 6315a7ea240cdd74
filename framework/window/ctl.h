// Dialog controls, addressed by dialog and control id: their kind, texts, numbers and characters,
// enabling and hiding, notifications, owner-drawn items, and the validation of numeric fields.
//
// A refused field always shows its message over the dialog (strings 20500 to 20510), gets the
// focus and has its text selected; the caller keeps its dialog open. Operations on a control id
// that the dialog does not have do nothing, answer 0 or give an empty text.
#pragma once

#include "framework/base/path.h"
#include "platform/types.h"

struct DRAWITEMSTRUCT;

// Validation flags, with the bounds a and b of the field's type.
inline constexpr int VALIDATE_NEGATIVE = 1;   // negative values are allowed
inline constexpr int VALIDATE_MIN = 2;        // not below a
inline constexpr int VALIDATE_MAX = 4;        // not above b
inline constexpr int VALIDATE_RANGE = 8;      // between a and b inclusive (a == b: VALIDATE_EQUAL)
inline constexpr int VALIDATE_EQUAL = 16;     // equal to a
inline constexpr int VALIDATE_REQUIRED = 32;  // an empty field is refused

// Messages of the checks (string resources).
inline constexpr UINT CTL_MSG_NUMBER_REQUIRED = 20500;  // "Numeric value must be entered."
inline constexpr UINT CTL_MSG_BELOW_MIN = 20501;        // %@MINVAL%
inline constexpr UINT CTL_MSG_ABOVE_MAX = 20502;        // %@MAXVAL%
inline constexpr UINT CTL_MSG_OUT_OF_RANGE = 20503;     // %@MINVAL%, %@MAXVAL%
inline constexpr UINT CTL_MSG_NOT_EQUAL = 20504;        // %@EQUVAL%
inline constexpr UINT CTL_MSG_NEGATIVE = 20505;         // "Value must be positive."
inline constexpr UINT CTL_MSG_NOT_A_NUMBER = 20506;     // "Value must be a number."
inline constexpr UINT CTL_MSG_TEXT_REQUIRED = 20510;    // "Value must be entered."

// ---- Kinds (the window class, read up to 19 characters, compared without regard to case) ----

int ctl_class_is(HWND dialog, int id, const char* class_name);
int ctl_is_edit(HWND dialog, int id);
int ctl_is_listbox(HWND dialog, int id);
int ctl_is_combo(HWND dialog, int id);
// A "Button" whose type (low four style bits) is not 0: any button but a plain push button.
int ctl_is_check_button(HWND dialog, int id);
// A "Button" whose low three style bits are not all 0.
int ctl_is_state_button(HWND dialog, int id);

// ---- Texts and values ----

// 0 for a null buffer. Otherwise the buffer is emptied and receives at most max characters (it
// holds max + 1 bytes); max -1 copies the control's whole text. 1 when a character was copied.
int ctl_get_text(HWND dialog, int id, char* buffer, int max);
// A path field read whole into a buffer of max + 1 bytes: 1 when it fits. A longer text is never
// cut, which would name another file: the buffer is emptied, @FILENAME takes the text and the
// invalid-name box 22152 is shown on the field; 0. An empty or missing field gives 1 and "".
int ctl_get_path(HWND dialog, int id, char* path, int max);
// The same into a path buffer.
inline int ctl_get_path(HWND dialog, int id, char (&path)[PATH_BUF_SIZE]) {
    return ctl_get_path(dialog, id, path, static_cast<int>(PATH_BUF_SIZE) - 1);
}
void ctl_set_text(HWND dialog, int id, const char* text);  // nothing for a null text
void ctl_copy_text(HWND dialog, int target_id, int source_id);
void ctl_set_char(HWND dialog, int id, char c);
void ctl_set_int(HWND dialog, int id, LONG value);  // "%ld"
void ctl_set_real(HWND dialog, int id, float value);  // "%.1f"
// 0 for a null out value. An empty field gives the default and 1; a field that is not a signed
// decimal number shows message 20506 on the field and answers 0; else the value and 1.
int ctl_get_int(HWND dialog, int id, int* out, int def);
// The same for a long, read from at most 14 characters: "0" is 0, any other text is read from its
// leading digits and counts as not a number when that gives 0 (or a value beyond 32 bits).
int ctl_get_long(HWND dialog, int id, LONG* out, LONG def);
// The same for a 32-bit real, read from at most 19 characters: "0", "0.0" and "0.00" are 0, any
// other text that reads as 0 is not a number.
int ctl_get_real(HWND dialog, int id, float* out, float def);
// 0 for an empty field; else its first character and 1.
int ctl_get_char(HWND dialog, int id, char* out);
// 1 when the field holds a character; else 0, after message 20510 on the field when complain is set.
int ctl_has_text(HWND dialog, int id, int complain);
// The field's text (up to 255 characters) rewritten in upper or lower case.
void ctl_set_upper(HWND dialog, int id);
void ctl_set_lower(HWND dialog, int id);
// 0 for a null block; else the field shows the block's text (when it can be locked) and 1.
int ctl_set_text_from_global(HWND dialog, int id, HGLOBAL block);
// Stores the field's text (length n) into *block: an existing block is resized to n + 1 bytes, or
// freed and nulled when n is 0 (answer 1); without a block one is made when n > 0. 0 for a null
// block pointer and when there is still no block (nothing to store, or no memory: an existing
// block is then kept as it was); else the text is copied in and 1.
int ctl_get_text_to_global(HWND dialog, int id, HGLOBAL* block);

// Field checks: 1 when valid (the value is written back in its normal form), else 0 after the
// message on the field.
int ctl_validate_int(HWND dialog, int id, int flags, int a, int b);
int ctl_validate_long(HWND dialog, int id, int flags, LONG a, LONG b);
int ctl_validate_real(HWND dialog, int id, int flags, float a, float b);

// ---- Notifications and state ----

// WM_COMMAND to the dialog: wParam = id | code << 16, lParam = the control window.
void ctl_send_notify(HWND dialog, int id, int code);
void ctl_post_notify(HWND dialog, int id, int code);
// At most max characters may be typed into the edit field or the combo box's field.
void ctl_limit_text(HWND dialog, int id, int max);
void ctl_enable(HWND dialog, int id);
// Disables the control; when it had the focus, the focus moves to control 1 (OK).
void ctl_disable(HWND dialog, int id);
// Hides the control; with the 3-D look setting on, its former rectangle grown by one pixel is
// invalidated (without erasing) so that its painted frame goes too.
void ctl_hide(HWND dialog, int id);
// For each existing control first..last: shown (and enabled with the enable flag), or hidden with
// ctl_hide (and disabled with the enable flag). Answers last + 1.
int ctl_show_range(HWND dialog, int first, int last, int show, int enable);

// Owner-drawn items: the item's rectangle grown by the inflation. A selected item is filled with
// the highlight colour (fill) or framed in black; an unselected one filled or framed with the
// window colour.
void ctl_draw_item_selection(const DRAWITEMSTRUCT* item, int inflation, int fill);
void ctl_draw_item_focus(const DRAWITEMSTRUCT* item, int inflation);
