// The byte level of streams, shared by the stream module, the text-line layer and the table reader
// (model/pdm.cpp, through stream_line_view); other callers use stream.h.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string_view>

// A stream keeps one buffer that holds either bytes read ahead (read mode) or bytes waiting to be
// written (write mode); base is the file offset of the buffer's first byte.
struct Stream {
    int fd = -1;
    bool binary = false;
    bool eof = false;           // a read met the end (or the byte 26 of a text stream)
    bool read_error = false;
    bool write_failed = false;  // sticky: the file is incomplete
    std::unique_ptr<char[]> buf;
    std::size_t rpos = 0;   // read mode: next byte to deliver
    std::size_t rlen = 0;   // read mode: bytes in the buffer
    std::size_t rstop = 0;  // read mode: where delivery stops (rlen, or a byte 26 of a text stream)
    std::size_t wlen = 0;   // write mode: bytes waiting
    off_t base = 0;         // file offset of buf[0]
};

// Hands the bytes to the stream's buffer (flushing it when full). False when they could not be
// written, now or at an earlier write of the stream (no message here).
bool stream_put(Stream* stream, const char* data, std::size_t bytes);

// Reads the bytes of one line into out, at most room of them, up to and including its LF; in a
// text stream a CR LF is stored as one LF and the byte 26 ends the stream. Answers the number of
// bytes stored; consumed tells whether anything (a line end included) was taken from the stream.
int stream_get_line(Stream* stream, char* out, int room, bool& consumed);

// stream_get_line with the trailing characters 1 to 32 (the line end, blanks, other control
// characters) removed and a terminating zero added, so out needs room + 1 bytes. Answers the length
// kept. A line that lies whole in the buffer is trimmed there and copied once.
int stream_get_trimmed_line(Stream* stream, char* out, int room, bool& consumed);

// The next line when it lies whole in the buffer (its LF within the first room bytes): taken from
// the stream and answered as a view of its bytes there, trailing characters 1 to 32 removed. False,
// with nothing taken, otherwise (stream_get_trimmed_line then reads it piece by piece).
bool stream_peek_trimmed_line(Stream* stream, int room, std::string_view& line);

// The line stream_read_line(stream, buffer, maximum, false) would store, without the copy: true
// when it lies whole in the buffer, taken from the stream and answered as a view of its unconverted
// bytes, valid until the next call on the stream. The byte after the view is one of the removed
// characters 1 to 32 (at least the LF), so a number parser stops there. False, with nothing taken,
// whenever stream_read_line is needed instead (a line across the buffer's end, the end of the
// stream, a failed stream).
bool stream_line_view(Stream* stream, int maximum, std::string_view& line);

// Shows the write-failure box 22155 (no owner). Every failing write shows it: after the first
// failure every later write of the stream fails as well, and each tells the user so.
void stream_report_write_failure();
