// Writing a generator's lines to its file until the first failure, and deleting a file that a
// failed run left.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/base/tmpl.h"
#include "platform/types.h"

struct Stream;

// Deletes the file when it is a regular file (not a directory, link or device such as /dev/full
// that a writer was pointed at). 1 when it was deleted.
int gen_delete_regular_file(const char* path);

// Writes lines and pieces of lines to one stream through stream_write_line (each piece cut at
// STREAM_LINE_MAX characters) until the first failure: after it nothing more is written, so that
// a failed disk shows its box once and the writer can stop.
class GenLineWriter {
public:
    GenLineWriter(Stream* stream, bool to_oem) : stream_(stream), oem_(to_oem) {}
    GenLineWriter& operator()(const std::string& text, bool eol = true);
    GenLineWriter& operator()(const char* text, bool eol = true);
    // The string resource expanded; a missing resource writes nothing. Each resource is loaded
    // and parsed once per writer: a file repeats the same few line templates for every object.
    GenLineWriter& resource(UINT id, bool eol = true);
    // The text that resource(id) writes; false for a missing resource.
    bool resource_text(UINT id, std::string& text);
    // The pieces as one line, each cut as operator() cuts it: what the same pieces written one
    // after the other give, converted and stored in one write.
    GenLineWriter& joined(std::initializer_list<std::string_view> pieces, bool eol = true);
    // Takes the outcome of another writer of the same stream.
    GenLineWriter& also(int result) {
        if (ok_) ok_ = result != 0;
        return *this;
    }
    bool ok() const { return ok_; }
    // Writes to another stream from now on, with a new outcome; the templates loaded are kept.
    void restart(Stream* stream) {
        stream_ = stream;
        ok_ = true;
    }

private:
    Stream* stream_;
    bool oem_;
    bool ok_ = true;
    // By string id, searched in turn: a writer uses a few dozen templates at most. The ids are
    // kept apart from the templates, so that the search reads a few lines of the cache.
    std::vector<UINT> template_ids_;
    std::vector<std::optional<TemplateText>> templates_;
    std::size_t next_template_ = 0;  // where the next search starts
    std::string line_;    // the last line expanded, kept for its room
    std::string joined_;  // the last line joined, kept for its room
};
