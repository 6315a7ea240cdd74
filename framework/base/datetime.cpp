// Date and time texts (see datetime.h).
#include "framework/base/datetime.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/kernel/kernel.h"

namespace {

IntlFormats g_intl;
bool g_intl_loaded = false;

constexpr const char* kIntl = "intl";

// Appends the text to out without passing out_size bytes (the terminator included).
void append(char* out, std::size_t out_size, const char* text) {
    if (out == nullptr || out_size == 0) return;
    std::size_t len = std::strlen(out);
    std::size_t add = std::strlen(text);
    if (len + 1 >= out_size) return;
    if (add > out_size - 1 - len) add = out_size - 1 - len;
    std::memcpy(out + len, text, add);
    out[len + add] = '\0';
}

// Appends the number with at least the given number of digits (leading zeros).
void append_number(char* out, std::size_t out_size, int value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "%0*d", digits, value);
    append(out, out_size, text);
}

void append_char(char* out, std::size_t out_size, char c) {
    const char text[2] = {c, '\0'};
    append(out, out_size, text);
}

// Reads one text key; a missing key leaves the field as it was (the current value is the default).
void read_text(const char* key, char* field, std::size_t size) {
    char buf[32];
    GetProfileStringA(kIntl, key, field, buf, static_cast<DWORD>(size));
    std::memcpy(field, buf, size - 1);
    field[size - 1] = '\0';
}

void read_char(const char* key, char& field) {
    char current[2] = {field, '\0'};
    char buf[2];
    GetProfileStringA(kIntl, key, current, buf, sizeof buf);
    field = buf[0];
}

}  // namespace

void intl_load(bool reload) {
    if (g_intl_loaded && !reload) return;
    g_intl_loaded = true;
    g_intl.clock24 = static_cast<int>(GetProfileIntA(kIntl, "iTime", g_intl.clock24));
    read_char("sDate", g_intl.date_sep);
    read_char("sTime", g_intl.time_sep);
    g_intl.hour_lead_zero = static_cast<int>(GetProfileIntA(kIntl, "iTLZero", g_intl.hour_lead_zero));
    read_text("s1159", g_intl.am, sizeof g_intl.am);
    read_text("s2359", g_intl.pm, sizeof g_intl.pm);
    read_text("sShortDate", g_intl.short_date, sizeof g_intl.short_date);
}

const IntlFormats& intl_formats() { return g_intl; }

void intl_reset() {
    g_intl = IntlFormats{};
    g_intl_loaded = false;
}

TimeValue time_now() { return static_cast<TimeValue>(platform_time_now()); }

int time_format(char* out, TimeValue value, int flags, std::size_t out_size) {
    if (out == nullptr || out_size == 0) return 0;
    intl_load(false);
    out[0] = '\0';
    if (value > TIME_1900_OFFSET && value < (TimeValue{1} << 32)) value -= TIME_1900_OFFSET;
    tzset();
    const std::time_t t = static_cast<std::time_t>(value);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return 0;
    if (flags & TIME_DATE) time_format_date_part(out, tm.tm_mday, tm.tm_mon + 1, tm.tm_year, out_size);
    if (flags & (TIME_HM | TIME_HMS)) {
        if (flags & TIME_DATE) append(out, out_size, "  ");
        time_format_time_part(out, tm.tm_hour, tm.tm_min, tm.tm_sec, flags, out_size);
    }
    return 1;
}

int time_format_date(char* out, TimeValue value, std::size_t out_size) {
    return time_format(out, value, TIME_DATE, out_size);
}

int time_format_time(char* out, TimeValue value, std::size_t out_size) {
    return time_format(out, value, TIME_HM, out_size);
}

int time_format_today(char* out, std::size_t out_size) {
    return time_format(out, time_now(), TIME_DATE, out_size);
}

int time_format_now(char* out, std::size_t out_size) {
    return time_format(out, time_now(), TIME_HM, out_size);
}

int time_format_stamp(char* out, std::size_t out_size) {
    return time_format(out, time_now(), TIME_DATE | TIME_HM, out_size);
}

void time_format_date_part(char* out, int day, int month, int year1900, std::size_t out_size) {
    if (out == nullptr) return;
    const char* pattern = g_intl.short_date;
    const char sep = g_intl.date_sep;
    bool first = true;
    const char* piece = pattern;
    for (;;) {
        const char* end = sep != '\0' ? std::strchr(piece, sep) : nullptr;
        const int length = end != nullptr ? static_cast<int>(end - piece) : static_cast<int>(std::strlen(piece));
        if (!first) time_append_date_separator(out, out_size);
        time_format_date_field(out, piece, day, month, year1900, out_size, length);
        first = false;
        if (end == nullptr) break;
        piece = end + 1;
    }
}

void time_format_date_field(char* out, const char* piece, int day, int month, int year1900,
                            std::size_t out_size, int piece_length) {
    if (out == nullptr || piece == nullptr) return;
    const int length = piece_length >= 0 ? piece_length : static_cast<int>(std::strlen(piece));
    if (length == 0) return;
    switch (piece[0]) {
        case 'd':
        case 'D': append_number(out, out_size, day, length >= 2 ? 2 : 1); break;
        case 'm':
        case 'M': append_number(out, out_size, month, length >= 2 ? 2 : 1); break;
        case 'y':
        case 'Y':
            if (length >= 3)
                append_number(out, out_size, year1900 + 1900, 4);
            else
                append_number(out, out_size, (year1900 + 1900) % 100, 2);
            break;
        default: break;
    }
}

void time_append_date_separator(char* out, std::size_t out_size) {
    append_char(out, out_size, g_intl.date_sep);
}

void time_format_time_part(char* out, int hour, int minute, int second, int flags,
                           std::size_t out_size) {
    if (out == nullptr) return;
    const bool clock12 = g_intl.clock24 == 0;
    int shown = hour;
    if (clock12) {
        if (hour == 0 || hour == 12)
            shown = 12;
        else if (hour > 12)
            shown = hour - 12;
    }
    if ((flags & (TIME_HM | TIME_HMS)) == 0) return;
    const char sep = g_intl.time_sep;
    append_number(out, out_size, shown, g_intl.hour_lead_zero == 1 ? 2 : 1);
    append_char(out, out_size, sep);
    append_number(out, out_size, minute, 2);
    if ((flags & TIME_HM) == 0) {  // hours, minutes and seconds
        append_char(out, out_size, sep);
        append_number(out, out_size, second, 2);
    }
    if (clock12) {
        const char* suffix = hour < 12 ? g_intl.am : g_intl.pm;
        if (suffix[0] != '\0') {
            append(out, out_size, " ");
            append(out, out_size, suffix);
        }
    }
}
