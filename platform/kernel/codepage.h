// Code pages and character rules: texts in memory are ANSI (code page 1252), texts in files OEM
// (code page 850).
//
// ANSI <-> OEM: every character that both code pages have is converted to its counterpart, so a
// text of such characters survives the round trip. The others get a fixed replacement, listed in
// codepage.cpp: ANSI punctuation of 0x80-0x9F becomes its plain look-alike (quotes ' and ",
// dashes -, the bullet the middle dot, Š s, Œ o, ...), OEM box drawing becomes + - | and the
// shades and blocks #; a character with no look-alike becomes '?'. Codes below 0x80 are kept.
//
// Case rules are those of Windows for code page 1252: a-z and the accented letters 0xE0-0xFE
// (not 0xF7) against A-Z and 0xC0-0xDE (not 0xD7), and š/Š 0x9A/0x8A, œ/Œ 0x9C/0x8C,
// ž/Ž 0x9E/0x8E, ÿ/Ÿ 0xFF/0x9F. ß 0xDF, µ 0xB5, ª, º and ƒ have no other case.
//
// lstrcmpA / lstrcmpiA compare like the system's locale-aware comparison, simplified: first by
// letters without regard to accents and case (punctuation before digits before letters), then by
// accents, then (lstrcmpA only) by case, lower case first. They answer -1, 0 or 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/types.h"

BOOL AnsiToOem(LPCSTR src, LPSTR dst);             // src and dst may be the same buffer
BOOL OemToAnsi(LPCSTR src, LPSTR dst);
BOOL AnsiToOemBuff(LPCSTR src, LPSTR dst, DWORD length);
BOOL OemToAnsiBuff(LPCSTR src, LPSTR dst, DWORD length);
// The same under their later names.
inline BOOL CharToOemA(LPCSTR src, LPSTR dst) { return AnsiToOem(src, dst); }
inline BOOL OemToCharA(LPCSTR src, LPSTR dst) { return OemToAnsi(src, dst); }
inline BOOL CharToOemBuffA(LPCSTR src, LPSTR dst, DWORD length) { return AnsiToOemBuff(src, dst, length); }
inline BOOL OemToCharBuffA(LPCSTR src, LPSTR dst, DWORD length) { return OemToAnsiBuff(src, dst, length); }

// Single characters.
char ansi_to_oem_char(char c);
char oem_to_ansi_char(char c);

// The table OemToAnsi converts with: entry c is the ANSI code of the OEM code c (c itself below
// 0x80). For callers that convert many short texts without a call per text or character.
const unsigned char* platform_oem_to_ansi_table();
// The table AnsiToOem converts with, the same way: for writers that convert every line they write.
const unsigned char* platform_ansi_to_oem_table();

// length codes of src converted through table into dst (src and dst may be the same buffer): the
// plain loop for (i = 0; i < length; ++i) dst[i] = table[src[i]]. Runs of eight codes below 0x80,
// which every table here keeps, are copied as they stand: the writers convert every line they put
// out and the readers every value, nearly all of it ASCII, and a look-up per code costs the
// Progress run about a tenth. tests/platform/kernel_codepage_test.cpp ties it to the plain loop.
inline void codepage_convert(const unsigned char* table, const char* src, char* dst, std::size_t length) {
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, src + i, 8);
        if ((word & 0x8080808080808080ULL) == 0) {
            std::memcpy(dst + i, &word, 8);
            continue;
        }
        for (std::size_t k = i; k < i + 8; ++k) dst[k] = static_cast<char>(table[static_cast<unsigned char>(src[k])]);
    }
    for (; i < length; ++i) dst[i] = static_cast<char>(table[static_cast<unsigned char>(src[i])]);
}

// In place. As in Win32, a "pointer" whose high 16 bits are 0 is a single character in its low
// byte, and the converted character is answered the same way.
LPSTR CharUpperA(LPSTR text);
LPSTR CharLowerA(LPSTR text);
DWORD CharUpperBuffA(LPSTR text, DWORD length);  // answers length
DWORD CharLowerBuffA(LPSTR text, DWORD length);
char char_upper(char c);
char char_lower(char c);

BOOL IsCharAlphaA(CHAR c);
BOOL IsCharAlphaNumericA(CHAR c);
BOOL IsCharUpperA(CHAR c);
BOOL IsCharLowerA(CHAR c);

int lstrlenA(LPCSTR text);                        // 0 for null
LPSTR lstrcpyA(LPSTR dst, LPCSTR src);
LPSTR lstrcpynA(LPSTR dst, LPCSTR src, int size); // at most size - 1 characters, always terminated
LPSTR lstrcatA(LPSTR dst, LPCSTR src);
int lstrcmpA(LPCSTR a, LPCSTR b);                 // null sorts before every text
int lstrcmpiA(LPCSTR a, LPCSTR b);

// Boundaries (a terminal, a display, a UTF-8 file): ANSI to UTF-8 and back. A character that
// has no ANSI code, and a byte that is not valid UTF-8, become '?'.
std::string cp1252_to_utf8(std::string_view ansi);
std::string utf8_to_cp1252(std::string_view utf8);
