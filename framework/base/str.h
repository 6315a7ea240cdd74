// The framework's text routines.
//
// Texts are zero-terminated 8-bit Windows (ANSI, code page 1252) strings. Every routine accepts
// null pointers and then does nothing harmful. Routines that work in place rewrite the caller's
// buffer and never make the text longer, except str_pad and str_prepend, whose length argument the
// caller must have room for. Case-insensitive comparisons fold the letters A to Z only.
#pragma once

#include "platform/types.h"

// ---- Copy, append, length and compare -----------------------------------------------------

int str_length(const char* text);                         // 0 for null
char* str_copy(char* dst, const char* src);               // returns dst
char* str_append(char* dst, const char* src);             // returns dst
// Copies at most n characters, stopping after the terminator. Answers the number of characters
// copied before the terminator, or n when the source was cut (dst is then not terminated);
// n when either pointer is null (nothing copied).
int str_copy_n(char* dst, const char* src, int n);
// The same copy, answering 0 when either pointer is null.
int str_copy_count(char* dst, const char* src, int n);
// Appends at most n characters of src (terminator included); a longer source is not terminated.
char* str_append_n(char* dst, const char* src, int n);
// Difference of the first unequal characters as signed 8-bit values; 0 when equal; -1 for null.
int str_compare(const char* a, const char* b);
int str_compare_nocase(const char* a, const char* b);
int str_compare_n(const char* a, const char* b, int n);
int str_compare_n_nocase(const char* a, const char* b, int n);

// ---- Case and accents (in place; each returns the text) -----------------------------------

// Every character 192..255 replaced by its unaccented letter (or '_').
char* str_fold_accents(char* text);
// str_fold_accents, then upper case by the Windows character rules.
char* str_upper_folded(char* text);
// Lower case by the Windows character rules (accented letters kept).
char* str_lower(char* text);
// The fold of one character (codes below 192 are returned as they are).
char str_fold_char(char c);

// ---- Tests ----------------------------------------------------------------------------------

// 1 when the text, upper-cased with accents folded in the caller's buffer, equals "YES".
int str_is_yes(char* text);
// 1 for an optional sign followed by one or more digits and nothing else; the text is normalised
// in place first (str_normalize_spaces). A decimal separator makes it 0.
int str_is_number(char* text);

// ---- Trimming and rewriting (in place; each returns the text, null for null) --------------

char* str_cut(char* text, int length);
char* str_trim_left(char* text);    // spaces, tabs, CR and LF
char* str_trim_right(char* text);
char* str_trim(char* text);
// Trims both ends, turns tabs, CR and LF into spaces and collapses runs of spaces into one.
char* str_normalize_spaces(char* text);
// Every character of the text found in the set becomes the replacement.
char* str_replace_chars(char* text, const char* set, char replacement);
// Writes the fill character from start (-1: the current end) up to length - 1 and terminates the
// text at the larger of start and length.
char* str_pad(char* text, char fill, int start, int length);
// text = prefix + text, cut to length (the joined text holds at most 255 characters).
char* str_prepend(char* text, const char* prefix, int length);
// Removes a pair of matching quotes (' or ") around the text, then trims it; a text that only
// begins with a quote is trimmed.
void str_unquote(char* text);
// Splits "key = value" at the first '='; both parts trimmed. 1, or 0 (outputs untouched) when
// there is no '='. Each output must have room for str_length(text) + 1 characters.
int str_split_key_value(char* key, char* value, const char* text);

// ---- Tokenizer (one program-wide position) -------------------------------------------------

// A text starts a new scan, null continues the previous one. Each delimiter that ends a token is
// overwritten by a zero. Answers the next token (possibly empty once at the end), or null.
char* str_next_token(char* text, const char* delimiters);

// ---- Growing texts ---------------------------------------------------------------------------

// Appends text (after CR LF when newline is set) to a mem_alloc'd text, growing it as needed;
// null: a new text. When growing fails the old text is returned unchanged.
char* str_append_alloc(char* allocated, const char* text, int newline);
// The same on a text held in a movable global block; 0 when a resize or allocation fails (the old
// handle is then left to the caller).
HGLOBAL gtext_append(HGLOBAL handle, const char* text, int newline);

// ---- Hexadecimal -----------------------------------------------------------------------------

// Two lower-case digits per byte into out (which needs 2 * length + 1 characters); answers
// 2 * length, 0 when either pointer is null.
int str_bytes_to_hex(char* out, const void* data, int length);
// Reads pairs of hex digits while the pair's index is below length; answers the bytes written.
int str_hex_to_bytes(void* out, const char* hex, int length);
