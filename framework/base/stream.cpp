// Buffered streams (see stream.h): opening, closing, positions and the byte level.
//
// A stream keeps one buffer that holds either bytes read ahead (read mode) or bytes waiting to be
// written (write mode); base is the file offset of the buffer's first byte. Switching from writing
// to reading flushes; switching from reading to writing moves the descriptor back to the logical
// position.
#include "framework/base/stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "framework/base/mem.h"
#include "framework/base/msgbox.h"
#include "framework/base/path.h"
#include "framework/base/stream_io.h"
#include "framework/base/tmpl.h"

struct Stream {
    int fd = -1;
    bool binary = false;
    bool eof = false;           // a read met the end (or the byte 26 of a text stream)
    bool read_error = false;
    bool write_failed = false;  // sticky: the file is incomplete
    std::unique_ptr<char[]> buf;
    std::size_t rpos = 0;  // read mode: next byte to deliver
    std::size_t rlen = 0;  // read mode: bytes in the buffer
    std::size_t wlen = 0;  // write mode: bytes waiting
    off_t base = 0;        // file offset of buf[0]
};

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

std::int64_t g_mark = 0;

bool write_all(int fd, const char* p, std::size_t bytes) {
    while (bytes > 0) {
        ssize_t n = ::write(fd, p, bytes);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        p += n;
        bytes -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the waiting bytes. False (and the stream marked failed) when they could not be written.
bool flush_writes(Stream* s) {
    if (s->wlen == 0) return !s->write_failed;
    const bool ok = write_all(s->fd, s->buf.get(), s->wlen);
    s->base += static_cast<off_t>(s->wlen);
    s->wlen = 0;
    if (!ok) s->write_failed = true;
    return ok && !s->write_failed;
}

// Leaves read mode: the descriptor goes back to the logical position.
void leave_read_mode(Stream* s) {
    if (s->rlen == 0 && s->rpos == 0) return;
    s->base += static_cast<off_t>(s->rpos);
    s->rpos = s->rlen = 0;
    ::lseek(s->fd, s->base, SEEK_SET);
}

// Reads the next piece of the file into the buffer; false at the end or on an error.
bool refill(Stream* s) {
    s->base += static_cast<off_t>(s->rlen);
    s->rpos = s->rlen = 0;
    for (;;) {
        ssize_t n = ::read(s->fd, s->buf.get(), kBufferSize);
        if (n < 0) {
            if (errno == EINTR) continue;
            s->read_error = true;
            return false;
        }
        s->rlen = static_cast<std::size_t>(n);
        return n > 0;
    }
}

}  // namespace

void stream_report_write_failure() { msg_error(0, IDS_CANT_WRITE_FILE); }

bool stream_put(Stream* s, const char* data, std::size_t bytes) {
    if (s == nullptr || s->write_failed) return false;
    leave_read_mode(s);
    if (bytes == 0) return true;
    if (s->wlen + bytes > kBufferSize) {
        if (!flush_writes(s)) return false;
        if (bytes >= kBufferSize) {
            const bool ok = write_all(s->fd, data, bytes);
            s->base += static_cast<off_t>(bytes);
            if (!ok) s->write_failed = true;
            return ok;
        }
    }
    std::memcpy(s->buf.get() + s->wlen, data, bytes);
    s->wlen += bytes;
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
        if (s->rpos == s->rlen && !refill(s)) {
            s->eof = true;
            break;
        }
        const char* p = s->buf.get() + s->rpos;
        std::size_t take = s->rlen - s->rpos;
        if (take > static_cast<std::size_t>(room - n)) take = static_cast<std::size_t>(room - n);
        const void* nl = std::memchr(p, '\n', take);
        std::size_t seg = nl != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nl) - p) + 1 : take;
        bool stop = nl != nullptr;
        if (!s->binary) {
            const void* z = std::memchr(p, STREAM_EOF_CHAR, seg);
            if (z != nullptr) {
                seg = static_cast<std::size_t>(static_cast<const char*>(z) - p);
                s->eof = true;  // the byte 26 stays where it is: the stream ends there
                stop = true;
            }
        }
        std::memcpy(out + n, p, seg);
        n += static_cast<int>(seg);
        s->rpos += seg;
        if (seg > 0) consumed = true;
        if (stop) break;
    }
    if (!s->binary && n > 0) {
        if (n >= 2 && out[n - 2] == '\r' && out[n - 1] == '\n') {
            out[n - 2] = '\n';  // CR LF is one line end
            --n;
        } else if (n == room && out[n - 1] == '\r' && !s->eof) {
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

Stream* stream_open(HWND owner, char* name, int mode) {
    if (!path_check_file_name(owner, name, nullptr)) return nullptr;
    const int base = mode & ~FM_BINARY;
    if (base != FM_CREATE && base != FM_READ && base != FM_READWRITE && base != FM_WRITE) return nullptr;
    const int fd = file_open_descriptor(name, mode);
    if (fd < 0) {
        tmpl_set_var("@FILENAME", TV_TEXT, name);
        msg_error(owner, IDS_CANT_OPEN_FILE);
        return nullptr;
    }
    Stream* s = new (std::nothrow) Stream;
    char* buffer = s != nullptr ? new (std::nothrow) char[kBufferSize] : nullptr;
    if (buffer == nullptr) {
        delete s;
        ::close(fd);
        msg_out_of_memory();
        return nullptr;
    }
    s->fd = fd;
    s->binary = (mode & FM_BINARY) != 0;
    s->buf.reset(buffer);
    return s;
}

int stream_close(Stream* s) {
    if (s == nullptr) return 1;
    // A failure that an earlier write met was shown by that write; only a failure of this final
    // flush (or of the close itself) is new.
    const bool failed_before = s->write_failed;
    bool ok = flush_writes(s);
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
    s->rpos = s->rlen = 0;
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
