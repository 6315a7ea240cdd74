// Helpers of the Progress generator's writers: its lines and .df strings.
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

LineWriter& LineWriter::wrapped(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == '\\')) text.pop_back();
    std::size_t start = 0;
    do {
        const std::size_t end = std::min(text.find('\r', start), text.size());
        std::string line;
        for (std::size_t i = start; i < end; ++i)
            if (text[i] != '\n') line += text[i];
        while (line.size() > static_cast<std::size_t>(STREAM_WRAP_WIDTH)) {
            const std::size_t cut = wrap_point(line);
            if (cut == std::string::npos) break;
            (*this)(std::string_view(line).substr(0, cut));
            line.erase(0, cut);
        }
        (*this)(line);
        start = end + 1;
    } while (start < text.size());
    return *this;
}

namespace {

// The room of the lines written at once: one write at a time, kept for the next.
gen::OutputRoom g_line_room;

}  // namespace

int write_line(Stream* stream, std::string_view text, bool eol) {
    LineWriter out(stream, g_line_room);
    return out(text, eol).flush() ? 1 : 0;
}

int write_wrapped(Stream* stream, std::string text) {
    LineWriter out(stream, g_line_room);
    return out.wrapped(std::move(text)).flush() ? 1 : 0;
}

int write_resource(Stream* stream, UINT id, bool eol) { return write_line(stream, res_expanded(id), eol); }

namespace {

// The text with its quotes doubled at `to`, which has room for twice its characters; the end.
char* put_df_escaped(char* to, std::string_view text) {
    if (text.find('"') == std::string_view::npos) {  // most texts: copied at once
        if (!text.empty()) std::memcpy(to, text.data(), text.size());
        return to + text.size();
    }
    for (const char c : text) {
        *to++ = c;
        if (c == '"') *to++ = '"';
    }
    return to;
}

// The same between double quotes, at `to` with room for two characters more.
char* put_df_string(char* to, std::string_view text) {
    *to++ = '"';
    to = put_df_escaped(to, text);
    *to++ = '"';
    return to;
}

// A text made by put at most `most` characters long.
template <typename Put>
std::string made(std::size_t most, Put put) {
    std::string out(most, '\0');
    out.resize(static_cast<std::size_t>(put(out.data()) - out.data()));
    return out;
}

}  // namespace

std::string df_escaped(const std::string& text) {
    return made(2 * text.size(), [&](char* to) { return put_df_escaped(to, text); });
}

std::string df_string(const std::string& text) {
    return made(2 * text.size() + 2, [&](char* to) { return put_df_string(to, text); });
}

LineWriter& LineWriter::df_string(std::string_view text) {
    char* const to = reserve(2 * text.size() + 2);
    advance(static_cast<std::size_t>(put_df_string(to, text) - to));
    return *this;
}

}  // namespace prg
