// A generator's own section of the settings file (Cognos, PB, TW, Progress, Uniface): its keys
// read and written by name.
#pragma once

// 1 when the value read is not empty; 0 also when the settings file's name cannot be had.
int settings_section_get_string(const char* section, const char* key, char* out, int size, const char* def);
int settings_section_set_string(const char* section, const char* key, const char* value);
// "yes" in any case (its first three characters, accents folded) is true; empty gives the default,
// as does a settings file name that cannot be had.
int settings_section_get_bool(const char* section, const char* key, int def);
int settings_section_set_bool(const char* section, const char* key, int flag);
