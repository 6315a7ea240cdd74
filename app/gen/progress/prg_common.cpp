// Helpers of the Progress generator's writers: lines, statements and .df strings.
#include "app/gen/progress/prg_common.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/base/mem.h"
#include "framework/base/str.h"
#include "framework/base/stream.h"
#include "framework/base/tmpl.h"
#include "model/xattr.h"
#include "platform/kernel/memory.h"

namespace prg {

int write_line(Stream* stream, std::string_view text, bool eol) {
    // Written whole: stream_write_line would cut it, and a cut would leave a quoted string open.
    return stream_write_text(text.data(), text.size(), stream, true, eol);
}

namespace {

// Where a text line may be cut: before a blank or tab outside a quoted string, at or before the
// wrap width when there is one, else at the first one after it; npos when there is none.
std::size_t wrap_point(const std::string& line) {
    char quote = 0;
    std::size_t best = std::string::npos;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if ((c == ' ' || c == '\t') && i > 0) {
            if (i > static_cast<std::size_t>(STREAM_WRAP_WIDTH)) return best != std::string::npos ? best : i;
            best = i;
        }
    }
    return best;
}

}  // namespace

int write_wrapped(Stream* stream, std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == '\\')) text.pop_back();
    LineWriter out(stream);
    std::size_t start = 0;
    do {
        const std::size_t end = std::min(text.find('\r', start), text.size());
        std::string line;
        for (std::size_t i = start; i < end; ++i)
            if (text[i] != '\n') line += text[i];
        while (line.size() > static_cast<std::size_t>(STREAM_WRAP_WIDTH)) {
            const std::size_t cut = wrap_point(line);
            if (cut == std::string::npos) break;
            out(line.substr(0, cut));
            line.erase(0, cut);
        }
        out(line);
        start = end + 1;
    } while (start < text.size());
    return out.ok() ? 1 : 0;
}

int write_resource(Stream* stream, UINT id, bool eol) { return write_line(stream, res_expanded(id), eol); }

namespace {

void append_df_escaped(std::string& out, std::string_view text) {
    for (std::size_t quote; (quote = text.find('"')) != std::string_view::npos; text.remove_prefix(quote + 1)) {
        out.append(text.data(), quote + 1);
        out += '"';
    }
    out += text;
}

}  // namespace

std::string df_escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    append_df_escaped(out, text);
    return out;
}

void append_df_string(std::string& line, std::string_view text) {
    if (text.find('"') == std::string_view::npos) {  // most texts: put in place at once
        const std::size_t at = line.size();
        line.resize(at + text.size() + 2);
        char* p = line.data() + at;
        *p++ = '"';
        std::memcpy(p, text.data(), text.size());
        p[text.size()] = '"';
        return;
    }
    line += '"';
    append_df_escaped(line, text);
    line += '"';
}

Statement& Statement::quoted(std::string_view keyword, std::string_view text) {
    if (text.find('"') != std::string_view::npos) {
        text_ += keyword;
        append_df_string(text_, text);
        end_line();
        return *this;
    }
    // Most texts hold no quote: the line is put in place at once.
    const std::size_t at = text_.size();
    text_.resize(at + keyword.size() + text.size() + 4);
    char* p = text_.data() + at;
    std::memcpy(p, keyword.data(), keyword.size());
    p += keyword.size();
    *p++ = '"';
    std::memcpy(p, text.data(), text.size());
    p += text.size();
    std::memcpy(p, "\"\r\n", 3);
    return *this;
}

bool Statement::flush() {
    if (ok_ && !text_.empty()) ok_ = stream_write_text(text_.data(), text_.size(), stream_, true, false) != 0;
    text_.clear();
    return ok_;
}

std::string df_string(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    append_df_string(out, text);
    return out;
}

}  // namespace prg
