// Template variables and string resources.
//
// Template variables are program-wide named values that texts refer to as %NAME%. A caller sets
// every variable a template uses right before expanding it; a value stays until overwritten.
// String resources are loaded as new texts (the caller frees them with mem_free), plainly or with
// their placeholders filled.
//
// Placeholder forms: %NAME%, %?NAME% (optional: unknown or empty empties the whole result),
// %.OPTIONS:NAME% with options separated by '.': a width (at most 30), a quote character (' or "),
// '?' optional, J justify (pad to the width), T trim, U upper case (accents folded), L lower case.
// "%%" gives one '%'. A variable's value is inserted as it stands and never expanded again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

enum TemplateVarType : std::int16_t {
    TV_SHORT = 1,   // 16-bit integer
    TV_INT = 2,     // 32-bit integer
    TV_LONG = 3,    // long integer (32 bits)
    TV_FLOAT = 4,   // 32-bit real
    TV_DOUBLE = 5,  // 64-bit real
    TV_INT32 = 6,   // 32-bit integer
    TV_CHAR = 7,    // one character
    TV_TEXT = 8,    // text of at most 160 characters
};

constexpr int kTemplateNameMax = 20;
constexpr int kTemplateTextMax = 160;

struct TemplateVar {
    char name[kTemplateNameMax + 1];
    // The characters of a text value (in the byte that aligns type), so that a set clears and an
    // expansion copies without measuring the text again. The value changes only through
    // tmpl_set_var and TemplateName::set.
    std::uint8_t text_length;
    std::int16_t type;
    union {
        std::int16_t s;
        std::int32_t i;
        float f;
        double d;
        char c;
        char text[kTemplateTextMax + 1];
    } value;
};

// The variable whose name equals the first 20 characters of name, case-insensitively, or null.
TemplateVar* tmpl_find_var(const char* name);
// Address of the stored value and its type (to be read, not written); null and type 0 when unknown.
void* tmpl_var_value(const char* name, int* type);
// Creates or overwrites a variable, copying the value by its type (a text up to 160 characters).
// 0 for a null name or value, a type outside 1..8, or when the table cannot grow.
int tmpl_set_var(const char* name, int type, const void* value);
// The name of a variable that a writer sets for every object of a model: its row is looked up
// at the first set, and again only after the table was cleared. The name is not copied.
class TemplateName {
public:
    explicit TemplateName(const char* name) : name_(name) {}
    const char* name() const { return name_; }
    // tmpl_set_var of the name.
    int set(int type, const void* value) const;

private:
    const char* name_;
    mutable TemplateVar* var_ = nullptr;
    mutable std::uint64_t seen_ = 0;
};
// A new text with the value ("%d", "%ld", "%f", the character or the text); null when unknown.
char* tmpl_var_text(const char* name);
// Destroys the whole table; 1.
int tmpl_clear_vars();
// A new text with every placeholder replaced; null for null, and null when a non-empty text
// produced nothing at all.
char* tmpl_expand(const char* text);
// A text made ready to be expanded many times, such as a line template that a writer fills for
// every object of a model: its literal runs and placeholders are found once, and the variable of
// each placeholder is looked up again only after the variable table gained a row or was cleared.
// An expansion gives what tmpl_expand gives for the same text, without a new block each time.
class TemplateText {
public:
    explicit TemplateText(const char* text);
    // The expansion in place of out's content; false where tmpl_expand answers null (the text
    // produced nothing at all). Sets what tmpl_expand_complete answers.
    bool expand(std::string& out) const;
    const std::string& text() const { return text_; }

    // One literal run, or one placeholder with its options (see above).
    struct Piece {
        std::string literal;  // the run, or the variable's name for a placeholder
        bool placeholder = false;
        bool optional = false;
        int width = 0;  // 0: none
        char quote = '\0';
        bool justify = false;
        bool trim = false;
        int letter_case = 0;  // 1 upper, 2 lower
        bool plain = false;   // a placeholder with no width, quote, justification, trim or case
        // The row found for the name and the table's version then (rows keep their address
        // until the table is cleared).
        mutable const TemplateVar* var = nullptr;
        mutable std::uint64_t seen = 0;
    };

private:
    std::string text_;
    std::vector<Piece> pieces_;
};

// Appends the piece to the growing result and empties it when forced or when the piece has reached
// 496 - room characters; 1 when it moved the piece.
int tmpl_expand_flush(char** result, char* piece, int room, int force);
// 0 when the last expansion met an unknown or empty optional variable, else 1.
int tmpl_expand_complete();

// A new text with the string resource (at most 511 characters); null, after the box
// "String #<id> not found !", when it is missing.
char* res_load_string(UINT id);
// res_load_string, then tmpl_expand; the unexpanded text when the expansion gives null.
char* res_load_expanded(UINT id);
// A new text with the whole resource of type "LONGSTRING"; null after the box
// "Long String #<number> not found !" when it is missing.
char* res_load_long_string(UINT number);
