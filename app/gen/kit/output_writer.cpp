// The one writer of a generator's output file (output_writer.h).
#include "app/gen/kit/output_writer.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace gen {

OutputWriter::~OutputWriter() {
    flush();
    if (lent_ != nullptr) {
        lent_->data = std::move(data_);
        lent_->capacity = capacity_;
    }
}

OutputWriter& OutputWriter::number(long value) {
    room(24);
    const auto made = std::to_chars(data_.get() + size_, data_.get() + capacity_, value);
    size_ = static_cast<std::size_t>(made.ptr - data_.get());
    return *this;
}

OutputWriter& OutputWriter::clean(std::size_t at) {
    unchecked_ = false;
    char* piece = data_.get() + at;
    // Up to its end, at most a line's characters. One pass finds the end and blanks CR and LF,
    // going from one byte below 14 (zero, CR and LF among them) to the next: such bytes are rare
    // in model texts.
    std::size_t length = std::min(size_ - at, kPieceMax);
    for (std::size_t i = 0; (i += bytes::find_below(piece + i, length - i, 14)) < length; ++i) {
        if (piece[i] == '\0') {
            length = i;
            break;
        }
        if (piece[i] == '\r' || piece[i] == '\n') piece[i] = ' ';
    }
    size_ = at + length;
    return *this;
}

void OutputWriter::grow(std::size_t more) {
    // A block and the longest lines beyond it, so that eol() flushes before the buffer must grow.
    const std::size_t capacity = std::max({capacity_ * 2, size_ + more, kBlock + 4096});
    std::unique_ptr<char[]> data(new char[capacity]);
    if (size_ != 0) std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
}

bool OutputWriter::flush() {
    if (ok_ && size_ != 0) {
        // An OEM block is converted as the stream copies it into its own buffer; every code below
        // 0x80 stays as it is, so the line ends and separators are kept. Other blocks go to the
        // file directly when the stream has nothing waiting.
        ok_ = (oem_ ? stream_write_text(data_.get(), size_, stream_, true, false)
                    : stream_write_bytes(stream_, data_.get(), size_)) != 0;
    }
    size_ = 0;
    unchecked_ = false;
    return ok_;
}

}  // namespace gen
