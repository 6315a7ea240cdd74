// A generator's lines written to its file, and a failed run's file deleted.
#include "app/gen/kit/line_writer.h"

#include <algorithm>
#include <cstdio>

#include <sys/stat.h>

#include "framework/base/mem.h"
#include "framework/base/stream.h"
#include "platform/kernel/filename.h"

GenLineWriter& GenLineWriter::operator()(const std::string& text, bool eol) {
    // Cut as stream_write_line cuts.
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(STREAM_LINE_MAX));
    if (ok_) ok_ = stream_write_text(text.data(), length, stream_, oem_, eol) != 0;
    return *this;
}

GenLineWriter& GenLineWriter::operator()(const char* text, bool eol) {
    if (ok_) ok_ = stream_write_line(text, stream_, oem_, eol) != 0;
    return *this;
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
    if (!ok_) return *this;
    joined_.clear();
    for (const std::string_view piece : pieces)
        joined_.append(piece.data(), std::min(piece.size(), static_cast<std::size_t>(STREAM_LINE_MAX)));
    ok_ = stream_write_text(joined_.data(), joined_.size(), stream_, oem_, eol) != 0;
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
