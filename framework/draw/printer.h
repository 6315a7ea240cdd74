// Printer set-up: the framework's knowledge of the current printer (device, driver, and port or
// output file), taken from the settings (`Printer`) or from WIN.INI, the page values derived from
// what the printer reports, the paper list, conversions between millimetres, inches and printer
// dots, and printer DrawContexts. The dialog " Choose a printer " lives with the other dialogs
// (framework/window/prndlg.h); print jobs in framework/window/prnjob.h.
//
// The printer's own set-up (what a driver's dialog did) is the layer's set-up service
// (DocumentPropertiesA); its papers come from DeviceCapabilitiesA. No library is loaded.
//
// Values after prn_init and before any query: A4 (210 x 297 mm), 2400 x 3300 dots, 300 dpi,
// scaling 1, margins 8, 11, 9, 9 mm (left, right, top, bottom), to a port, no paper list.
#pragma once

#include <string>
#include <vector>

#include "framework/draw/dc.h"
#include "framework/draw/rect.h"
#include "platform/types.h"

// Texts of the set-up hold at most this many characters.
inline constexpr int PRN_NAME_MAX = 79;

// Rebuilds the font table's printer face list after the printer changed.
int prn_reload_printer_fonts();

// The drawing context's entries for printer contexts (the other entries are left as they are).
void prn_fill_device_services(DrawDeviceServices* services);

// ---- Life cycle ----
// Once per run: the defaults, the " on " text, the default printer and, when there is one, its
// query. 0 when a printer is configured but could not be queried (the next call tries again).
int prn_init();
// Forgets everything (tests; the settings changed): the next prn_init starts again.
void prn_reset();
int prn_find_default();
// The device's WIN.INI [devices] entry: driver (the part before the first comma, at most 79
// characters) and port list (the rest). 0 when missing, empty or without a comma.
int prn_device_ports(const char* device, char* driver, char* ports, int ports_size);
// The ports of a comma-separated list, trimmed, empty ones left out.
std::vector<std::string> prn_port_list(const char* ports);
int prn_save_choice();
int prn_query(HWND owner);
int prn_query_papers(HWND owner);
// Makes the device, driver and port current (a null port: printing to the file given).
int prn_set_current(const char* device, const char* driver, const char* port, const char* output_file);

// ---- Printer contexts ----
DrawContext* prn_create_dc(int device_context);
int prn_delete_dc(DrawContext* context);

// ---- Page values ----
int prn_printable_mm(Rect* out);
int prn_inset_mm();
int prn_printable_dots(Rect* out);
int prn_no_printer();
const char* prn_device_name();
const char* prn_driver_name();
const char* prn_port();
const char* prn_output_file();
int prn_to_port();
void prn_set_output(int to_port, const char* output_file);
char* prn_description(char* out);        // device + " on " + port (or the output file)
char* prn_orientation_name(char* out);   // "portrait" / "landscape" (strings 22222, 22223)
const char* prn_on_text();

int prn_page_width_dots();
int prn_page_height_dots();
float prn_paper_width_in();
float prn_paper_height_in();
int prn_paper_width_mm();
int prn_paper_height_mm();
int prn_offset_x_mm();
int prn_offset_y_mm();
int prn_is_landscape();
int prn_dpi_x();
int prn_dpi_y();
int prn_effective_dpi();
int prn_uses_banding();
LONG prn_setup_word1();
LONG prn_setup_word2();
int prn_margin_left_mm();
int prn_margin_right_mm();
int prn_margin_top_mm();
int prn_margin_bottom_mm();

// ---- Conversions (16-bit arguments; integer results add 0.5 and truncate) ----
int prn_mm_to_dots_x(int mm);
int prn_mm_to_dots_y(int mm);
int prn_dots_to_mm_x(int dots);
int prn_dots_to_mm_y(int dots);
int prn_inches_to_dots_x(float inches);
int prn_inches_to_dots_y(float inches);
float prn_dots_to_inches_x(int dots);
float prn_dots_to_inches_y(int dots);

// ---- Paper list (count 0 and null arrays until read; all three arrays or none) ----
int prn_paper_count();
const WORD* prn_paper_ids();
const char* prn_paper_names();  // 64 characters each
const POINT* prn_paper_sizes();  // 0.1 mm

// The printer's own set-up: 1 when the user confirmed it (and the device's defaults changed).
int prn_driver_setup(HWND owner);
