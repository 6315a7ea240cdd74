// Settings files, read and written through the profile functions.
//
// The ini_* family works on any file and section; the settings_* family on the program's settings
// file (string 20013, "MVQLK.INI", in the Windows directory) and its main section (string 20001,
// "Morvanta/QLK"), both names loaded anew on every call.
// Integers are written "%ld", booleans "yes" / "no". A boolean reads true when its first three
// characters, accents folded, spell YES in any case; an empty value gives the caller's default.
#pragma once

#include "platform/types.h"

// The value (at most size - 1 characters) or the default ("" for null); 1 when the text received
// is not empty; 0 and nothing read when file, section, key or buffer is null.
int ini_get_string(const char* file, const char* section, const char* key, char* buffer, int size,
                   const char* def);
// Writes the value; a null value deletes the key. 1; 0 when file, section or key is null.
int ini_set_string(const char* file, const char* section, const char* key, const char* value);
int ini_get_bool(const char* file, const char* section, const char* key, int def);
int ini_set_bool(const char* file, const char* section, const char* key, int flag);
// The decimal number at the start of the value; the default when the key is missing.
int ini_get_int(const char* file, const char* section, const char* key, int def);
int ini_set_int(const char* file, const char* section, const char* key, LONG value);
// At most 20 characters read and converted like atol (the default when the key is missing).
LONG ini_get_long(const char* file, const char* section, const char* key, LONG def);

int settings_get_string(const char* key, char* buffer, int size, const char* def);
int settings_set_string(const char* key, const char* value);
int settings_get_bool(const char* key, int def);
int settings_set_bool(const char* key, int flag);
int settings_get_int(const char* key, int def);
int settings_set_int(const char* key, LONG value);
LONG settings_get_long(const char* key, LONG def);
int settings_set_long(const char* key, LONG value);
