// Helpers of the Progress generator's writers: its lines and statements, written through the
// kit's writer, and its .df strings. The texts and template variables that every generator uses
// are the kit's (app/gen/kit/), called here by their plain names; the writers walk the model and
// read its attributes through the run's GenRunModel (app/gen/kit/run_model.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/gen/kit/output_writer.h"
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

// Lines of Progress code and .df statements, converted to OEM (CP850), each ending in CR LF and
// written whole: a cut would leave a quoted string open. They gather in the kit's writer; a
// statement is flushed before another hand writes to the same stream, so that the lines keep their
// order, and the writer made for one statement borrows a room that keeps its size from one
// statement to the next.
class LineWriter : public gen::OutputWriter {
public:
    explicit LineWriter(Stream* stream) : OutputWriter(stream, true) {}
    LineWriter(Stream* stream, gen::OutputRoom& room) : OutputWriter(stream, true, room) {}
    LineWriter& operator()(std::string_view text, bool eol = true) {
        lit(text);
        if (eol) this->eol();
        return *this;
    }
    // Bytes as they stand, as a piece of the line being made.
    LineWriter& lit(std::string_view text) {
        OutputWriter::lit(text);
        return *this;
    }
    // The text between double quotes, its own quotes doubled, as a piece of the line being made.
    LineWriter& df_string(std::string_view text);
    // The keyword, then the text as a .df string, as one line.
    LineWriter& quoted(std::string_view keyword, std::string_view text) {
        lit(keyword).df_string(text).eol();
        return *this;
    }
    // The text laid out in lines, as stream_write_wrapped does without continuation marks, but cut
    // only before a blank or a tab outside quoted strings: Progress code must not be cut inside a
    // name such as TABLE.COLUMN or inside a string, whose value a line end would change. A line is
    // cut at or before 240 characters, or at its first such blank after them, or not at all.
    // An embedded CR ends a line; trailing CR, LF and backslashes are dropped.
    LineWriter& wrapped(std::string text);
};

// One line, a wrapped text and a string resource expanded as one line, written to the stream at
// once, as a LineWriter writes them; 1/0 as stream_write_line.
int write_line(Stream* stream, std::string_view text, bool eol = true);
int write_wrapped(Stream* stream, std::string text);
int write_resource(Stream* stream, UINT id, bool eol = true);

// A text between double quotes in the .df, its own quotes doubled.
std::string df_string(const std::string& text);

// The text with each double quote doubled: the way a Progress .df keeps a quote inside a quoted
// string (the dictionary reads its strings as the IMPORT statement does).
std::string df_escaped(const std::string& text);

// ---- Model ----

// Whether the field's validation has anything to check (bounds, a value list or, with
// referential integrity before version 7, a parent record): most fields have none, and their
// validation writes nothing.
bool field_has_validation(const ProgressOptions* options, const PdmColumn* column);

}  // namespace prg
