// The one writer of a generator's output file: lines are assembled in the writer's own buffer and
// handed to the stream in large blocks, converted from ANSI (CP1252) to OEM (CP850) on the way
// when the file is an OEM file; the first failed write is the last one.
//
// A line is made of pieces. A piece begins at begin() and is closed by end(at), which applies the
// line rule of the system's text files: a piece keeps at most STREAM_LINE_MAX characters, and a
// piece that took a model text (text()) also ends at its first zero byte and has its CR and LF
// made blanks, so that no text can end a line early and forge the next one. Bytes put with lit(),
// number() or reserve(), and a model field put with field() (its CR and LF made blanks as it is
// copied), stand as they are until end() looks at them; a writer that never calls end() writes
// its bytes whole, as a file whose lines are not cut needs.
//
// eol() ends the line with CR LF, lines() takes lines that end in their own, and either hands a
// full block to the stream. After a failed write nothing more is written, so that a full disk
// shows its box once (the stream shows it) and ok() stays false; a caller that writes to the same
// stream itself flushes first, so that the bytes keep their order, and flushes before the stream
// is closed.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "framework/base/bytes.h"
#include "framework/base/stream.h"

namespace gen {

// A buffer that a writer made for short jobs (one statement, one record) borrows and gives back,
// so that its room is kept from one job to the next.
struct OutputRoom {
    std::unique_ptr<char[]> data;
    std::size_t capacity = 0;
};

class OutputWriter {
public:
    explicit OutputWriter(Stream* stream, bool to_oem = false) : stream_(stream), oem_(to_oem) {}
    OutputWriter(Stream* stream, bool to_oem, OutputRoom& room)
        : stream_(stream), oem_(to_oem), data_(std::move(room.data)), capacity_(std::exchange(room.capacity, 0)),
          lent_(&room) {}
    ~OutputWriter();
    OutputWriter(const OutputWriter&) = delete;
    OutputWriter& operator=(const OutputWriter&) = delete;

    // ---- Pieces of a line ----

    // A model text as one piece, with the line rule applied.
    OutputWriter& operator<<(std::string_view piece) {
        const std::size_t at = begin();
        return text(piece).end(at);
    }
    // Where the next piece begins: the mark that end() and drop_from() take.
    std::size_t begin() const { return size_; }
    // A model text: end() cuts it at its zero and blanks its CR and LF.
    OutputWriter& text(std::string_view part) {
        unchecked_ = true;
        return lit(part);
    }
    OutputWriter& text(const char* part) { return text(std::string_view(part)); }
    // A text of the writer's own, holding no zero byte, CR or LF (a literal's length is known to
    // the compiler).
    [[gnu::always_inline]] OutputWriter& lit(std::string_view part) {
        if (part.empty()) return *this;  // an empty view may hold no address at all
        room(part.size());
        std::memcpy(data_.get() + size_, part.data(), part.size());
        size_ += part.size();
        return *this;
    }
    // A text field of the model, up to its end within the field, its CR and LF made blanks.
    template <std::size_t N>
    OutputWriter& field(const char (&part)[N]) {
        return field(part, N - 1);
    }
    // The field holds max + 1 bytes.
    OutputWriter& field(const char* part, std::size_t max) {
        room(max + 1);
        size_ += bytes::copy_line_text(data_.get() + size_, part, max);
        return *this;
    }
    // The number in decimal digits.
    OutputWriter& number(long value);
    // Room for `more` bytes at the end: where they go. advance() then counts those written.
    char* reserve(std::size_t more) {
        room(more);
        return data_.get() + size_;
    }
    void advance(std::size_t written) { size_ += written; }
    // The bytes put since the mark, to be looked at or changed in place.
    char* at(std::size_t mark) { return data_.get() + mark; }
    // Closes the piece begun at `at` by the line rule (see above).
    OutputWriter& end(std::size_t at) {
        if (unchecked_) return clean(at);
        if (size_ - at > kPieceMax) size_ = at + kPieceMax;
        return *this;
    }
    // Ends the line with CR LF.
    OutputWriter& eol() {
        lit("\r\n");
        if (size_ >= kBlock) flush();
        return *this;
    }
    // The bytes as one line, whole: not cut, not cleaned.
    OutputWriter& line(std::string_view bytes) { return lit(bytes).eol(); }
    // Whole lines made elsewhere, each ending in its own CR LF: a full block goes to the stream as
    // at eol().
    OutputWriter& lines(std::string_view bytes) {
        lit(bytes);
        if (size_ >= kBlock) flush();
        return *this;
    }
    // Drops what was put after `at` (a line begun that turned out empty).
    void drop_from(std::size_t at) {
        size_ = at;
        unchecked_ = false;
    }

    // ---- Outcome ----

    // Hands what is gathered to the stream: ok().
    bool flush();
    bool ok() const { return ok_; }
    // Takes the outcome of another write to the same stream.
    OutputWriter& also(int result) {
        if (ok_) ok_ = result != 0;
        return *this;
    }
    Stream* stream() const { return stream_; }
    // Writes to another stream from now on, with a new outcome; what was gathered and not flushed
    // is dropped (flush before the old stream is closed).
    void restart(Stream* stream) {
        stream_ = stream;
        size_ = 0;
        unchecked_ = false;
        ok_ = true;
    }

private:
    // A block the stream writes to the file at once, passing its own buffer by.
    static constexpr std::size_t kBlock = 64 * 1024;
    static constexpr std::size_t kPieceMax = STREAM_LINE_MAX;
    void room(std::size_t more) {
        if (capacity_ - size_ < more) [[unlikely]] grow(more);
    }
    void grow(std::size_t more);
    OutputWriter& clean(std::size_t at);

    Stream* stream_;
    bool oem_;
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    OutputRoom* lent_ = nullptr;  // the room borrowed, given back at the end
    bool unchecked_ = false;      // a part of the current piece came through text()
    bool ok_ = true;
};

}  // namespace gen
