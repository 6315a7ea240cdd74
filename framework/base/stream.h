// Buffered streams and the text-line layer of the system's files.
//
// Streams are opened like plain files (file.h: the name is checked and rewritten to its full path;
// 22152 for a bad name when an owner is given, 22151 when the open fails). A text stream (a mode
// without FM_BINARY) ends, on reading, at the first byte 26 (the end-of-file mark); lines may end in
// CR LF or LF, and a CR LF counts as one line end. A binary stream delivers every byte. On writing
// both write exactly the bytes given.
//
// Writes are buffered. Every write path reports failure: a write that fails, or that could not be
// handed to the system when the buffer was flushed (a full disk), answers 0 and shows the box 22155
// "Unable to write this file to disk !". After a failure the file is incomplete: every later write
// of the stream answers 0 as well and shows the box again, and stream_close answers 0. Bytes still
// in the buffer reach the system only at a later flush, so a full disk may show only at
// stream_close: callers that must not report a half-written file as done check stream_close.
//
// The text-line layer:
// - a written line holds at most STREAM_LINE_MAX characters before its line end, which is CR LF;
// - long texts are laid out over lines of at most STREAM_WRAP_WIDTH characters; with continuation
//   marks, a line cut inside a text line ends in "\\" (two backslashes) and a line end inside the
//   text is written as "\" (one backslash), so no written line passes 242 characters;
// - binary data goes out as lines of STREAM_HEX_DIGITS lower-case hexadecimal digits, every line
//   but the last ending in "\";
// - texts are ANSI (CP1252) in memory; with the OEM flag they are written and read in CP850.
//
// End of the stream: stream_eof becomes 1 once a read has met the end of the file (or, in a text
// stream, the byte 26); like the C library's end-of-file state, it is not yet set right after the
// last line was read, so the next read answers 0 and sets it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/base/file.h"
#include "platform/types.h"

inline constexpr int STREAM_LINE_MAX = 252;    // characters of a written line before CR LF
inline constexpr int STREAM_WRAP_WIDTH = 240;  // characters of text per wrapped line
inline constexpr int STREAM_HEX_DIGITS = 240;  // digits per hexadecimal line (120 bytes)
inline constexpr int STREAM_READ_MAX = 1024;   // largest buffer stream_read_line fills
inline constexpr char STREAM_EOF_CHAR = 26;    // end-of-file mark of text files

struct Stream;

// ---- Opening, closing, positions ----

// A new stream on the file (modes of file.h); the name buffer is rewritten to the full path. Null
// on any failure (an unknown mode gives null without a message).
Stream* stream_open(HWND owner, char* name, int mode);
// stream_open for a file from outside that is read as a whole (a model, an import): a name that
// stands for anything but a regular file (a named pipe, a device such as /dev/zero) is refused like
// a directory, with the box 22151, looked at before the open, which could wait for a pipe's writer.
// A name that does not exist is left to the open, which reports it.
Stream* stream_open_regular(HWND owner, char* name, int mode);
// A new stream that replaces the file's content like FM_CREATE (FM_BINARY may be given), but
// writes over the bytes of an existing regular file and cuts it where the writes ended when the
// stream is closed: a file written again at about the same size then gives back and takes no
// blocks, where emptying it would make the file system free them and, on ext4, write the new
// bytes out at the close. The stream writes only. Null on any failure, as stream_open.
Stream* stream_open_replace(HWND owner, char* name, int binary);
// Flushes and closes the stream and frees it. 1 when everything written reached the system; 0 when
// a write or the final flush failed (the box 22155 shown when the final flush or the close itself
// failed; an earlier failure was shown by its write).
// Null: 1.
int stream_close(Stream* stream);
// The current position; 0 for null.
std::int64_t stream_tell(Stream* stream);
// Moves to the offset from the start (pending writes are flushed first; the end-of-file state is
// cleared). 1 on success.
int stream_seek(Stream* stream, std::int64_t offset);
// Stores the current position in the program-wide mark slot (one for all streams) and answers it.
std::int64_t stream_mark(Stream* stream);
// Moves to the position in the mark slot. 1 on success.
int stream_return_to_mark(Stream* stream);
// 1 once a read met the end of the stream (see above); 1 for null.
int stream_eof(Stream* stream);
// 1 once a read or a write of the stream failed.
int stream_error(Stream* stream);

// ---- Writing ----

// Writes the text (null: "") cut to STREAM_LINE_MAX characters, converted to OEM in a copy when
// asked, followed by CR LF when asked. 1 on success; 0 on failure (see above) and for a null
// stream.
int stream_write_line(const char* text, Stream* stream, bool to_oem, bool add_eol);
// The same for a text of known length (holding no zero), written whole, not cut.
int stream_write_text(const char* text, std::size_t length, Stream* stream, bool to_oem, bool add_eol);
// Lays the text out over lines (see above). Trailing CR, LF and "\" are removed from the text in
// place first; a null or then empty text writes one empty line. Characters go to the current line;
// LF is skipped; CR ends the line, written with "\" when continuation is on. When the line holds
// STREAM_WRAP_WIDTH characters and another comes, the line is cut before its last break character
// (space, tab , ; . ! ? :) that is not its first character, which starts the next line with what
// follows it, or else after its STREAM_WRAP_WIDTH characters; with continuation the cut line ends
// in "\\". The last line gets no mark. 1 when every line was written.
int stream_write_wrapped(char* text, Stream* stream, bool to_oem, bool continuation);
// stream_write_wrapped of the locked global text (unlocked afterwards); a null handle writes one
// empty line; 0 when the handle cannot be locked.
int stream_write_wrapped_gtext(HGLOBAL text, Stream* stream, bool to_oem, bool continuation);
// Writes the bytes exactly as given, any number of them (no cut, no conversion, no line end). 1 on
// success (also for length 0); 0 on failure (see above) and for a null stream or data.
int stream_write_bytes(Stream* stream, const void* data, std::size_t length);
// stream_write_line of a one-character text.
int stream_write_char(char c, Stream* stream, bool to_oem, bool add_eol);
// Writes the value as "%ld" (no OEM conversion), with CR LF when asked.
int stream_write_long(LONG value, Stream* stream, bool add_eol);
// Writes the single byte 26 with no line end.
int stream_write_eof(Stream* stream);
// Writes the bytes as lower-case hexadecimal digits. With continuation: lines of
// STREAM_HEX_DIGITS digits, each but the one holding the last byte ending in "\", every line
// ending in CR LF. Without: one unbroken run with no line end. 1 when written (also when there is
// nothing to write: a null stream, null data or length 0); 0 on a failure, at which it stops (one
// box for the call).
int stream_write_hex(Stream* stream, const void* data, DWORD length, bool continuation);

// ---- Reading ----

// Reads one line, or its first maximum - 1 characters (the rest comes back from the next call as a
// line of its own); the maximum is capped at STREAM_READ_MAX. Trailing characters 1 to 32 (CR, LF,
// blanks and other control characters) are removed, and the line is converted from OEM when asked.
// The buffer always receives a terminated text (empty for nothing). The length of the line; 0 for
// an empty line, at the end of the stream, on a read failure, for a null stream or buffer or a
// maximum below 1.
int stream_read_line(Stream* stream, char* buffer, int maximum, bool from_oem);
// stream_read_line for files of one value per line: a longer line is cut, its rest passed over up
// to and including its line end, so that the next call reads the next line and no later value
// moves.
int stream_read_line_cut(Stream* stream, char* buffer, int maximum, bool from_oem);
// Joins continued text lines (each read whole, however long): a line ending in "\\" continues directly on the
// next one, a line ending in "\" stands for CR LF, the first line without a mark ends the text. A
// movable global block holding the text (caller frees it); null when the first line read is empty,
// when the text joined is empty, or when the block cannot be had.
HGLOBAL stream_read_continued(Stream* stream, bool from_oem);
// All remaining lines (each as stream_read_line gives it with a maximum of 256, except that the rest
// of a longer line comes as lines of its own, 255 characters each) joined by CR LF,
// empty lines kept; a last line end of the file adds no empty line. A locked global text (the caller
// unlocks and frees it); null when the stream is already at its end or the block cannot be had.
char* stream_read_rest(Stream* stream, bool from_oem);
// Decodes one run of hexadecimal lines (each read whole, no OEM conversion): lines ending in "\"
// continue the run, the first line without it ends it. A new global block with the bytes; null when
// no byte was decoded or the block cannot be had.
HGLOBAL stream_read_hex(Stream* stream);
