// Face lists: which faces the display and the current printer have, and in which point sizes.
//
// A raster face lists the point sizes of its fonts, ((cell height - internal leading) * 720 +
// A * 5) / (A * 10) for a vertical aspect A, ascending and without repeats; a scalable face lists
// the fixed series below. Lookups go to the current list (the printer's with Wysiwyg on and a
// printer configured, else the screen's).
#include <cstdlib>

#include "framework/base/str.h"
#include "framework/draw/font.h"
#include "platform/kernel/codepage.h"

namespace {

constexpr int kFaceCapacity = 16;
constexpr int kFaceGrowStep = 16;
constexpr int kSizeCapacity = 128;
constexpr int kMaxSizes = 128;
constexpr int kDefaultAspect = 300;  // a raster font that reports no aspect
constexpr int kNoDistance = 9999;

// The sizes offered for a scalable face: steps of 1 from 4 to 11, of 2 to 18, of 4 to 36, of 8 to
// 72 and of 16 to 256.
constexpr std::int32_t kScalableSizes[] = {4,   5,   6,   7,   8,   9,   10,  11,  12,  14, 16, 18,
                                           20,  24,  28,  32,  36,  40,  48,  56,  64,  72, 80, 96,
                                           112, 128, 144, 160, 176, 192, 208, 224, 240, 256};

constexpr char kDefaultFace[] = "Arial";

List* g_screen = nullptr;
List* g_printer = nullptr;
float g_screen_ppp = 0.0f;
float g_printer_ppp = 0.0f;
int g_wysiwyg = 0;
FontPrinterServices g_printer_services{};

bool printer_configured() { return g_printer_services.prn_no_printer && !g_printer_services.prn_no_printer(); }

FontFaceInfo* entry_of(List* list, const char* face) {
    if (!list || !face) return nullptr;
    for (int i = 0; i < list_count(list); ++i) {
        auto* e = static_cast<FontFaceInfo*>(list_at(list, i));
        if (lstrcmpA(e->face, face) == 0) return e;
    }
    return nullptr;
}

List* new_face_list() { return list_create(sizeof(FontFaceInfo), kFaceCapacity, kFaceGrowStep); }

float pixels_per_point(HDC dc) { return static_cast<float>(GetDeviceCaps(dc, LOGPIXELSY)) / 72.0f; }

}  // namespace

void font_install_printer_services(const FontPrinterServices* services) {
    g_printer_services = services ? *services : FontPrinterServices{};
}

// ---- Loading ----

int font_load_screen_list(void*) {
    const HDC ic = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    if (!ic) return 0;
    font_free_face_list(g_screen);
    g_screen = new_face_list();
    int ok = g_screen && font_enum_faces(ic, g_screen);
    if (ok) {
        g_screen_ppp = pixels_per_point(ic);
    } else {
        font_free_face_list(g_screen);
        g_screen = nullptr;
    }
    DeleteDC(ic);
    return ok;
}

int font_load_printer_list(void*) {
    if (!printer_configured()) return 1;
    font_free_face_list(g_printer);
    g_printer = new_face_list();
    if (!g_printer) return 0;
    const HDC ic = g_printer_services.prn_create_dc ? g_printer_services.prn_create_dc(0) : 0;
    if (!ic) return 1;
    int ok = font_enum_faces(ic, g_printer);
    if (ok) {
        g_printer_ppp = pixels_per_point(ic);
    } else {
        font_free_face_list(g_printer);
        g_printer = nullptr;
    }
    if (g_printer_services.prn_delete_dc) g_printer_services.prn_delete_dc(ic);
    return ok;
}

int font_reload_printer_fonts(void*) {
    font_free_face_list(g_printer);
    g_printer = nullptr;
    return font_load_printer_list(nullptr);
}

void font_free_face_list(List* faces) {
    if (!faces) return;
    for (int i = 0; i < list_count(faces); ++i) list_destroy(static_cast<FontFaceInfo*>(list_at(faces, i))->sizes);
    list_destroy(faces);
}

void font_free_face_lists() {
    font_free_face_list(g_screen);
    font_free_face_list(g_printer);
    g_screen = g_printer = nullptr;
}

// ---- Enumeration ----

int font_enum_faces(HDC dc, List* faces) {
    if (!dc || !faces) return 0;
    SetMapperFlags(dc, ASPECT_FILTERING);
    if (!EnumFontsA(dc, nullptr, font_enum_face_proc, reinterpret_cast<LPARAM>(faces))) return 0;
    list_compact(faces);
    for (int i = 0; i < list_count(faces); ++i) {
        auto* e = static_cast<FontFaceInfo*>(list_at(faces, i));
        e->sizes = list_create(sizeof(std::int32_t), kSizeCapacity, 0);
        if (!e->sizes) return 0;
        EnumFontsA(dc, e->face, font_enum_size_proc, reinterpret_cast<LPARAM>(e->sizes));
        list_compact(e->sizes);
    }
    return 1;
}

int font_enum_face_proc(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM data) {
    auto* faces = reinterpret_cast<List*>(data);
    if (!font || !faces) return 1;
    FontFaceInfo entry{};
    str_copy_n(entry.face, font->lfFaceName, FONT_FACE_SIZE - 1);
    entry.face[FONT_FACE_SIZE - 1] = '\0';
    entry.pitch_family = font->lfPitchAndFamily;
    entry.charset = font->lfCharSet;
    entry.scalable = (type & RASTER_FONTTYPE) ? 0 : 1;
    for (int i = 0; i < list_count(faces); ++i) {
        const auto* e = static_cast<const FontFaceInfo*>(list_at(faces, i));
        const auto order = static_cast<std::int16_t>(lstrcmpA(entry.face, e->face));
        if (order == 0) return 1;
        if (order < 0) {
            list_insert_at(faces, i, &entry);
            return 1;
        }
    }
    list_append(faces, &entry);
    return 1;
}

int font_enum_size_proc(const LOGFONTA*, const TEXTMETRICA* metrics, DWORD type, LPARAM data) {
    auto* sizes = reinterpret_cast<List*>(data);
    if (!sizes || list_count(sizes) >= kMaxSizes) return 0;
    if (!(type & RASTER_FONTTYPE)) {
        for (std::int32_t s : kScalableSizes) list_append(sizes, &s);
        return 0;
    }
    if (!metrics) return 1;
    const int aspect = metrics->tmDigitizedAspectY ? metrics->tmDigitizedAspectY : kDefaultAspect;
    const std::int32_t points = ((metrics->tmHeight - metrics->tmInternalLeading) * 720 + aspect * 5) / (aspect * 10);
    int at = list_count(sizes);
    for (int i = 0; i < list_count(sizes); ++i) {
        const std::int32_t listed = *static_cast<const std::int32_t*>(list_at(sizes, i));
        if (listed == points) return 1;
        if (listed > points) {
            at = i;
            break;
        }
    }
    list_insert_at(sizes, at, &points);
    return 1;
}

// ---- Lookups ----

List* font_face_list() {
    if (g_wysiwyg && printer_configured()) return g_printer;
    return g_screen;
}

List* font_screen_face_list() { return g_screen; }
List* font_printer_face_list() { return g_printer; }
float font_screen_pixels_per_point() { return g_screen_ppp; }
float font_printer_pixels_per_point() { return g_printer_ppp; }
int font_wysiwyg() { return g_wysiwyg; }
void font_set_wysiwyg(int flag) { g_wysiwyg = flag; }
void font_wysiwyg_on() { g_wysiwyg = 1; }
void font_wysiwyg_off() { g_wysiwyg = 0; }
int font_wysiwyg_off_p() { return g_wysiwyg ? 0 : 1; }
int font_wysiwyg_on_p() { return g_wysiwyg; }

int font_find_face(const char* face, FontFaceInfo* out) {
    if (!out) return 0;
    const FontFaceInfo* e = entry_of(font_face_list(), face);
    if (!e) return 0;
    *out = *e;
    return 1;
}

int font_face_installed(const char* face) { return entry_of(font_face_list(), face) ? 1 : 0; }

int font_face_has_size(const char* face, int size) {
    const FontFaceInfo* e = entry_of(font_face_list(), face);
    if (!e || !e->sizes) return 0;
    if (e->scalable) return 1;
    for (int i = 0; i < list_count(e->sizes); ++i)
        if (*static_cast<const std::int32_t*>(list_at(e->sizes, i)) == size) return 1;
    return 0;
}

int font_first_face(char* out) {
    const List* list = font_face_list();
    if (!out || list_count(list) <= 0) return 0;
    str_copy(out, static_cast<const FontFaceInfo*>(list_at(list, 0))->face);
    return 1;
}

int font_fit_size(const char* face, int* size) {
    if (!face || !size) return 0;
    const FontFaceInfo* e = entry_of(font_face_list(), face);
    if (!e) return 1;
    if (!e->sizes) {
        *size = 8;
        return 1;
    }
    int best = *size;
    int distance = kNoDistance;
    for (int i = 0; i < list_count(e->sizes); ++i) {
        const int listed = *static_cast<const std::int32_t*>(list_at(e->sizes, i));
        if (listed == *size) return 1;
        const int d = std::abs(listed - *size);
        if (d < distance) {
            distance = d;
            best = listed;
        }
    }
    if (distance <= kNoDistance - 1) *size = best;
    return 1;
}

int font_fit_spec(char* face, int* size) {
    if (!face || !face[0] || !size) return 0;
    if (!font_face_installed(face)) str_copy(face, kDefaultFace);
    const FontFaceInfo* e = entry_of(font_face_list(), face);
    if (!e) return 0;
    if (!e->scalable) font_fit_size(face, size);
    return 1;
}

int font_default_face(char* face, int* size) {
    if (!face || !size) return 0;
    str_copy(face, kDefaultFace);
    font_fit_size(face, size);
    return 1;
}
