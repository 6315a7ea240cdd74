// Fonts as text: settings values ("Arial,20,BI": the face, twice the size in points, the style
// letters) and display texts ("Arial 10, Bold, Italic").
//
// Style letters: N plain, B bold, I italic, U underline, S strike-out. In a settings value the size
// is stored doubled, so that half points survive; readers ask for halving.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/base/mem.h"
#include "framework/base/settings.h"
#include "framework/base/str.h"
#include "framework/base/tmpl.h"
#include "framework/draw/font.h"

namespace {

constexpr int kSpecChars = 80;  // characters of a value that are read
constexpr int kMinSize = 8;
constexpr int kMaxSize = 144;

// Strings of the display text: "Normal", then the names of the bold, italic, underline and
// strike-out bits.
constexpr UINT kNormalString = 22401;
constexpr struct {
    int bit;
    UINT string;
} kStyleStrings[] = {{FONT_BOLD, 22402}, {FONT_ITALIC, 22403}, {FONT_UNDERLINE, 22404}, {FONT_STRIKEOUT, 22405}};

constexpr struct {
    int bit;
    char letter;
} kStyleLetters[] = {
    {FONT_PLAIN, 'N'}, {FONT_BOLD, 'B'}, {FONT_ITALIC, 'I'}, {FONT_UNDERLINE, 'U'}, {FONT_STRIKEOUT, 'S'}};

bool field_separator(char c) { return c == ',' || c == ' '; }

// The next field after p (separators are commas and blanks, runs count as one); empty when none.
std::string next_field(const char*& p) {
    while (*p && field_separator(*p)) ++p;
    const char* start = p;
    while (*p && !field_separator(*p)) ++p;
    return std::string(start, static_cast<std::size_t>(p - start));
}

void append_string(char* out, UINT id) {
    char* text = res_load_string(id);
    str_append(out, ", ");
    if (text) str_append(out, text);
    mem_free(text);
}

}  // namespace

int font_parse_spec(char* face, int* size, int* style, const char* text, int halve) {
    if (!face || !size || !style || !text) return 0;
    char buffer[kSpecChars + 1] = {};
    str_copy_n(buffer, text, kSpecChars);
    buffer[kSpecChars] = '\0';
    str_normalize_spaces(buffer);

    const char* p = buffer;
    while (*p == ',') ++p;
    const char* comma = std::strchr(p, ',');
    std::string name(p, comma ? static_cast<std::size_t>(comma - p) : std::strlen(p));
    char field[FONT_SPEC_FACE + 1] = {};
    str_copy_n(field, name.c_str(), FONT_SPEC_FACE);
    field[FONT_SPEC_FACE] = '\0';
    str_trim(field);
    // The face buffer holds 31 characters and the terminator.
    field[FONT_FACE_SIZE - 1] = '\0';
    if (!field[0]) return 0;
    str_copy(face, field);
    if (!comma) return 0;

    p = comma + 1;
    const std::string size_field = next_field(p);
    if (size_field.empty()) return 0;
    int n = static_cast<int>(std::strtol(size_field.c_str(), nullptr, 10));
    if (n < kMinSize || n > kMaxSize) n = kMinSize;
    if (halve) n /= 2;
    *size = n;
    font_fit_spec(face, size);

    *style = 0;
    std::string letters = next_field(p);
    if (!letters.empty()) *style = font_parse_style(letters.data());
    return 1;
}

int font_parse_style(char* letters) {
    if (!letters) return 0;
    int style = 0;
    for (char* p = letters; *p; ++p) {
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
        switch (*p) {
            case 'N': return FONT_PLAIN;
            case 'B': style |= FONT_BOLD; break;
            case 'I': style |= FONT_ITALIC; break;
            case 'U': style |= FONT_UNDERLINE; break;
            case 'S': style |= FONT_STRIKEOUT; break;
            default: break;
        }
    }
    return style;
}

int font_format_style(char* out, int style) {
    if (!out) return 0;
    int n = 0;
    for (const auto& l : kStyleLetters)
        if (style & l.bit) out[n++] = l.letter;
    out[n] = '\0';
    return style ? 1 : 0;
}

int font_read_setting(const char* key, char* face, int* size, int* style) {
    if (!key || !face || !size || !style) return 0;
    char value[kSpecChars + 1] = {};
    settings_get_string(key, value, sizeof value, "");
    if (!value[0] || !font_parse_spec(face, size, style, value, 1)) {
        *size = 8;
        *style = 0;
        font_default_face(face, size);
    }
    return 1;
}

int font_write_setting(const char* key, HFONT font) {
    FontSpec spec{};
    if (!key || !font_spec_of(font, &spec)) return 0;
    char value[FONT_SPEC_FACE + 32] = {};
    std::snprintf(value, sizeof value, "%s,%d", spec.face, 2 * spec.size);
    char letters[8] = {};
    if (spec.style && font_format_style(letters, spec.style)) {
        str_append(value, ",");
        str_append(value, letters);
    }
    return settings_set_string(key, value);
}

int font_describe(char* out, HFONT font) {
    FontSpec spec{};
    if (!out || !font_spec_of(font, &spec)) return 0;
    std::sprintf(out, "%s %d", spec.face, spec.size);
    if (spec.style == 0 || spec.style == FONT_PLAIN) {
        append_string(out, kNormalString);
        return 1;
    }
    for (const auto& s : kStyleStrings)
        if (spec.style & s.bit) append_string(out, s.string);
    return 1;
}
