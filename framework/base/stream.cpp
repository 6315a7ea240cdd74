// Buffered streams (see stream.h): opening, closing, positions and the byte level.
//
// The record is in stream_io.h. Switching from writing to reading flushes; switching from reading
// to writing moves the descriptor back to the logical position. In read mode rstop marks the first
// byte 26 of the buffer in a text stream (found once per fill), so that a line needs only one
// search, for its LF.
#include "framework/base/stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "framework/base/file.h"
#include "framework/base/mem.h"
#include "framework/base/msgbox.h"
#include "framework/base/path.h"
#include "framework/base/stream_io.h"
#include "framework/base/tmpl.h"
#include "platform/kernel/kernel.h"

namespace {

// A read fills at most kReadSize bytes of the buffer, and every stream starts with that much. A
// stream whose writes fill it gets the larger write buffer once: an output of tens of megabytes then
// goes to the system in a quarter of the write calls, and the kernel's work per call (page cache
// lookups, the file's size and times) a quarter as often, while the many small files some
// generators write (one per table) cost no large block each.
constexpr std::size_t kReadSize = 64 * 1024;
constexpr std::size_t kWriteBufferSize = 256 * 1024;
// A piece at least this large that finds nothing waiting goes to the file directly: copying it
// into the buffer would only move it once more (writers that gather their own output hand it
// over in such pieces).
constexpr std::size_t kDirectWriteMin = 32 * 1024;

std::int64_t g_mark = 0;

// Writes the waiting bytes. False (and the stream marked failed) when they could not be written.
bool flush_writes(Stream* s) {
    if (s->wlen == 0) return !s->write_failed;
    const bool ok = file_write_descriptor(s->fd, s->buf.get(), s->wlen);
    s->base += static_cast<off_t>(s->wlen);
    if (ok) s->written_end = std::max(s->written_end, s->base);
    s->wlen = 0;
    if (!ok) s->write_failed = true;
    return ok && !s->write_failed;
}

// Gives a stream whose writes filled its first buffer the larger write buffer, the waiting bytes
// kept. False when it has it already or there is no memory for it (the stream goes on with the
// buffer it has).
[[gnu::noinline]] bool grow_write_buffer(Stream* s) {
    if (s->capacity >= kWriteBufferSize) return false;
    char* larger = new (std::nothrow) char[kWriteBufferSize];
    if (larger == nullptr) return false;
    std::memcpy(larger, s->buf.get(), s->wlen);
    s->buf.reset(larger);
    s->capacity = kWriteBufferSize;
    return true;
}

// Drops the bytes read ahead: the descriptor goes back to the logical position.
[[gnu::noinline]] void drop_read_ahead(Stream* s) {
    s->base += static_cast<off_t>(s->rpos);
    s->rpos = s->rlen = s->rstop = 0;
    ::lseek(s->fd, s->base, SEEK_SET);
}

// Leaves read mode; a stream that only writes has nothing to do here, at every line.
void leave_read_mode(Stream* s) {
    if (s->rlen != 0 || s->rpos != 0) drop_read_ahead(s);
}

// Reads the next piece of the file into the buffer; false at the end or on an error.
bool refill(Stream* s) {
    s->base += static_cast<off_t>(s->rlen);
    s->rpos = s->rlen = s->rstop = 0;
    for (;;) {
        ssize_t n = ::read(s->fd, s->buf.get(), kReadSize);
        if (n < 0) {
            if (errno == EINTR) continue;
            s->read_error = true;
            return false;
        }
        s->rlen = s->rstop = static_cast<std::size_t>(n);
        if (!s->binary && n > 0) {
            const void* z = std::memchr(s->buf.get(), STREAM_EOF_CHAR, s->rlen);
            if (z != nullptr) s->rstop = static_cast<std::size_t>(static_cast<const char*>(z) - s->buf.get());
        }
        return n > 0;
    }
}

// The line's bytes up to rstop are taken; at rstop a text stream has met its byte 26 (which stays
// where it is: the stream ends there).
bool at_eof_mark(const Stream* s) { return !s->binary && s->rstop < s->rlen && s->rpos == s->rstop; }

// Makes bytes to deliver ready at rpos, reading the next piece when the buffer is used up. False,
// with the end-of-file state set, at the end of the file or at the byte 26 of a text stream.
bool bytes_ready(Stream* s) {
    if ((s->rpos == s->rlen && !refill(s)) || at_eof_mark(s)) {
        s->eof = true;
        return false;
    }
    return true;
}

}  // namespace

void stream_report_write_failure() { msg_error(0, IDS_CANT_WRITE_FILE); }

bool stream_put(Stream* s, const char* data, std::size_t bytes) {
    if (s == nullptr || s->write_failed) return false;
    leave_read_mode(s);
    if (bytes == 0) return true;
    const bool direct = s->wlen == 0 && bytes >= kDirectWriteMin;
    if (direct || (s->wlen + bytes > s->capacity && !(grow_write_buffer(s) && s->wlen + bytes <= s->capacity))) {
        if (!flush_writes(s)) return false;
        if (direct || bytes >= s->capacity) {
            const bool ok = file_write_descriptor(s->fd, data, bytes);
            s->base += static_cast<off_t>(bytes);
            if (ok) s->written_end = std::max(s->written_end, s->base);
            if (!ok) s->write_failed = true;
            return ok;
        }
    }
    std::memcpy(s->buf.get() + s->wlen, data, bytes);
    s->wlen += bytes;
    return true;
}

namespace {

// stream_put_text of bytes that do not fit in the buffer's room: they go in piece by piece, the
// buffer flushed whenever it is full. Kept out of the common path, which then needs few registers.
[[gnu::noinline]] bool put_text_in_pieces(Stream* s, const char* data, std::size_t bytes, bool to_oem, bool add_eol) {
    if (grow_write_buffer(s) && s->wlen + bytes + (add_eol ? 2 : 0) <= s->capacity)
        return stream_put_text(s, data, bytes, to_oem, add_eol);
    if (!to_oem) {
        if (!stream_put(s, data, bytes)) return false;
    } else {
        while (bytes > 0) {
            if (s->wlen == s->capacity && !flush_writes(s)) return false;
            const std::size_t take = std::min(bytes, s->capacity - s->wlen);
            codepage_convert(platform_ansi_to_oem_table(), data, s->buf.get() + s->wlen, take);
            s->wlen += take;
            data += take;
            bytes -= take;
        }
    }
    return !add_eol || stream_put(s, "\r\n", 2);
}

}  // namespace

bool stream_put_text(Stream* s, const char* data, std::size_t bytes, bool to_oem, bool add_eol) {
    if (s == nullptr || s->write_failed) return false;
    leave_read_mode(s);
    // Most lines fit in the buffer whole, their line end included: converted or copied straight in.
    const std::size_t eol_bytes = add_eol ? 2 : 0;
    if (s->wlen + bytes + eol_bytes > s->capacity) return put_text_in_pieces(s, data, bytes, to_oem, add_eol);
    char* at = s->buf.get() + s->wlen;
    if (to_oem) codepage_convert(platform_ansi_to_oem_table(), data, at, bytes);
    else if (bytes > 0) std::memcpy(at, data, bytes);
    if (add_eol) {
        at[bytes] = '\r';
        at[bytes + 1] = '\n';
    }
    s->wlen += bytes + eol_bytes;
    return true;
}

int stream_get_line(Stream* s, char* out, int room, bool& consumed) {
    consumed = false;
    if (s == nullptr || room <= 0 || s->eof) return 0;
    if (s->wlen > 0 && !flush_writes(s)) {
        // The bytes written before this read did not reach the file.
        stream_report_write_failure();
        s->read_error = true;
        return 0;
    }
    int n = 0;
    while (n < room) {
        if (!bytes_ready(s)) break;
        const char* p = s->buf.get() + s->rpos;
        std::size_t take = s->rstop - s->rpos;
        if (take > static_cast<std::size_t>(room - n)) take = static_cast<std::size_t>(room - n);
        consumed = true;
        const void* nl = std::memchr(p, '\n', take);
        if (nl != nullptr) {
            // The line end. CR LF is stored as one LF; the CR is looked for in the buffer, not in
            // the bytes just copied out.
            const auto before = static_cast<std::size_t>(static_cast<const char*>(nl) - p);
            s->rpos += before + 1;
            if (!s->binary && before > 0 && p[before - 1] == '\r') {
                std::memcpy(out + n, p, before - 1);
                n += static_cast<int>(before);
                out[n - 1] = '\n';
            } else if (!s->binary && before == 0 && n > 0 && out[n - 1] == '\r') {
                out[n - 1] = '\n';  // the CR came at the end of the previous piece
            } else {
                std::memcpy(out + n, p, before + 1);
                n += static_cast<int>(before + 1);
            }
            return n;
        }
        std::memcpy(out + n, p, take);
        n += static_cast<int>(take);
        s->rpos += take;
        if (at_eof_mark(s)) {
            s->eof = true;
            break;
        }
    }
    if (!s->binary && n > 0) {
        if (n == room && out[n - 1] == '\r' && !s->eof) {
            // The CR took the last place; a LF right after it belongs to the same line end.
            if (s->rpos == s->rlen) refill(s);
            if (s->rpos < s->rlen && s->buf[s->rpos] == '\n') {
                ++s->rpos;
                out[n - 1] = '\n';
            }
        }
    }
    return n;
}

void stream_skip_line_rest(Stream* s) {
    if (s == nullptr || s->eof || s->wlen > 0) return;
    while (bytes_ready(s)) {
        const char* p = s->buf.get() + s->rpos;
        const std::size_t take = s->rstop - s->rpos;
        if (const void* nl = std::memchr(p, '\n', take); nl != nullptr) {
            s->rpos += static_cast<std::size_t>(static_cast<const char*>(nl) - p) + 1;
            return;
        }
        s->rpos += take;
    }
}

int stream_get_trimmed_line(Stream* s, char* out, int room, bool& consumed, bool cut_rest) {
    std::string_view view;
    if (stream_peek_trimmed_line(s, room, view)) {
        consumed = true;
        std::memcpy(out, view.data(), view.size());
        out[view.size()] = '\0';
        return static_cast<int>(view.size());
    }
    int n = stream_get_line(s, out, room, consumed);
    // A line longer than the room ends here: the rest of it is passed over, so that it does not
    // come back as a line of its own (a value of a table would move every later value).
    if (cut_rest && n == room && out[n - 1] != '\n') stream_skip_line_rest(s);
    while (n > 0 && stream_is_trailing_control(out[n - 1])) --n;
    if (room >= 0) out[n] = '\0';
    return n;
}

namespace {

// The stream of an open descriptor; null (the descriptor closed) when there is no memory.
Stream* stream_of(int fd, int mode) {
    Stream* s = new (std::nothrow) Stream;
    char* buffer = s != nullptr ? new (std::nothrow) char[kReadSize] : nullptr;
    if (buffer == nullptr) {
        delete s;
        ::close(fd);
        msg_out_of_memory();
        return nullptr;
    }
    s->fd = fd;
    s->binary = (mode & FM_BINARY) != 0;
    s->buf.reset(buffer);
    s->capacity = kReadSize;
    return s;
}

}  // namespace

Stream* stream_open(HWND owner, char* name, int mode) {
    const int fd = file_open_checked(owner, name, mode);
    return fd < 0 ? nullptr : stream_of(fd, mode);
}

Stream* stream_open_regular(HWND owner, char* name, int mode) {
    if (!path_check_file_name(owner, name, nullptr)) return nullptr;
    struct stat st;
    if (::stat(name, &st) == 0 && !S_ISREG(st.st_mode)) {
        tmpl_set_var("@FILENAME", TV_TEXT, name);
        msg_error(owner, IDS_CANT_OPEN_FILE);
        return nullptr;
    }
    return stream_open(owner, name, mode);
}

Stream* stream_open_replace(HWND owner, char* name, int binary) {
    const int flag = binary ? FM_BINARY : 0;
    struct stat st;
    if (name == nullptr || platform_file_stat(name, &st) != 0 || !S_ISREG(st.st_mode))
        return stream_open(owner, name, FM_CREATE | flag);
    const int fd = file_open_checked(owner, name, FM_WRITE | flag);
    Stream* s = fd < 0 ? nullptr : stream_of(fd, FM_WRITE | flag);
    if (s != nullptr) {
        s->cut_at_end = true;
        s->replaced_size = st.st_size;
    }
    return s;
}

int stream_close(Stream* s) {
    if (s == nullptr) return 1;
    // A failure that an earlier write met was shown by that write; only a failure of this final
    // flush (or of the close itself) is new.
    const bool failed_before = s->write_failed;
    bool ok = flush_writes(s);
    // Also after a failed write: the file ends with the last bytes written whole. A file that was
    // no longer than what was written ends there already (writing it again at the same size, as a
    // generator does run after run, then costs the system no truncation).
    if (s->cut_at_end && s->replaced_size > s->written_end && ::ftruncate(s->fd, s->written_end) != 0)
        ok = false;
    if (::close(s->fd) != 0 && errno != EINTR) ok = false;
    if (!ok && !failed_before) stream_report_write_failure();
    delete s;
    return ok ? 1 : 0;
}

std::int64_t stream_tell(Stream* s) {
    if (s == nullptr) return 0;
    return static_cast<std::int64_t>(s->base) +
           static_cast<std::int64_t>(s->wlen > 0 ? s->wlen : s->rpos);
}

int stream_seek(Stream* s, std::int64_t offset) {
    if (s == nullptr || offset < 0) return 0;
    // The bytes written before the move did not reach the file: that write failed here.
    if (s->wlen > 0 && !flush_writes(s)) stream_report_write_failure();
    s->rpos = s->rlen = s->rstop = 0;
    s->eof = false;
    if (::lseek(s->fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
        s->base = ::lseek(s->fd, 0, SEEK_CUR);
        return 0;
    }
    s->base = static_cast<off_t>(offset);
    return 1;
}

std::int64_t stream_mark(Stream* s) {
    g_mark = stream_tell(s);
    return g_mark;
}

int stream_return_to_mark(Stream* s) { return stream_seek(s, g_mark); }

int stream_eof(Stream* s) { return s == nullptr || s->eof ? 1 : 0; }

int stream_error(Stream* s) { return s != nullptr && (s->read_error || s->write_failed) ? 1 : 0; }
