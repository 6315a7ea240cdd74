// The byte level of streams, shared by the stream module, the text-line layer and the table reader
// (model/pdm.cpp, through stream_take_buffered_line); other callers use stream.h.
#pragma once

#include <sys/types.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "framework/base/bytes.h"
#include "framework/base/stream.h"

// A stream keeps one buffer that holds either bytes read ahead (read mode) or bytes waiting to be
// written (write mode); base is the file offset of the buffer's first byte.
struct Stream {
    int fd = -1;
    bool binary = false;
    bool eof = false;           // a read met the end (or the byte 26 of a text stream)
    bool read_error = false;
    bool write_failed = false;  // sticky: the file is incomplete
    std::unique_ptr<char[]> buf;
    std::size_t capacity = 0;  // bytes of buf: 64 KiB, 256 KiB once writes filled that (a read fills at most 64 KiB)
    std::size_t rpos = 0;   // read mode: next byte to deliver
    std::size_t rlen = 0;   // read mode: bytes in the buffer
    std::size_t rstop = 0;  // read mode: where delivery stops (rlen, or a byte 26 of a text stream)
    std::size_t wlen = 0;   // write mode: bytes waiting
    off_t base = 0;         // file offset of buf[0]
    bool cut_at_end = false;  // stream_open_replace: the file ends where the writes ended
    off_t written_end = 0;    // the end of the bytes the system took
    off_t replaced_size = 0;  // stream_open_replace: the file's size when it was opened
};

// Hands the bytes to the stream's buffer (flushing it when full). False when they could not be
// written, now or at an earlier write of the stream (no message here).
bool stream_put(Stream* stream, const char* data, std::size_t bytes);

// stream_put of the bytes converted to OEM on their way into the buffer when asked, followed by
// CR LF when asked.
bool stream_put_text(Stream* stream, const char* data, std::size_t bytes, bool to_oem, bool add_eol);

// Reads the bytes of one line into out, at most room of them, up to and including its LF; in a
// text stream a CR LF is stored as one LF and the byte 26 ends the stream. Answers the number of
// bytes stored; consumed tells whether anything (a line end included) was taken from the stream.
int stream_get_line(Stream* stream, char* out, int room, bool& consumed);

// stream_get_line with the trailing characters 1 to 32 (the line end, blanks, other control
// characters) removed and a terminating zero added, so out needs room + 1 bytes. Answers the length
// kept. A line that lies whole in the buffer is trimmed there and copied once. With cut_rest, a
// line longer than room is cut: the rest of it, up to and including its line end, is passed over;
// without, the rest is the next line read.
int stream_get_trimmed_line(Stream* stream, char* out, int room, bool& consumed, bool cut_rest);

// Passes over the bytes up to and including the next LF (or to the end of the stream).
void stream_skip_line_rest(Stream* stream);

// The characters that trimming removes from a line's end: 1 to 32 (the line end, blanks, the other
// control characters).
constexpr bool stream_is_trailing_control(char c) {
    return static_cast<unsigned char>(c) >= 1 && static_cast<unsigned char>(c) <= 32;
}

// The first LF of the bytes, or null. Most lines are short: their first bytes are compared sixteen
// at a time in a vector register (eight at a time in a word where there is none), never past the
// bytes given; memchr searches the rest of a long line.
inline const char* stream_find_lf(const char* p, std::size_t bytes) {
    std::size_t i = 0;
#if defined(__SSE2__)
    constexpr std::size_t kDirectBlocks = 2;
    const __m128i lf = _mm_set1_epi8('\n');
    for (std::size_t b = 0; b < kDirectBlocks && i + 16 <= bytes; ++b, i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf)));
        if (found != 0) return p + i + static_cast<std::size_t>(std::countr_zero(found));
    }
    if (i + 16 <= bytes) return static_cast<const char*>(std::memchr(p + i, '\n', bytes - i));
#else
    constexpr std::size_t kDirectWords = 3;
    for (std::size_t w = 0; w < kDirectWords && i + 8 <= bytes; ++w, i += 8) {
        const std::uint64_t found = bytes::bytes_equal(bytes::load_word(p + i), '\n');
        if (found != 0) return p + i + bytes::first_marked(found);
    }
    if (i + 8 <= bytes) return static_cast<const char*>(std::memchr(p + i, '\n', bytes - i));
#endif
    for (; i < bytes; ++i) {
        if (p[i] == '\n') return p + i;
    }
    return nullptr;
}

// The next line when it lies whole in the buffer (its LF within the first room bytes): taken from
// the stream and answered as a view of its bytes there, trailing characters 1 to 32 removed. False,
// with nothing taken, otherwise (stream_get_trimmed_line then reads it piece by piece).
// Inline: the table reader calls it for every value.
inline bool stream_take_buffered_line(Stream* s, std::size_t room, std::string_view& line);
inline bool stream_peek_trimmed_line(Stream* s, int room, std::string_view& line) {
    if (s == nullptr || room <= 0 || s->eof || s->wlen > 0) return false;
    return stream_take_buffered_line(s, static_cast<std::size_t>(room), line);
}

// stream_peek_trimmed_line for a caller that has made sure the stream is in read mode, has not met
// its end and room is at least 1 (stream_line_view_ready); the table reader calls it for every value.
inline bool stream_take_buffered_line(Stream* s, std::size_t room, std::string_view& line) {
    if (s->rpos >= s->rstop) return false;
    const char* const p = s->buf.get() + s->rpos;
    const std::size_t take = std::min(s->rstop - s->rpos, room);
    const char* const nl = stream_find_lf(p, take);
    if (nl == nullptr) return false;
    auto len = static_cast<std::size_t>(nl - p);
    s->rpos += len + 1;
    while (len > 0 && stream_is_trailing_control(p[len - 1])) --len;  // a CR before the LF too
    line = std::string_view(p, len);
    return true;
}

// Whether the lines of the stream can be taken as views of its buffer: a stream in read mode that
// has neither met its end nor failed (a failed stream delivers only empty lines, which the copying
// path gives). Then, until the next call on the stream other than stream_take_buffered_line,
// stream_take_buffered_line(s, stream_line_view_room(maximum), line) answers the line that
// stream_read_line(s, buffer, maximum, false) would store, without the copy: true when it lies whole
// in the buffer, taken from the stream and answered as a view of its unconverted bytes, valid until
// the next call on the stream. The byte after the view is one of the removed characters 1 to 32 (at
// least the LF), so a number parser stops there. False, with nothing taken, whenever
// stream_read_line is needed instead (a line across the buffer's end, the end of the stream).
inline bool stream_line_view_ready(const Stream* s) {
    return s != nullptr && !s->read_error && !s->write_failed && !s->eof && s->wlen == 0;
}
constexpr std::size_t stream_line_view_room(int maximum) {
    return static_cast<std::size_t>((maximum > STREAM_READ_MAX ? STREAM_READ_MAX : maximum) - 1);
}

// Shows the write-failure box 22155 (no owner). Every failing write shows it: after the first
// failure every later write of the stream fails as well, and each tells the user so.
void stream_report_write_failure();
