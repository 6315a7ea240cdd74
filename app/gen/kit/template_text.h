// Template texts and variables of the generators, and the model texts they put into lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

class TemplateName;

// The text expanded as a template (tmpl_expand); empty when the expansion made nothing.
std::string gen_expand_text(const char* text);
// A text template variable; a null value sets an empty text.
void gen_set_text_var(const char* name, const char* value);
// The text with CR, LF and every character of the set made blanks: a model text written into a
// record of a line-based file cannot end the record or start another.
std::string gen_flatten_text(std::string text, const char* separators = "");

namespace gen {

// A piece of a file name made from a model code: '/' and control characters become '_', so that
// the file stays in the current directory.
std::string file_safe(std::string text);
std::string lower(std::string text);

// The text of a mem_alloc'd block, which is freed; "" for null.
std::string take_text(char* text);
// tmpl_expand of the text; nothing when the expansion produced nothing at all.
std::optional<std::string> expand(const std::string& text);
std::string res_expanded(UINT id);
void set_var(const char* name, const std::string& value);
void set_var(const char* name, const char* value);
// The same through a name whose row is kept (for the variables set for every object).
void set_var(const TemplateName& name, const std::string& value);
void set_var(const TemplateName& name, const char* value);
// The text of a global text handle; "" for none.
std::string gtext_string(HGLOBAL handle);

bool starts_with_nocase(const char* text, std::string_view prefix);
bool equals_nocase(const char* a, const char* b);
bool starts_with(const char* text, std::string_view prefix);

}  // namespace gen
