// The printer devices: WIN.INI's [devices] entries with the built-in drivers' defaults and each
// device's PRINTERS.INI section, the papers, DeviceCapabilitiesA and the set-up service
// DocumentPropertiesA (what a driver's own set-up dialog did).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include "platform/gdi/printer_internal.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/profile.h"
#include "platform/script/script.h"
#include "platform/user/user.h"

namespace gdi::prn {

namespace {

// Paper sizes in 0.1 mm, portrait.
constexpr std::array<Paper, 5> kPapers{{
    {DMPAPER_A4, "A4", 2100, 2970},
    {DMPAPER_LETTER, "Letter", 2159, 2794},
    {DMPAPER_LEGAL, "Legal", 2159, 3556},
    {DMPAPER_A3, "A3", 2970, 4200},
    {DMPAPER_A5, "A5", 1480, 2100},
}};

constexpr char kSettingsFile[] = "PRINTERS.INI";
// Limits of the values a device may have; anything outside falls back to the driver's default.
constexpr int kMinDpi = 72;
// The upper limit also keeps page sizes moderate: the largest paper, A3, comes to 14031 by 19843
// dots at 1200 dpi.
constexpr int kMaxDpi = 1200;
constexpr int kMaxCopies = 99;
constexpr std::size_t kEntrySize = 512;  // one [devices] value or PRINTERS.INI value
constexpr std::size_t kPaperNameSize = 64;  // DC_PAPERNAMES entries

struct DriverInfo {
    const char* name;
    Driver driver;
};
// The first part of a [devices] value is matched against these names without regard to case; an
// entry naming another driver is no device at all.
constexpr std::array<DriverInfo, 2> kDrivers{{{"PDF", Driver::Pdf}, {"PNG", Driver::Png}}};

// Strips blanks and tabs at both ends; a text of nothing else comes back empty.
std::string trim(std::string s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.back())) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && blank(s[i])) ++i;
    return s.substr(i);
}

// Splits at each comma and keeps empty parts, so "PDF,FILE:,PDF:" gives three parts, "PDF," gives
// "PDF" and an empty one, and an empty text gives one empty part. Callers must deal with the empty
// ones.
std::vector<std::string> split_commas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

// The device's name is the section. A missing section or key answers def, so a device without a
// section keeps its driver's defaults.
int setting(const std::string& device, const char* key, int def) {
    return static_cast<int>(GetPrivateProfileIntA(device.c_str(), key, def, kSettingsFile));
}

bool valid_dpi(int dpi) { return dpi >= kMinDpi && dpi <= kMaxDpi; }
bool valid_orientation(int o) { return o == DMORIENT_PORTRAIT || o == DMORIENT_LANDSCAPE; }

// An inch is 254 tenths of a millimetre. A4 at 300 dpi is 2100 * 300 / 254 = 2480.3, so 2480 dots
// wide, and 3507.9, so 3508 dots high.
long dots(int tenth_mm, int dpi) { return std::lround(static_cast<double>(tenth_mm) * dpi / 254.0); }

}  // namespace

// Answers null for an id outside the table. The Device methods below use the result without a
// test, so whatever sets Device::paper must check the id here first, as find_device, apply and
// prompt_setup do.
const Paper* find_paper(int id) {
    for (const Paper& p : kPapers)
        if (p.id == id) return &p;
    return nullptr;
}

// The table holds portrait sizes, so landscape swaps the two sides here and in paper_height;
// everything measured in dots follows from that swap.
int Device::paper_width() const {
    const Paper* p = find_paper(paper);
    return orientation == DMORIENT_LANDSCAPE ? p->height : p->width;
}

int Device::paper_height() const {
    const Paper* p = find_paper(paper);
    return orientation == DMORIENT_LANDSCAPE ? p->width : p->height;
}

int Device::physical_width() const { return static_cast<int>(dots(paper_width(), dpi)); }
int Device::physical_height() const { return static_cast<int>(dots(paper_height(), dpi)); }

// Describes the printable area, not the sheet: the offsets come off both sides. The millimetres
// are worked out from the remaining dots, so they shrink with the margin: A4 at 300 dpi with
// OffsetX 50 is 2480 - 100 = 2380 dots wide, which is 202 mm.
DeviceCaps Device::caps() const {
    DeviceCaps c;
    c.technology = DT_RASPRINTER;
    c.width_px = physical_width() - 2 * offset_x;
    c.height_px = physical_height() - 2 * offset_y;
    c.width_mm = static_cast<int>(std::lround(c.width_px * 25.4 / dpi));
    c.height_mm = static_cast<int>(std::lround(c.height_px * 25.4 / dpi));
    c.dpi_x = c.dpi_y = dpi;
    c.bits_pixel = 24;
    c.planes = 1;
    c.raster_caps = RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
                    RC_STRETCHBLT | RC_STRETCHDIB | (banding ? RC_BANDING : 0);
    c.offset_x = offset_x;
    c.offset_y = offset_y;
    return c;
}

void Device::to_devmode(DEVMODEA& out) const {
    out = DEVMODEA{};
    // At most 31 characters are copied; since the record was cleared first, the name always ends
    // in a zero.
    const std::size_t n = std::min(name.size(), static_cast<std::size_t>(CCHDEVICENAME - 1));
    std::memcpy(out.dmDeviceName, name.data(), n);
    out.dmSpecVersion = 0x0401;
    out.dmDriverVersion = 0x0100;
    out.dmSize = sizeof(DEVMODEA);
    out.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES | DM_PRINTQUALITY |
                   DM_YRESOLUTION;
    out.dmOrientation = orientation;
    out.dmPaperSize = paper;
    // Length and width are the portrait sizes whatever the orientation, which has its own field:
    // A4 landscape still gives 2970 and 2100.
    out.dmPaperLength = static_cast<short>(find_paper(paper)->height);
    out.dmPaperWidth = static_cast<short>(find_paper(paper)->width);
    out.dmScale = 100;
    out.dmCopies = static_cast<short>(copies);
    out.dmPrintQuality = static_cast<short>(dpi);
    out.dmYResolution = static_cast<short>(dpi);
    out.dmColor = 2;  // colour
    out.dmDuplex = 1;
}

// Merges the record into the device field by field: a value counts when its dmFields bit is set
// and it passes the same checks as the settings file, otherwise the device keeps what it had. The
// fields read here all lie before dmFormName, at byte 70, so a record that claims a smaller dmSize
// changes nothing.
void Device::apply(const DEVMODEA& in) {
    // A record from outside counts only as far as it says it reaches.
    if (in.dmSize < offsetof(DEVMODEA, dmFormName)) return;
    if ((in.dmFields & DM_ORIENTATION) && valid_orientation(in.dmOrientation)) orientation = in.dmOrientation;
    if ((in.dmFields & DM_PAPERSIZE) && find_paper(in.dmPaperSize)) paper = in.dmPaperSize;
    // Too many copies are cut to the limit (150 becomes 99), while zero or a negative count is
    // ignored.
    if ((in.dmFields & DM_COPIES) && in.dmCopies >= 1) copies = std::min<int>(in.dmCopies, kMaxCopies);
    if ((in.dmFields & DM_PRINTQUALITY) && valid_dpi(in.dmPrintQuality)) dpi = in.dmPrintQuality;
}

bool find_device(const char* name, const char* driver, Device& out) {
    if (!name || !*name) return false;
    char entry[kEntrySize];
    if (GetProfileStringA("devices", name, "", entry, sizeof entry) == 0) return false;
    std::vector<std::string> parts = split_commas(entry);
    // A usable entry needs a driver and at least one port. Empty ports are dropped below, so
    // "PDF,," passes this test but fails the later one.
    if (parts.size() < 2) return false;
    const DriverInfo* info = nullptr;
    for (const DriverInfo& d : kDrivers)
        if (lstrcmpiA(d.name, parts[0].c_str()) == 0) info = &d;
    if (!info || (driver && *driver && lstrcmpiA(driver, parts[0].c_str()) != 0)) return false;
    Device d;
    d.name = name;
    d.driver_name = parts[0];
    d.driver = info->driver;
    for (std::size_t k = 1; k < parts.size(); ++k)
        if (!parts[k].empty()) d.ports.push_back(parts[k]);
    if (d.ports.empty()) return false;

    // Resolution, paper and orientation come before the offsets, because the limit for the offsets
    // is measured in dots of the finished page. An unacceptable value leaves the default in place.
    if (const int dpi = setting(d.name, "Resolution", d.dpi); valid_dpi(dpi)) d.dpi = dpi;
    if (const int paper = setting(d.name, "Paper", d.paper); find_paper(paper)) d.paper = static_cast<short>(paper);
    if (const int o = setting(d.name, "Orientation", d.orientation); valid_orientation(o))
        d.orientation = static_cast<short>(o);
    // Copies are pulled to the nearest limit instead of falling back: 0 becomes 1 and 500 becomes
    // 99.
    d.copies = std::clamp(setting(d.name, "Copies", d.copies), 1, kMaxCopies);
    d.banding = setting(d.name, "Banding", 0) != 0;
    // The unprintable margin stays well inside the page.
    const int shortest = std::min(d.physical_width(), d.physical_height());
    // A quarter of the shorter side at most, taken off twice, leaves at least half of that side
    // printable. For A4 at 300 dpi the limit is 2480 / 4 = 620 dots, so an OffsetX of 700 becomes
    // 620.
    d.offset_x = std::clamp(setting(d.name, "OffsetX", 0), 0, shortest / 4);
    d.offset_y = std::clamp(setting(d.name, "OffsetY", 0), 0, shortest / 4);
    out = std::move(d);
    return true;
}

// Writes the four values that apply and prompt_setup can change; offsets and banding stay as the
// file has them. The first failed write stops the rest, and keys written before it remain.
bool save_device(const Device& d) {
    const auto put = [&](const char* key, int value) {
        return WritePrivateProfileStringA(d.name.c_str(), key, std::to_string(value).c_str(), kSettingsFile) != FALSE;
    };
    return put("Paper", d.paper) && put("Orientation", d.orientation) && put("Copies", d.copies) &&
           put("Resolution", d.dpi);
}

bool is_port(const Device& device, const char* output) {
    if (!output || !*output) return true;  // no output named: the device's first port
    // A list of the device's ports (as [windows] device= may give) is a port too.
    for (const std::string& name : split_commas(output)) {
        // Each name in the list must be a port of the device; a single unknown one makes the whole
        // text something other than a port.
        const bool known = std::any_of(device.ports.begin(), device.ports.end(),
                                       [&](const std::string& p) { return lstrcmpiA(p.c_str(), name.c_str()) == 0; });
        if (!known) return false;
    }
    return true;
}

}  // namespace gdi::prn

using namespace gdi::prn;

// No buffer length is passed, so the caller must size output itself, usually by asking for the
// count with a null output first. The five papers need 10 bytes for DC_PAPERS and 320 for
// DC_PAPERNAMES.
int DeviceCapabilitiesA(LPCSTR device_name, LPCSTR, WORD capability, LPSTR output, const DEVMODEA* devmode) {
    Device device;
    if (!find_device(device_name, nullptr, device)) return -1;
    // Works on the local copy, so nothing is stored. Of the answers below, DC_ENUMRESOLUTIONS
    // alone depends on it.
    if (devmode) device.apply(*devmode);
    const int count = static_cast<int>(kPapers.size());
    switch (capability) {
        case DC_FIELDS:
            return static_cast<int>(DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES |
                                    DM_PRINTQUALITY | DM_YRESOLUTION);
        case DC_PAPERS:
            if (output)
                for (int k = 0; k < count; ++k) {
                    const WORD id = static_cast<WORD>(kPapers[k].id);
                    // Copied bytewise because output is a plain character pointer and need not be
                    // aligned for a WORD.
                    std::memcpy(output + k * sizeof(WORD), &id, sizeof id);
                }
            return count;
        case DC_PAPERNAMES:
            if (output)
                for (int k = 0; k < count; ++k) {
                    char* slot = output + k * kPaperNameSize;
                    // Clearing all 64 bytes and copying at most 63 keeps each name terminated.
                    std::memset(slot, 0, kPaperNameSize);
                    std::strncpy(slot, kPapers[k].name, kPaperNameSize - 1);
                }
            return count;
        case DC_PAPERSIZE:
            if (output)
                for (int k = 0; k < count; ++k) {
                    const POINT size{kPapers[k].width, kPapers[k].height};
                    std::memcpy(output + k * sizeof(POINT), &size, sizeof size);
                }
            return count;
        case DC_ENUMRESOLUTIONS:
            if (output) {
                const LONG pair[2]{device.dpi, device.dpi};
                std::memcpy(output, pair, sizeof pair);
            }
            return 1;
        case DC_SIZE: return sizeof(DEVMODEA);
        case DC_EXTRA: return 0;
        case DC_VERSION: return 0x0401;
        case DC_DRIVER: return 0x0100;
        case DC_ORIENTATION: return 90;  // landscape turns the page counter-clockwise
        case DC_COPIES: return kMaxCopies;
        default: return -1;
    }
}

namespace {

// prompt_setup goes on to use the values it has checked without a second test, so this must not
// return, and neither may script_fail.
[[noreturn]] void bad_setup_line(const ScriptCommand& cmd, const std::string& problem) {
    script_fail("script line " + std::to_string(cmd.line) + " (printer-setup): " + problem);
}

// The user's side of the set-up: the next script line decides. Answers IDOK or IDCANCEL and
// changes the device only for OK.
int prompt_setup(Device& device) {
    ScriptCommand cmd;
    if (!script_take("printer-setup", cmd)) {
        const std::string what = "printer set-up of \"" + device.name + "\"";
        script_exhausted(what.c_str());
    }
    // Lower-casing the ASCII letters lets "OK" or "Landscape" match; the log line shows the
    // lower-cased answer too.
    for (std::string& word : cmd.args)
        for (char& c : word) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (cmd.args.empty() || (cmd.args[0] != "ok" && cmd.args[0] != "cancel"))
        bad_setup_line(cmd, "the answer must be ok or cancel");
    // Settings collect in a copy, so a cancelled set-up leaves the caller's device as it was,
    // though its settings are still checked and logged.
    Device chosen = device;
    // After the answer the words come in pairs: "ok paper 9 orientation landscape" is read at k =
    // 1 and k = 3. "ok paper" has no word at k + 1 and fails.
    for (std::size_t k = 1; k < cmd.args.size(); k += 2) {
        if (k + 1 >= cmd.args.size()) bad_setup_line(cmd, "\"" + cmd.args[k] + "\" needs a value");
        const std::string& key = cmd.args[k];
        const std::string& value = cmd.args[k + 1];
        if (key == "paper") {
            // Text that is not a number gives 0, which is no paper's id and so is refused.
            const int id = std::atoi(value.c_str());
            if (!find_paper(id)) bad_setup_line(cmd, "the printer has no paper " + value);
            chosen.paper = static_cast<short>(id);
        } else if (key == "orientation") {
            if (value != "portrait" && value != "landscape") bad_setup_line(cmd, "orientation is portrait or landscape");
            chosen.orientation = value == "portrait" ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
        } else {
            bad_setup_line(cmd, "unknown setting \"" + key + "\"");
        }
    }
    const bool ok = cmd.args[0] == "ok";
    script_log("printer-setup " + device.name + " | paper " + std::to_string(chosen.paper) + " " +
               find_paper(chosen.paper)->name + " | " +
               (chosen.orientation == DMORIENT_LANDSCAPE ? "landscape" : "portrait") + " | " + cmd.args[0]);
    if (ok) device = chosen;
    return ok ? IDOK : IDCANCEL;
}

}  // namespace

// The steps build on each other: stored values, then the input record, then the user's answer,
// which therefore wins over the record. Only then is the result copied out and saved. As in is
// read before out is written, both may be the same record.
LONG DocumentPropertiesA(HWND, HANDLE, LPCSTR device_name, DEVMODEA* out, const DEVMODEA* in, DWORD mode) {
    Device device;
    if (!find_device(device_name, nullptr, device)) return -1;
    if (mode == 0) return sizeof(DEVMODEA);
    // Missing records are refused before the user is asked or anything is written.
    if (((mode & DM_COPY) && !out) || ((mode & DM_MODIFY) && !in)) return -1;
    if (mode & DM_MODIFY) device.apply(*in);
    if (mode & DM_PROMPT) {
        if (prompt_setup(device) != IDOK) return IDCANCEL;
    }
    if (mode & DM_COPY) device.to_devmode(*out);
    // The output record is already filled at this point, so -1 from a failed save does not mean
    // that out is unchanged.
    if ((mode & DM_UPDATE) && !save_device(device)) return -1;
    return IDOK;
}
