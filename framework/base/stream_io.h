// The byte level of streams, shared by the stream module and the text-line layer (not for callers
// outside framework/base: use stream.h).
#pragma once

#include <cstddef>

struct Stream;

// Hands the bytes to the stream's buffer (flushing it when full). False when they could not be
// written, now or at an earlier write of the stream (no message here).
bool stream_put(Stream* stream, const char* data, std::size_t bytes);

// Reads the bytes of one line into out, at most room of them, up to and including its LF; in a
// text stream a CR LF is stored as one LF and the byte 26 ends the stream. Answers the number of
// bytes stored; consumed tells whether anything (a line end included) was taken from the stream.
int stream_get_line(Stream* stream, char* out, int room, bool& consumed);

// Shows the write-failure box 22155 (no owner). Every failing write shows it: after the first
// failure every later write of the stream fails as well, and each tells the user so.
void stream_report_write_failure();
