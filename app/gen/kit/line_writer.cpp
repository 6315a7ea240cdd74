// A generator's lines written to its file, and a failed run's file deleted.
#include "app/gen/kit/line_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

#include "framework/base/mem.h"
#include "framework/base/stream.h"
#include "platform/kernel/filename.h"

GenLineWriter& GenLineWriter::operator()(std::string_view text, bool eol) {
    const std::size_t at = begin();
    lit(text).end(at);
    if (eol) this->eol();
    return *this;
}

GenLineWriter& GenLineWriter::operator()(const char* text, bool eol) {
    // As stream_write_line reads it: up to its end, at most a line's characters.
    return (*this)(text != nullptr ? std::string_view(text, strnlen(text, STREAM_LINE_MAX)) : std::string_view(), eol);
}

bool GenLineWriter::resource_text(UINT id, std::string& text) {
    // A writer asks for its templates in about the same order for every object: the search starts
    // after the last one found and wraps around, so it mostly ends at its first step.
    const std::size_t count = template_ids_.size();
    std::size_t at = count;
    for (std::size_t step = 0, i = next_template_; step < count; ++step, i = i + 1 == count ? 0 : i + 1) {
        if (template_ids_[i] == id) {
            at = i;
            break;
        }
    }
    if (at == count) {
        const MemPtr<> loaded(res_load_string(id));
        templates_.push_back(loaded ? std::optional<TemplateText>(loaded.get()) : std::nullopt);
        template_ids_.push_back(id);
    }
    next_template_ = at + 1 == template_ids_.size() ? 0 : at + 1;
    const std::optional<TemplateText>& parsed = templates_[at];
    if (!parsed) return false;
    // As res_load_expanded: a text whose expansion gives nothing stands as it is.
    if (!parsed->expand(text)) text = parsed->text();
    return true;
}

GenLineWriter& GenLineWriter::joined(std::initializer_list<std::string_view> pieces, bool eol) {
    for (const std::string_view piece : pieces) (*this)(piece, false);
    if (eol) this->eol();
    return *this;
}

GenLineWriter& GenLineWriter::resource(UINT id, bool eol) {
    if (!resource_text(id, line_)) return *this;
    return (*this)(line_, eol);
}

int gen_delete_regular_file(const char* path) {
    struct stat info {};
    if (path == nullptr || !*path || platform_file_lstat(path, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    return platform_file_remove(path) == 0 ? 1 : 0;
}
