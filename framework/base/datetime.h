// Date and time texts laid out by the user's conventions of WIN.INI [intl].
//
// Time values are seconds since 1970-01-01 00:00 UTC, held in 64 bits (no overflow in 2038). Stored
// values keep their 32-bit formats; a value above TIME_1900_OFFSET and below 2^32 is taken as a
// count of seconds since 1899-12-31 00:00 and moved to the 1970 reckoning by subtracting
// TIME_1900_OFFSET, so that both kinds of stored values can be shown. Values are shown in local
// time, with the time-zone settings refreshed before each use.
//
// The formatting functions write into the caller's out text, which holds TIME_TEXT_SIZE bytes
// unless a smaller size is given; nothing is ever written past it.
#pragma once

#include <cstddef>
#include <cstdint>

using TimeValue = std::int64_t;

inline constexpr TimeValue TIME_1900_OFFSET = 2209075200LL;
inline constexpr std::size_t TIME_TEXT_SIZE = 64;

// Flags of time_format: 1 may be combined with 2 or 4; 2 wins when both 2 and 4 are given.
inline constexpr int TIME_DATE = 1;
inline constexpr int TIME_HM = 2;
inline constexpr int TIME_HMS = 4;

// The program-wide copy of the [intl] conventions, with the values used until they are read and
// when their keys are missing.
struct IntlFormats {
    int clock24 = 1;              // iTime: 0 = 12-hour clock
    char date_sep = '/';          // sDate
    char time_sep = ':';          // sTime
    int hour_lead_zero = 1;       // iTLZero: 1 = hours with two digits
    char am[4] = "";              // s1159, at most 3 characters
    char pm[4] = "";              // s2359, at most 3 characters
    char short_date[14] = "dd/mm/yy";  // sShortDate, at most 13 characters
};

// Reads the [intl] fields the first time, and again whenever reload is set. A key that is present
// replaces its field; a missing key leaves it as it was.
void intl_load(bool reload);
// The conventions in use (read them first with intl_load).
const IntlFormats& intl_formats();
// Back to the built-in values, to be read again at the next use (tests).
void intl_reset();

// The current time value.
TimeValue time_now();

// Empties out, then writes the date (flag 1), and the time (flag 2 or 4) after two blanks when a
// date was written. 1; 0 for a null out or a value that cannot be turned into a calendar time.
int time_format(char* out, TimeValue value, int flags, std::size_t out_size = TIME_TEXT_SIZE);
int time_format_date(char* out, TimeValue value, std::size_t out_size = TIME_TEXT_SIZE);
int time_format_time(char* out, TimeValue value, std::size_t out_size = TIME_TEXT_SIZE);
// Today's date; the current time as hours and minutes; both.
int time_format_today(char* out, std::size_t out_size = TIME_TEXT_SIZE);
int time_format_now(char* out, std::size_t out_size = TIME_TEXT_SIZE);
int time_format_stamp(char* out, std::size_t out_size = TIME_TEXT_SIZE);

// Appends the date by the short date pattern: the pattern is cut at each date separator, the
// separator is written before every piece but the first, and each piece is written by
// time_format_date_field. The month is 1 to 12, the year counted from 1900.
void time_format_date_part(char* out, int day, int month, int year1900,
                           std::size_t out_size = TIME_TEXT_SIZE);
// Appends one field: a piece beginning with d/D the day, m/M the month (two digits when the piece
// has two or more characters), y/Y the year (four digits with three or more characters, else its
// last two); any other piece writes nothing. The piece ends at its terminator or at the length
// given (-1: the whole text).
void time_format_date_field(char* out, const char* piece, int day, int month, int year1900,
                            std::size_t out_size = TIME_TEXT_SIZE, int piece_length = -1);
// Appends the date separator.
void time_append_date_separator(char* out, std::size_t out_size = TIME_TEXT_SIZE);
// Appends the time: hours and minutes (flag 2) or hours, minutes and seconds (flag 4), on the 12 or
// 24-hour clock, with the morning or afternoon suffix after a blank on the 12-hour clock.
void time_format_time_part(char* out, int hour, int minute, int second, int flags,
                           std::size_t out_size = TIME_TEXT_SIZE);
