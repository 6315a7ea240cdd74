// Printers inside the drawing core: the device table (WIN.INI and PRINTERS.INI), printer DCs and
// the writers of the built-in drivers. Internal to platform/gdi.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/objects.h"
#include "platform/gdi/printer.h"

namespace gdi::prn {

// ---- Papers and devices (printer_devices.cpp) ----

struct Paper {
    short id;
    const char* name;
    int width, height;  // portrait, 0.1 mm
};
const Paper* find_paper(int id);

enum class Driver { Pdf, Png };

struct Device {
    std::string name;
    std::string driver_name;  // as WIN.INI spells it
    Driver driver = Driver::Pdf;
    std::vector<std::string> ports;
    int dpi = 300;
    short paper = DMPAPER_A4;
    short orientation = DMORIENT_PORTRAIT;
    int copies = 1;
    int offset_x = 0, offset_y = 0;  // dots, on each side
    bool banding = false;

    // The paper as it lies (landscape swaps the sides), in 0.1 mm, and the physical page in dots.
    int paper_width() const;
    int paper_height() const;
    int physical_width() const;
    int physical_height() const;
    DeviceCaps caps() const;
    // The device's values as a device mode record, and the fields of a record taken in (only the
    // valid ones; the record's dmSize is checked).
    void to_devmode(DEVMODEA& out) const;
    void apply(const DEVMODEA& in);
};

// The device of WIN.INI [devices] with its driver's defaults and its PRINTERS.INI values; false
// for a device that is not listed, has no port or names a driver the layer does not have. A
// driver name, when given, must be the device's.
bool find_device(const char* name, const char* driver, Device& out);
// Writes the set-up values into the device's PRINTERS.INI section.
bool save_device(const Device& device);
// Whether an output name is one of the device's ports (else it is a file chosen by the user).
bool is_port(const Device& device, const char* output);

// ---- Printer DCs (printer_job.cpp) ----

HDC create_dc(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init_data, bool info);
// A printer DC is going away: its job is aborted and its page freed.
void dc_gone(HDC dc);

// ---- Writers of the drivers (printer_output.cpp, printer_pdf.cpp) ----

// Where a job's files go: the spool directory (names by job and page numbers, created
// exclusively) or the one file the user chose.
struct Destination {
    bool to_file = false;
    std::string file;  // to_file: the chosen path
    int job = 0;       // spool: the job number
};

// One page as the DC recorded it: a metafile per band (the whole printable area on a printer
// that does not band), each to be played clipped to its band in the printable area's device
// coordinates. The raster form is made when a driver asks for it.
struct PageBand {
    RECT area;
    std::vector<std::uint8_t> bits;
};
struct Page {
    const Device* device = nullptr;
    std::vector<PageBand> bands;
    Surface* surface = nullptr;  // the physical page, white until rendered
    bool rendered = false;
};
// The page drawn by the layer's raster code (once per page).
const Surface& page_raster(Page& page);

class JobWriter {
public:
    virtual ~JobWriter() = default;
    // One page of the job.
    virtual bool page(Page& page) = 0;
    // The job is done; false when its output could not be completed (it is removed then).
    virtual bool finish() = 0;
    // Removes whatever the job wrote.
    virtual void discard() = 0;
    virtual const std::vector<std::string>& files() const = 0;
};

// Opens a job's output; null when the file cannot be made (nothing is left behind then).
std::unique_ptr<JobWriter> open_png_writer(const Device& device, const std::string& title, Destination& where);
std::unique_ptr<JobWriter> open_pdf_writer(const Device& device, const std::string& title, Destination& where);

// A file created exclusively in the spool directory for the name; -1 when it exists or cannot be
// made. open_job_file tries job numbers from 1 on until a name is free and sets where.job.
int open_spool_file(const std::string& name);
int open_job_file(Destination& where, const char* suffix);
// The chosen file, created or emptied.
int open_chosen_file(const std::string& path);
bool write_all(int fd, const void* data, std::size_t size);

}  // namespace gdi::prn
