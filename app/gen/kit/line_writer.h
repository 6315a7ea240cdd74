// Writing a generator's lines and line templates to its file, and deleting a file that a failed
// run left.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/gen/kit/output_writer.h"
#include "framework/base/tmpl.h"
#include "platform/types.h"

struct Stream;

// Deletes the file when it is a regular file (not a directory, link or device such as /dev/full
// that a writer was pointed at). 1 when it was deleted.
int gen_delete_regular_file(const char* path);

// Writes lines and pieces of lines through the kit's writer, each piece cut at STREAM_LINE_MAX
// characters as stream_write_line cuts a line, and the string resources of a generator's line
// templates. The lines gather in the writer's buffer: flush() before the stream is closed or
// written by another hand, and take the run's outcome from it.
class GenLineWriter : public gen::OutputWriter {
public:
    GenLineWriter(Stream* stream, bool to_oem) : OutputWriter(stream, to_oem) {}
    GenLineWriter& operator()(std::string_view text, bool eol = true);
    GenLineWriter& operator()(const std::string& text, bool eol = true) { return (*this)(std::string_view(text), eol); }
    // A null text writes an empty piece.
    GenLineWriter& operator()(const char* text, bool eol = true);
    // The string resource expanded; a missing resource writes nothing. Each resource is loaded
    // and parsed once per writer: a file repeats the same few line templates for every object.
    GenLineWriter& resource(UINT id, bool eol = true);
    // The text that resource(id) writes; false for a missing resource.
    bool resource_text(UINT id, std::string& text);
    // The pieces as one line, each cut as operator() cuts it: what the same pieces written one
    // after the other give.
    GenLineWriter& joined(std::initializer_list<std::string_view> pieces, bool eol = true);

private:
    // By string id, searched in turn: a writer uses a few dozen templates at most. The ids are
    // kept apart from the templates, so that the search reads a few lines of the cache.
    std::vector<UINT> template_ids_;
    std::vector<std::optional<TemplateText>> templates_;
    std::size_t next_template_ = 0;  // where the next search starts
    std::string line_;  // the last line expanded, kept for its room
};
