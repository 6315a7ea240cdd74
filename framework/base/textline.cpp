// The text-line layer of streams (see stream.h): lines, wrapped texts, hexadecimal lines and the
// readers that join them back.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/base/gtext.h"
#include "framework/base/mem.h"
#include "framework/base/str.h"
#include "framework/base/stream.h"
#include "framework/base/stream_io.h"
#include "platform/kernel/kernel.h"

namespace {

constexpr int kJoinReadMax = 256;  // lines of the rest reader, pieces of a whole line

// After these a long line may be cut.
constexpr bool is_break_char(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '.' || c == '!' || c == '?' ||
           c == ':';
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// Writes the bytes; on failure the box 22155 and false.
bool put_or_report(Stream* s, const char* data, std::size_t bytes) {
    if (stream_put(s, data, bytes)) return true;
    stream_report_write_failure();
    return false;
}

// stream_read_line, telling also whether anything was taken from the stream. With cut_rest a long
// line is cut and its rest passed over; without, the rest is the next line.
int read_line(Stream* s, char* buffer, int maximum, bool from_oem, bool& consumed, bool cut_rest) {
    consumed = false;
    if (buffer == nullptr || maximum < 1) return 0;
    buffer[0] = '\0';
    if (s == nullptr || s->eof) return 0;
    if (maximum > STREAM_READ_MAX) maximum = STREAM_READ_MAX;
    const int n = stream_get_trimmed_line(s, buffer, maximum - 1, consumed, cut_rest);
    if (s->read_error || s->write_failed) {
        buffer[0] = '\0';
        return 0;
    }
    // The conversion works in place, one character at a time.
    if (from_oem && n > 0) OemToAnsiBuff(buffer, buffer, static_cast<DWORD>(n));
    return n;
}

// One whole line, however long, trimmed as stream_read_line trims it, into line. The readers of
// multi-line values look at a line's last characters (a continuation mark): a line cut to a buffer
// would lose its mark and leave its rest to be read as the next value. False when nothing was
// taken from the stream (its end).
bool read_whole_line(Stream* s, std::string& line, bool from_oem) {
    line.clear();
    if (s == nullptr || s->eof) return false;
    char piece[kJoinReadMax];
    bool any = false;
    for (;;) {
        bool consumed;
        const int n = stream_get_line(s, piece, static_cast<int>(sizeof piece), consumed);
        any = any || consumed;
        if (s->read_error || s->write_failed) {
            line.clear();
            return any;
        }
        line.append(piece, static_cast<std::size_t>(n));
        if (n < static_cast<int>(sizeof piece) || piece[n - 1] == '\n') break;
    }
    while (!line.empty() && stream_is_trailing_control(line.back())) line.pop_back();
    if (from_oem && !line.empty()) OemToAnsiBuff(line.data(), line.data(), static_cast<DWORD>(line.size()));
    return any;
}

}  // namespace

int stream_write_line(const char* text, Stream* stream, bool to_oem, bool add_eol) {
    if (text == nullptr) text = "";
    return stream_write_text(text, strnlen(text, STREAM_LINE_MAX), stream, to_oem, add_eol);
}

int stream_write_text(const char* text, std::size_t length, Stream* stream, bool to_oem, bool add_eol) {
    if (stream == nullptr || text == nullptr) return 0;
    if (stream_put_text(stream, text, length, to_oem, add_eol)) return 1;
    stream_report_write_failure();
    return 0;
}

int stream_write_bytes(Stream* stream, const void* data, std::size_t length) {
    if (stream == nullptr || data == nullptr) return 0;
    if (length == 0) return 1;
    return put_or_report(stream, static_cast<const char*>(data), length) ? 1 : 0;
}

int stream_write_wrapped(char* text, Stream* stream, bool to_oem, bool continuation) {
    if (text == nullptr) return stream_write_line("", stream, false, true);
    std::size_t len = std::strlen(text);
    while (len > 0 && (text[len - 1] == '\r' || text[len - 1] == '\n' || text[len - 1] == '\\'))
        text[--len] = '\0';
    if (len == 0) return stream_write_line("", stream, to_oem, true);

    bool all_written = true;
    std::string line;
    line.reserve(STREAM_WRAP_WIDTH + 2);
    int last_break = -1;  // index in line of its last break character after the first character
    auto write = [&](const char* mark) {
        line += mark;
        if (!stream_write_line(line.c_str(), stream, to_oem, true)) all_written = false;
    };

    for (std::size_t i = 0; i < len; ++i) {
        const char c = text[i];
        if (c == '\n') continue;
        if (c == '\r') {
            write(continuation ? "\\" : "");
            line.clear();
            last_break = -1;
            continue;
        }
        if (line.size() >= static_cast<std::size_t>(STREAM_WRAP_WIDTH)) {
            std::string rest;
            if (last_break > 0) {
                rest.assign(line, static_cast<std::size_t>(last_break), std::string::npos);
                line.resize(static_cast<std::size_t>(last_break));
            }
            write(continuation ? "\\\\" : "");
            line = std::move(rest);
            last_break = -1;  // the break character now begins the line
        }
        if (is_break_char(c) && !line.empty()) last_break = static_cast<int>(line.size());
        line += c;
    }
    if (!line.empty()) write("");
    return all_written ? 1 : 0;
}

int stream_write_wrapped_gtext(HGLOBAL text, Stream* stream, bool to_oem, bool continuation) {
    if (text == 0) return stream_write_line("", stream, false, true);
    char* p = static_cast<char*>(GlobalLock(text));
    if (p == nullptr) return 0;
    const int result = stream_write_wrapped(p, stream, to_oem, continuation);
    GlobalUnlock(text);
    return result;
}

int stream_write_char(char c, Stream* stream, bool to_oem, bool add_eol) {
    const char text[2] = {c, '\0'};
    return stream_write_line(text, stream, to_oem, add_eol);
}

int stream_write_long(LONG value, Stream* stream, bool add_eol) {
    char text[16];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
    return stream_write_line(text, stream, false, add_eol);
}

int stream_write_eof(Stream* stream) {
    if (stream == nullptr) return 0;
    const char mark = STREAM_EOF_CHAR;
    return put_or_report(stream, &mark, 1) ? 1 : 0;
}

int stream_write_hex(Stream* stream, const void* data, DWORD length, bool continuation) {
    if (stream == nullptr || data == nullptr || length == 0) return 1;
    const auto* bytes = static_cast<const unsigned char*>(data);
    constexpr DWORD kBytesPerLine = STREAM_HEX_DIGITS / 2;
    char line[STREAM_HEX_DIGITS + 3];
    for (DWORD start = 0; start < length; start += kBytesPerLine) {
        const DWORD count = length - start < kBytesPerLine ? length - start : kBytesPerLine;
        auto n = static_cast<std::size_t>(str_bytes_to_hex(line, bytes + start, static_cast<int>(count)));
        if (continuation) {
            if (start + count < length) line[n++] = '\\';
            line[n++] = '\r';
            line[n++] = '\n';
        }
        // One box for the run: every later line of the stream would fail as well.
        if (!put_or_report(stream, line, n)) return 0;
    }
    return 1;
}

int stream_read_line(Stream* stream, char* buffer, int maximum, bool from_oem) {
    bool consumed;
    return read_line(stream, buffer, maximum, from_oem, consumed, false);
}

int stream_read_line_cut(Stream* stream, char* buffer, int maximum, bool from_oem) {
    bool consumed;
    return read_line(stream, buffer, maximum, from_oem, consumed, true);
}

HGLOBAL stream_read_continued(Stream* stream, bool from_oem) {
    std::string line;
    std::string text;
    read_whole_line(stream, line, from_oem);
    if (line.empty()) return 0;
    for (;;) {
        const std::size_t n = line.size();
        if (n > 0 && line[n - 1] == '\\') {
            if (n >= 2 && line[n - 2] == '\\') {
                text.append(line, 0, n - 2);  // soft break
            } else {
                text.append(line, 0, n - 1);  // a line end of the text
                text += "\r\n";
            }
            read_whole_line(stream, line, from_oem);
            continue;
        }
        text += line;
        break;
    }
    if (text.empty()) return 0;
    return gtext_from_str(text.c_str());
}

char* stream_read_rest(Stream* stream, bool from_oem) {
    if (stream == nullptr || stream_eof(stream)) return nullptr;
    char buf[kJoinReadMax];
    std::string text;
    bool any = false;
    for (;;) {
        bool consumed;
        const int n = read_line(stream, buf, kJoinReadMax, from_oem, consumed, false);
        if (!consumed) break;
        if (any) text += "\r\n";
        text.append(buf, static_cast<std::size_t>(n));
        any = true;
    }
    if (!any) return nullptr;
    return gtext_dup_locked(text.c_str());
}

HGLOBAL stream_read_hex(Stream* stream) {
    std::vector<unsigned char> bytes;
    std::string line;
    while (!stream_eof(stream)) {
        read_whole_line(stream, line, false);
        std::size_t n = line.size();
        const bool more = n > 0 && line[n - 1] == '\\';
        if (more) --n;
        for (std::size_t i = 0; i + 1 < n; i += 2)
            bytes.push_back(static_cast<unsigned char>(hex_value(line[i]) << 4 | hex_value(line[i + 1])));
        if (!more) break;
    }
    if (bytes.empty()) return 0;
    HGLOBAL h = gmem_alloc(static_cast<DWORD>(bytes.size()));
    if (h == 0) return 0;
    void* p = GlobalLock(h);
    if (p == nullptr) {
        gmem_free(h);
        return 0;
    }
    std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}
