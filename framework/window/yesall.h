// The yes-to-all question: one question of a series, answered with yes, yes to all, no, no to all
// or cancel (dialog 20031), so that the user can answer once for the rest of the series.
#pragma once

#include "platform/types.h"

inline constexpr int YESALL_DIALOG = 20031;
inline constexpr int YESALL_TEXT = 101;
inline constexpr int YESALL_YES = 102;      // "&Yes" (default)
inline constexpr int YESALL_YES_ALL = 103;  // "Yes To &All"
inline constexpr int YESALL_NO = 104;       // "&No"
inline constexpr int YESALL_NO_ALL = 105;   // "No To A&ll"
inline constexpr int YESALL_CANCEL = 106;   // "&Cancel"

// Asks the question of string text_id under the caption string caption_id (0: 20008), both
// expanded with their template variables. 1 for yes or yes to all, 0 for the other answers; the
// out flags, where given, receive yes to all, no to all and cancel.
int msg_ask_all(HWND owner, UINT caption_id, UINT text_id, int* yes_to_all, int* no_to_all, int* cancel);
// The dialog procedure of dialog 20031 (its caption and text ids are the two dialog parameters).
LRESULT msg_ask_all_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
