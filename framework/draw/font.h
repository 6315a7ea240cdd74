// Fonts of the framework: the program-wide font table keyed by FontSpec (face, points, style), the
// default text font, font descriptions as text, zoom-scaled copies, and the face lists of the
// display and the current printer (which faces exist and in which point sizes).
//
// Whoever keeps a table font takes a reference (font_add_ref) and releases it later; a font is
// deleted when its last reference goes. Style bits: FONT_PLAIN overrides the others; style 0 is
// read as plain wherever a font is made.
//
// Face lists are sorted by face name (lstrcmp) and hold each face once. The current list is the
// printer's while the Wysiwyg flag is set and a printer is configured, else the screen's.
#pragma once

#include <cstdint>

#include "framework/base/list.h"
#include "platform/gdi/gdi.h"
#include "platform/types.h"

inline constexpr int FONT_PLAIN = 1;
inline constexpr int FONT_BOLD = 2;
inline constexpr int FONT_ITALIC = 4;
inline constexpr int FONT_UNDERLINE = 8;
inline constexpr int FONT_STRIKEOUT = 16;

inline constexpr int FONT_SPEC_FACE = 36;
// Face names as the system reports them: 31 characters and the terminator.
inline constexpr int FONT_FACE_SIZE = 32;

struct FontSpec {
    char face[FONT_SPEC_FACE];
    std::int32_t size;   // points
    std::int32_t style;  // FONT_xxx bits
};

// One row of the font table.
struct FontCacheEntry {
    char face[FONT_SPEC_FACE];
    std::int32_t size;
    std::int32_t style;
    HFONT font;             // null when the font could not be made
    std::int32_t number;    // creation number
    std::int32_t index;     // diagram index, -1 when none
    std::int32_t count;     // references
};

// One face of a face list.
struct FontFaceInfo {
    char face[FONT_FACE_SIZE];
    std::int16_t pitch_family;
    std::int16_t charset;
    std::int32_t scalable;  // 0 for a raster face
    List* sizes;            // 32-bit point sizes; null until enumerated
};

// Zoom-scaled copies of fonts for one scale: pairs (base font, copy); the copies belong to it.
struct ScaledFontCache {
    List pairs;
};

// ---- What the face lists need from the printer module ----------------------------------------
// The printer module installs its entries when it starts; without them no printer is configured.

struct FontPrinterServices {
    int (*prn_no_printer)();          // 1 when no printer is configured
    HDC (*prn_create_dc)(int dc_flag);  // an information context (flag 0) or DC of the printer
    void (*prn_delete_dc)(HDC dc);
};
// Copies the table; null removes it.
void font_install_printer_services(const FontPrinterServices* services);

// ---- Font table ----

// Once per run until font_close: loads the screen and the printer face lists, sets the Wysiwyg
// flag from the setting Wysiwyg (default yes), reads Text_Font into the default text font and takes
// a reference on it. 1 when both lists loaded; a failed call runs again next time.
int font_open(void* unused);
// Frees both face lists and the table (every table font deleted whatever its count) and forgets
// that the table was opened. 1, 0 when no table existed.
int font_close();
// A new font (not in the table) for the spec; null for a null spec or an empty face.
HFONT font_create(const FontSpec* spec);
// A new font scaled from the given one (the caller deletes it); null for a null font.
HFONT font_create_scaled(HFONT font, float scale);
// The table font for the spec, made and entered on first use (the count is not raised).
HFONT font_get(const FontSpec* spec);
int font_add_ref(HFONT font);
// Count - 1 above 1; otherwise the font is deleted and its row removed. 1, also for a font not in
// the table; 0 for a null font, before the table exists, or while the program is closing.
int font_release(HFONT font);
// A reference on the new font and the old one released (nothing for the same font twice); the
// new font, or the old one when the new is null.
HFONT font_replace(HFONT old_font, HFONT new_font);
int font_spec_of(HFONT font, FontSpec* out);
int font_number(HFONT font);                // -1 for null or a font not in the table
int font_set_index(HFONT font, int index);  // 1 when in the table and index >= 0
void font_clear_indexes();
HFONT font_by_index(int index);             // the default text font when no row has it
List* font_cache_list();
HFONT font_default_text();
int font_default_text_spec(FontSpec* out);
void font_set_default_text(const FontSpec* spec);

// ---- Font descriptions ----

// Parses "Face,size,style" (settings values; sizes halved when asked). 1 with face, size and
// style; 0 for a null argument, no face, or no size (the face has been written). The face buffer
// holds FONT_FACE_SIZE characters.
int font_parse_spec(char* face, int* size, int* style, const char* text, int halve);
// Style bits of letters N (plain, ends the scan), B, I, U, S; the letters are upper-cased in place.
int font_parse_style(char* letters);
// The letters of the style bits in the order N B I U S; 0 and an empty text for style 0.
int font_format_style(char* out, int style);
// The font of a settings value of the main section, or "Arial" 8 plain fitted. 1 (0 for null
// arguments).
int font_read_setting(const char* key, char* face, int* size, int* style);
// Writes "Face,2*size[,letters]"; 1 when the font is in the table.
int font_write_setting(const char* key, HFONT font);
// "Face size, Bold, Italic" (strings 22401-22405); 0 for a font not in the table.
int font_describe(char* out, HFONT font);

// ---- Scaled copies ----

ScaledFontCache* font_scaled_cache_create();
int font_scaled_cache_clear(ScaledFontCache* cache);
int font_scaled_cache_destroy(ScaledFontCache* cache);
// The font itself at scale 1.0 or for a null argument; otherwise the cache's copy (made on first
// use), or the font itself when no copy can be made.
HFONT font_scaled(ScaledFontCache* cache, HFONT font, float scale);

// ---- Face lists ----

int font_load_screen_list(void* unused);
int font_load_printer_list(void* unused);
int font_reload_printer_fonts(void* unused);
List* font_face_list();
List* font_screen_face_list();
List* font_printer_face_list();
float font_screen_pixels_per_point();
float font_printer_pixels_per_point();
int font_wysiwyg();
void font_set_wysiwyg(int flag);
void font_wysiwyg_on();
void font_wysiwyg_off();
int font_wysiwyg_off_p();
int font_wysiwyg_on_p();
int font_find_face(const char* face, FontFaceInfo* out);
int font_face_installed(const char* face);
int font_face_has_size(const char* face, int size);
int font_first_face(char* out);
// A raster face's size moves to the nearest listed one (the smaller on a tie). 0 only for null
// arguments.
int font_fit_size(const char* face, int* size);
// A face not in the current list becomes "Arial"; a raster face's size is fitted. 0 for a null or
// empty face, a null size, or when even "Arial" is not in the list.
int font_fit_spec(char* face, int* size);
// "Arial" with the size fitted; 0 for null arguments.
int font_default_face(char* face, int* size);
int font_enum_faces(HDC dc, List* faces);
int font_enum_face_proc(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD type, LPARAM faces);
int font_enum_size_proc(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD type, LPARAM sizes);
// Frees the entries' size lists and the list.
void font_free_face_list(List* faces);
// Frees the screen and the printer list (font_close).
void font_free_face_lists();
