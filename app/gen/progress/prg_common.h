// Helpers of the Progress generator's writers: its lines and statements, and its .df strings. The
// texts and template variables that every generator uses are the kit's (app/gen/kit/), called here
// by their plain names; the writers walk the model and read its attributes through the run's
// GenRunModel (app/gen/kit/run_model.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/gen/kit/run_model.h"
#include "app/gen/kit/template_text.h"
#include "app/gen/kit/value_list.h"
#include "app/pdmodel/pdmodel.h"
#include "platform/types.h"

class TemplateName;
struct ProgressOptions;
struct Stream;

namespace prg {

using namespace gen;

// ---- Output ----

// One line, converted to OEM, with CR LF unless eol is false; 1/0 as stream_write_line, but a
// line longer than stream_write_line takes is written whole, in pieces.
int write_line(Stream* stream, std::string_view text, bool eol = true);
// The text laid out in lines, as stream_write_wrapped does without continuation marks, but cut
// only before a blank or a tab outside quoted strings: Progress code must not be cut inside a
// name such as TABLE.COLUMN or inside a string, whose value a line end would change. A line is
// cut at or before 240 characters, or at its first such blank after them, or not at all.
// An embedded CR ends a line; trailing CR, LF and backslashes are dropped.
int write_wrapped(Stream* stream, std::string text);
// The string resource expanded, as one line.
int write_resource(Stream* stream, UINT id, bool eol = true);

// Writes lines to one stream until the first failure; later lines are dropped, so a statement can
// be written as a run of calls and checked once.
class LineWriter {
public:
    explicit LineWriter(Stream* stream) : stream_(stream) {}
    LineWriter& operator()(std::string_view text, bool eol = true) {
        if (ok_) ok_ = write_line(stream_, text, eol) != 0;
        return *this;
    }
    // Takes the outcome of another write to the same stream.
    LineWriter& also(int result) {
        if (ok_) ok_ = result != 0;
        return *this;
    }
    bool ok() const { return ok_; }
    Stream* stream() const { return stream_; }

private:
    Stream* stream_;
    bool ok_ = true;
};

// Lines gathered in one buffer and written at once, each as write_line writes it (OEM, CR LF):
// a column's dozen lines cost one write instead of a dozen. The buffer is the caller's and keeps
// its room from one statement to the next. Before another writer writes to the same stream
// directly, what is gathered is flushed, so that the lines keep their order; once a write failed
// nothing more is written.
class Statement {
public:
    Statement(Stream* stream, std::string& buffer) : stream_(stream), text_(buffer) { text_.clear(); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // The line being made: appended to, then ended by end_line.
    std::string& text() { return text_; }
    void end_line() { text_.append("\r\n", 2); }
    Statement& operator()(std::string_view line) {
        text_ += line;
        end_line();
        return *this;
    }
    // The keyword, then the text between double quotes (its own quotes doubled), as one line.
    Statement& quoted(std::string_view keyword, std::string_view text);
    // Writes what is gathered: true when it and every earlier part was written.
    bool flush();
    // Takes the outcome of another write to the same stream (made after a flush).
    Statement& also(int result) {
        if (ok_) ok_ = result != 0;
        return *this;
    }
    bool ok() const { return ok_; }

private:
    Stream* stream_;
    std::string& text_;
    bool ok_ = true;
};

// A text between double quotes in the .df, its own quotes doubled.
std::string df_string(const std::string& text);
// The same appended to a line being made.
void append_df_string(std::string& line, std::string_view text);

// The text with each double quote doubled: the way a Progress .df keeps a quote inside a quoted
// string (the dictionary reads its strings as the IMPORT statement does).
std::string df_escaped(const std::string& text);

// ---- Model ----

// Whether the field's validation has anything to check (bounds, a value list or, with
// referential integrity before version 7, a parent record): most fields have none, and their
// validation writes nothing.
bool field_has_validation(const ProgressOptions* options, const PdmColumn* column);

}  // namespace prg
