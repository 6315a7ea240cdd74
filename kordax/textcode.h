// Texts of KORDAX: names taken from the Linux file system (UTF-8, or Windows ANSI when not valid
// UTF-8) become OEM code page 850 texts, as the PDM file holds them; bytes that would break the
// PDM's line structure become blanks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kordax {

// A file-system name as a CP850 text: UTF-8 is decoded when the whole name is valid UTF-8,
// otherwise each byte is taken as CP1252. Characters CP850 lacks become '?'.
std::string fs_name_to_oem(std::string_view name);

// `text` with its CR, LF and NUL bytes replaced by blanks.
std::string blank_line_breaks(std::string_view text);

// Copies at most `size - 1` bytes of `text` (up to its first zero) into `dest`, zero-terminated,
// with CR and LF replaced by blanks.
void copy_name(char* dest, std::size_t size, std::string_view text);

// Case changes of ASCII letters only.
constexpr char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
std::string ascii_upper(std::string_view text);

// Blank, tab, line feed, carriage return, vertical tab or form feed.
constexpr bool is_white_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace kordax
