// Printer set-up: the current printer, its page values, papers, conversions and printer contexts.
#include "framework/draw/printer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/base/mem.h"
#include "framework/draw/font.h"
#include "framework/base/settings.h"
#include "framework/base/str.h"
#include "platform/win.h"

namespace {

constexpr int kNameSize = PRN_NAME_MAX + 1;
constexpr int kPaperNameSize = 64;
constexpr int kInsetMm = 5;
// Set-up records no larger than this are not worth prompting with (what an old driver reports).
constexpr LONG kMinSetupRecord = 123;
constexpr UINT kOnText = 22221;
constexpr UINT kPortrait = 22222;
constexpr UINT kLandscape = 22223;
// A [windows] device= or [devices] value: device, driver and a port list.
constexpr int kEntrySize = 3 * kNameSize;

struct Margins {
    int left, right, top, bottom;
};
constexpr Margins kPortraitMargins{8, 11, 9, 9};
constexpr Margins kLandscapeMargins{9, 9, 8, 11};

struct PrinterSetup {
    char device[kNameSize];
    char driver[kNameSize];
    char port[kNameSize];
    char output_file[kNameSize];
    int to_port;
    int no_printer;
    int paper_width_mm, paper_height_mm;
    float paper_width_in, paper_height_in;
    int page_width_dots, page_height_dots;
    int offset_x_mm, offset_y_mm;
    Margins margins;
    int left_shift, top_shift;
    int dpi_x, dpi_y;
    int scaling_x, scaling_y;
    int effective_dpi;
    int banding;
    int landscape;
    LONG word1, word2;
    int paper_count;
    WORD* paper_ids;
    char* paper_names;
    POINT* paper_sizes;
    char on_text[kNameSize];
};

PrinterSetup g_setup{};
bool g_initialised = false;

// The font table's face lists enumerate the printer's fonts through an information context; it
// is made and deleted here, one at a time.
DrawContext* g_font_ic = nullptr;

HDC font_ic_create(int device_context) {
    g_font_ic = prn_create_dc(device_context);
    return g_font_ic ? g_font_ic->dc : 0;
}

void font_ic_delete(HDC) {
    prn_delete_dc(g_font_ic);
    g_font_ic = nullptr;
}

constexpr FontPrinterServices kFontPrinterServices{prn_no_printer, font_ic_create, font_ic_delete};

void free_papers() {
    mem_free(g_setup.paper_ids);
    mem_free(g_setup.paper_names);
    mem_free(g_setup.paper_sizes);
    g_setup.paper_ids = nullptr;
    g_setup.paper_names = nullptr;
    g_setup.paper_sizes = nullptr;
    g_setup.paper_count = 0;
}

void set_defaults() {
    free_papers();
    g_setup = PrinterSetup{};
    g_setup.to_port = 1;
    g_setup.paper_width_mm = 210;
    g_setup.paper_height_mm = 297;
    g_setup.paper_width_in = 210 / 25.4f;
    g_setup.paper_height_in = 297 / 25.4f;
    g_setup.page_width_dots = static_cast<int>(g_setup.paper_width_in) * 300;
    g_setup.page_height_dots = static_cast<int>(g_setup.paper_height_in) * 300;
    g_setup.margins = kPortraitMargins;
    g_setup.dpi_x = g_setup.dpi_y = 300;
    g_setup.scaling_x = g_setup.scaling_y = 1;
    g_setup.effective_dpi = 300;
    g_setup.word1 = 1;
    g_setup.word2 = 0;
    if (LoadStringA(0, kOnText, g_setup.on_text, kNameSize) <= 0) str_copy(g_setup.on_text, " on ");
}

void copy_name(char* field, const char* text) {
    field[0] = 0;
    if (text) std::snprintf(field, kNameSize, "%s", text);
}

// The printer's value rounded from 0.1 mm to mm.
int tenths_to_mm(long tenths) { return static_cast<int>((std::labs(tenths) + 5) / 10); }

// Dots per inch of a side of the given dots and mm; the default when the paper side is 0.
int resolution_of(int dots, int mm) {
    if (mm <= 0) return 300;
    const int dpi = static_cast<int>((static_cast<long>(dots) * 254 / mm + 5) / 10);
    return dpi > 0 ? dpi : 300;
}

int scaling_of(LONG exponent) { return exponent >= 0 && exponent <= 10 ? 1 << exponent : 1; }

int round_half(double v) { return static_cast<int>(v + 0.5); }

// Whether the text names ports of the device only (every comma-separated part is one of them).
bool names_ports(const char* ports, const char* text) {
    const std::vector<std::string> known = prn_port_list(ports);
    const std::vector<std::string> parts = prn_port_list(text);
    if (parts.empty()) return false;
    for (const std::string& part : parts) {
        const bool found = std::any_of(known.begin(), known.end(), [&](const std::string& k) {
            return !k.empty() && str_compare_nocase(k.c_str(), part.c_str()) == 0;
        });
        if (!found) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> prn_port_list(const char* ports) {
    std::vector<std::string> out;
    std::string part;
    for (const char* p = ports ? ports : "";; ++p) {
        if (*p == ',' || !*p) {
            while (!part.empty() && part.back() == ' ') part.pop_back();
            if (!part.empty()) out.push_back(part);
            part.clear();
            if (!*p) break;
        } else if (*p != ' ' || !part.empty()) {
            part += *p;
        }
    }
    return out;
}


int prn_reload_printer_fonts() { return font_reload_printer_fonts(nullptr); }

void prn_fill_device_services(DrawDeviceServices* services) {
    if (!services) return;
    services->prn_dpi_x = [] { return static_cast<float>(prn_dpi_x()); };
    services->prn_dpi_y = [] { return static_cast<float>(prn_dpi_y()); };
    services->prn_paper_width_mm = prn_paper_width_mm;
    services->prn_paper_height_mm = prn_paper_height_mm;
    services->prn_page_width_dots = prn_page_width_dots;
    services->prn_page_height_dots = prn_page_height_dots;
    services->prn_printable_dots = prn_printable_dots;
}

// ---- Life cycle ----

int prn_init() {
    font_install_printer_services(&kFontPrinterServices);
    if (!g_initialised) {
        set_defaults();
        g_initialised = true;
        if (!prn_find_default()) return 1;
    } else if (g_setup.no_printer) {
        return 1;
    }
    return prn_query(0);
}

void prn_reset() {
    free_papers();
    g_setup = PrinterSetup{};
    g_initialised = false;
}

int prn_find_default() {
    char entry[kEntrySize] = "";
    settings_get_string("Printer", entry, kNameSize, "");
    if (!entry[0]) GetProfileStringA("windows", "device", "", entry, kEntrySize);
    if (!entry[0]) {
        // The first installed device, with its driver and ports.
        char keys[kEntrySize] = "";
        GetProfileStringA("devices", nullptr, "", keys, kEntrySize);
        char value[kEntrySize] = "";
        if (keys[0] && GetProfileStringA("devices", keys, "", value, kEntrySize) > 0) {
            const std::string joined = std::string(keys) + "," + value;
            std::snprintf(entry, kEntrySize, "%s", joined.c_str());
        }
    }
    char* first = std::strchr(entry, ',');
    char* second = first ? std::strchr(first + 1, ',') : nullptr;
    if (!second) {
        g_setup.no_printer = 1;
        return 0;
    }
    *first = 0;
    *second = 0;
    char driver_of_device[kNameSize];
    char ports[kEntrySize];
    const char* port = str_trim(second + 1);
    copy_name(g_setup.device, str_trim(entry));
    copy_name(g_setup.driver, str_trim(first + 1));
    // A saved file choice stands where the port stands: it is a port only when the device has it.
    if (*port && prn_device_ports(g_setup.device, driver_of_device, ports, kEntrySize) && !names_ports(ports, port)) {
        g_setup.port[0] = 0;
        copy_name(g_setup.output_file, port);
        g_setup.to_port = 0;
    } else {
        copy_name(g_setup.port, port);
        g_setup.output_file[0] = 0;
        g_setup.to_port = 1;
    }
    g_setup.no_printer = 0;
    return 1;
}

int prn_device_ports(const char* device, char* driver, char* ports, int ports_size) {
    if (!device || !*device || !driver || !ports || ports_size <= 0) return 0;
    char entry[kEntrySize * 2] = "";
    if (GetProfileStringA("devices", device, "", entry, sizeof entry) == 0) return 0;
    char* comma = std::strchr(entry, ',');
    if (!comma) return 0;
    *comma = 0;
    copy_name(driver, str_trim(entry));
    std::snprintf(ports, static_cast<std::size_t>(ports_size), "%s", str_trim(comma + 1));
    return 1;
}

int prn_set_current(const char* device, const char* driver, const char* port, const char* output_file) {
    if (!device || !*device || !driver) return 0;
    copy_name(g_setup.device, device);
    copy_name(g_setup.driver, driver);
    copy_name(g_setup.port, port ? port : "");
    if (output_file) copy_name(g_setup.output_file, output_file);
    g_setup.no_printer = 0;
    return 1;
}

int prn_save_choice() {
    if (!g_setup.device[0] || !g_setup.driver[0]) return 0;
    char value[kEntrySize];
    std::snprintf(value, sizeof value, "%s,%s,%s", g_setup.device, g_setup.driver,
                  g_setup.to_port ? g_setup.port : g_setup.output_file);
    return settings_set_string("Printer", value);
}

int prn_query(HWND owner) {
    DrawContext* info = prn_create_dc(0);
    if (!info) return 0;
    const HDC dc = info->dc;
    SetMapMode(dc, MM_LOMETRIC);
    POINT page{};
    Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &page);
    g_setup.page_width_dots = page.x;
    g_setup.page_height_dots = page.y;
    POINT tenths = page;
    DPtoLP(dc, &tenths, 1);
    g_setup.paper_width_mm = tenths_to_mm(tenths.x);
    g_setup.paper_height_mm = tenths_to_mm(tenths.y);
    POINT offset{};
    Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset);
    DPtoLP(dc, &offset, 1);
    g_setup.offset_x_mm = tenths_to_mm(offset.x);
    g_setup.offset_y_mm = tenths_to_mm(offset.y);
    POINT scaling{};
    Escape(dc, GETSCALINGFACTOR, 0, nullptr, &scaling);
    g_setup.scaling_x = scaling_of(scaling.x);
    g_setup.scaling_y = scaling_of(scaling.y);
    // A paper side of 0 mm would divide by zero: such a printer keeps 300 dpi.
    g_setup.dpi_x = resolution_of(g_setup.page_width_dots, g_setup.paper_width_mm);
    g_setup.dpi_y = resolution_of(g_setup.page_height_dots, g_setup.paper_height_mm);
    g_setup.effective_dpi = std::max(g_setup.dpi_x / g_setup.scaling_x, 1);
    g_setup.banding = (GetDeviceCaps(dc, RASTERCAPS) & RC_BANDING) ? 1 : 0;
    prn_delete_dc(info);

    g_setup.landscape = g_setup.paper_height_mm < g_setup.paper_width_mm ? 1 : 0;
    g_setup.margins = g_setup.landscape ? kLandscapeMargins : kPortraitMargins;
    g_setup.left_shift = g_setup.margins.left - g_setup.offset_x_mm;
    g_setup.top_shift = g_setup.margins.top - g_setup.offset_y_mm;
    g_setup.paper_width_in = g_setup.paper_width_mm / 25.4f;
    g_setup.paper_height_in = g_setup.paper_height_mm / 25.4f;
    prn_query_papers(owner);
    return 1;
}

int prn_query_papers(HWND) {
    const char* port = g_setup.to_port ? g_setup.port : g_setup.output_file;
    const int count = DeviceCapabilitiesA(g_setup.device, port, DC_PAPERNAMES, nullptr, nullptr);
    // A failed count (-1) or none leaves the list as it was.
    if (count <= 0) return 0;
    auto* ids = static_cast<WORD*>(mem_alloc(static_cast<DWORD>(count) * sizeof(WORD)));
    auto* names = static_cast<char*>(mem_alloc(static_cast<DWORD>(count) * kPaperNameSize));
    auto* sizes = static_cast<POINT*>(mem_alloc(static_cast<DWORD>(count) * sizeof(POINT)));
    // All three arrays or none: a count never stands beside a missing array.
    if (!ids || !names || !sizes) {
        mem_free(ids);
        mem_free(names);
        mem_free(sizes);
        return 0;
    }
    free_papers();
    DeviceCapabilitiesA(g_setup.device, port, DC_PAPERS, reinterpret_cast<LPSTR>(ids), nullptr);
    DeviceCapabilitiesA(g_setup.device, port, DC_PAPERNAMES, names, nullptr);
    DeviceCapabilitiesA(g_setup.device, port, DC_PAPERSIZE, reinterpret_cast<LPSTR>(sizes), nullptr);
    g_setup.paper_count = count;
    g_setup.paper_ids = ids;
    g_setup.paper_names = names;
    g_setup.paper_sizes = sizes;
    return 1;
}

// ---- Printer contexts ----

DrawContext* prn_create_dc(int device_context) {
    const char* output = g_setup.to_port ? g_setup.port : g_setup.output_file;
    const HDC dc = device_context ? CreateDCA(g_setup.driver, g_setup.device, output, nullptr)
                                  : CreateICA(g_setup.driver, g_setup.device, output, nullptr);
    if (!dc) return nullptr;
    DrawContext* context = dc_create(0, dc);
    if (!context) {
        DeleteDC(dc);
        return nullptr;
    }
    context->screen = 0;
    context->printer = 1;
    context->colour_mode = 0;
    const HDC screen = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    const int screen_dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) DeleteDC(screen);
    if (screen_dpi > 0) context->zoom = static_cast<float>(GetDeviceCaps(dc, LOGPIXELSY)) / static_cast<float>(screen_dpi);
    return context;
}

int prn_delete_dc(DrawContext* context) {
    if (!context || !context->printer || !context->dc) return 0;
    const HDC dc = context->dc;
    dc_destroy(context);  // empties the scaled fonts; the DC is not the context's to release
    DeleteDC(dc);
    return 1;
}

// ---- Page values ----

int prn_printable_mm(Rect* out) {
    if (!out) return 0;
    *out = Rect{kInsetMm, kInsetMm, g_setup.paper_width_mm - g_setup.margins.left - g_setup.margins.right - kInsetMm,
                g_setup.paper_height_mm - g_setup.margins.top - g_setup.margins.bottom - kInsetMm};
    return 1;
}

int prn_inset_mm() { return kInsetMm; }

int prn_printable_dots(Rect* out) {
    Rect mm{};
    if (!prn_printable_mm(&mm)) return 0;
    const auto x = [](int v) { return static_cast<std::int16_t>(prn_mm_to_dots_x(v + g_setup.left_shift)); };
    const auto y = [](int v) { return static_cast<std::int16_t>(prn_mm_to_dots_y(v + g_setup.top_shift)); };
    *out = Rect{x(mm.x0), y(mm.y0), x(mm.x1), y(mm.y1)};
    return 1;
}

int prn_no_printer() { return g_setup.no_printer; }
const char* prn_device_name() { return g_setup.device; }
const char* prn_driver_name() { return g_setup.driver; }
const char* prn_port() { return g_setup.port; }
const char* prn_output_file() { return g_setup.output_file; }
int prn_to_port() { return g_setup.to_port; }
const char* prn_on_text() { return g_setup.on_text; }

void prn_set_output(int to_port, const char* output_file) {
    g_setup.to_port = to_port ? 1 : 0;
    if (output_file) copy_name(g_setup.output_file, output_file);
}

char* prn_description(char* out) {
    if (!out) return nullptr;
    std::snprintf(out, 3 * kNameSize, "%s%s%s", g_setup.device, g_setup.on_text,
                  g_setup.to_port || !g_setup.output_file[0] ? g_setup.port : g_setup.output_file);
    return out;
}

char* prn_orientation_name(char* out) {
    if (!out) return nullptr;
    out[0] = 0;
    if (LoadStringA(0, g_setup.paper_height_mm < g_setup.paper_width_mm ? kLandscape : kPortrait, out, kNameSize) <= 0)
        out[0] = 0;
    return out;
}

int prn_page_width_dots() { return g_setup.page_width_dots; }
int prn_page_height_dots() { return g_setup.page_height_dots; }
float prn_paper_width_in() { return g_setup.paper_width_in; }
float prn_paper_height_in() { return g_setup.paper_height_in; }
int prn_paper_width_mm() { return g_setup.paper_width_mm; }
int prn_paper_height_mm() { return g_setup.paper_height_mm; }
int prn_offset_x_mm() { return g_setup.offset_x_mm; }
int prn_offset_y_mm() { return g_setup.offset_y_mm; }
int prn_is_landscape() { return g_setup.landscape; }
int prn_dpi_x() { return g_setup.dpi_x; }
int prn_dpi_y() { return g_setup.dpi_y; }
int prn_effective_dpi() { return g_setup.effective_dpi; }
int prn_uses_banding() { return g_setup.banding; }
LONG prn_setup_word1() { return g_setup.word1; }
LONG prn_setup_word2() { return g_setup.word2; }
int prn_margin_left_mm() { return g_setup.margins.left; }
int prn_margin_right_mm() { return g_setup.margins.right; }
int prn_margin_top_mm() { return g_setup.margins.top; }
int prn_margin_bottom_mm() { return g_setup.margins.bottom; }

// ---- Conversions (a resolution of 0 counts as 1) ----

namespace {
double res(int dpi) { return dpi > 0 ? dpi : 1; }
}  // namespace

int prn_mm_to_dots_x(int mm) { return round_half(static_cast<std::int16_t>(mm) * res(g_setup.dpi_x) / 25.4); }
int prn_mm_to_dots_y(int mm) { return round_half(static_cast<std::int16_t>(mm) * res(g_setup.dpi_y) / 25.4); }
int prn_dots_to_mm_x(int dots) { return round_half(static_cast<std::int16_t>(dots) * 25.4 / res(g_setup.dpi_x)); }
int prn_dots_to_mm_y(int dots) { return round_half(static_cast<std::int16_t>(dots) * 25.4 / res(g_setup.dpi_y)); }
int prn_inches_to_dots_x(float inches) { return round_half(inches * res(g_setup.dpi_x)); }
int prn_inches_to_dots_y(float inches) { return round_half(inches * res(g_setup.dpi_y)); }
float prn_dots_to_inches_x(int dots) { return static_cast<float>(static_cast<std::int16_t>(dots) / res(g_setup.dpi_x)); }
float prn_dots_to_inches_y(int dots) { return static_cast<float>(static_cast<std::int16_t>(dots) / res(g_setup.dpi_y)); }

// ---- Paper list ----

int prn_paper_count() { return g_setup.paper_count; }
const WORD* prn_paper_ids() { return g_setup.paper_ids; }
const char* prn_paper_names() { return g_setup.paper_names; }
const POINT* prn_paper_sizes() { return g_setup.paper_sizes; }

// ---- The printer's own set-up ----

int prn_driver_setup(HWND owner) {
    const LONG size = DocumentPropertiesA(owner, 0, g_setup.device, nullptr, nullptr, 0);
    if (size <= kMinSetupRecord) return 0;
    auto* record = static_cast<DEVMODEA*>(mem_alloc(static_cast<DWORD>(size)));
    if (!record) return 0;
    int confirmed = 0;
    if (DocumentPropertiesA(owner, 0, g_setup.device, record, record, DM_PROMPT | DM_COPY) == IDOK) {
        confirmed = 1;
        DocumentPropertiesA(owner, 0, g_setup.device, nullptr, record, DM_MODIFY | DM_UPDATE);
    }
    mem_free(record);
    return confirmed;
}
