// Global-memory texts, blank-aware comparison and the program-wide text iterator.
//
// A global text is a zero-terminated text in a movable global-memory block (gmem_alloc, mem.h).
//
// The text iterator is one cursor for the whole program that cuts a caller's text into lines or
// words; the text stays the caller's and must not change while it is iterated. Nested users save
// the position with textiter_push before they set their own text and restore it with textiter_pop
// afterwards, strictly in pairs (TEXTITER_STACK_SIZE positions at most).
// Line ends: CR LF, a lone CR and a lone LF each end a line (LF CR is two line ends).
// Word break characters: tab, space and ! " # % & ' ( ) * + , - . : ; < = > ? { }.
#pragma once

#include <cstddef>

#include "platform/types.h"

inline constexpr int TEXTITER_STACK_SIZE = 16;

// A new global block holding a copy of the text; null for null or on failure.
HGLOBAL gtext_from_str(const char* text);
// A new global block holding a copy of the whole source block (its full size); null for null or on
// failure.
HGLOBAL gmem_dup(HGLOBAL block);
// A new global block holding a copy of the text, locked: the pointer (the caller unlocks and frees
// the block); null for null or on failure.
char* gtext_dup_locked(const char* text);

// The iterator: the current position (null when there is none or the text is used up) and the
// stack of saved positions.
struct TextIterator {
    const char* pos = nullptr;
    const char* saved[TEXTITER_STACK_SIZE] = {};
    int top = -1;
};

// Makes the text the iterator's position; 1 when not null.
int textiter_set(const char* text);
// The current position.
const char* textiter_get();
// Saves the position; nothing when TEXTITER_STACK_SIZE positions are saved already.
void textiter_push();
// Restores the last saved position; nothing when none is saved.
void textiter_pop();
// The next line: its start (the caller reads length characters from it), its length without the
// line end stored when asked; the position moves past the line end (one CR, then one LF). Null (and
// the position null) when the position is null or at the terminator.
const char* textiter_next_line(int* length);
// The next word: from the position up to and including the first word break character, or up to
// (not including) the first CR, LF or terminator. At a CR or LF, line_ended is set to 1 and the
// position moves past the line end; after a break character it is the next character; at the
// terminator it stays there. Null (position null) when the position is null or at the terminator.
const char* textiter_next_word(int* length, int* line_ended);
// The number of lines of the text, at least 1; the iterator's position is kept.
int text_line_count(const char* text);

// 1 when the text is null or made only of spaces, tabs, CR, LF and the character 26.
int str_is_blank(const char* text);
// 1 when both texts are blank (a missing text counts as blank), or both are given and equal
// (compared with or without regard to case by the Windows text comparison); 0 otherwise.
int str_equal_blank_aware(const char* a, const char* b, bool case_sensitive);
// str_equal_blank_aware of the two locked texts (a null handle counts as a missing text).
int gtext_equal_blank_aware(HGLOBAL a, HGLOBAL b, bool case_sensitive);
