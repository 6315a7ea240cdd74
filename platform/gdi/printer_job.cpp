// Printer DCs and their jobs: CreateDCA/CreateICA for the printers of WIN.INI, the printer
// escapes, banding and the abort procedure.
//
// A job runs from STARTDOC to ENDDOC (or ABORTDOC). Its DC records what is drawn on it as a
// metafile per band (one band, the printable area, on a printer that does not band): the state the
// DC had when the band began comes first, so that every band plays on its own. A page is put out
// when NEWFRAME ends it or when NEXTBAND has handed out its last band; the driver's writer then
// turns the recorded page into its files. The DC keeps a raster page the size of the physical page,
// device origin at the printable corner, so that clipping queries answer for the current band.
// Before every band and every page the abort procedure is called; when it answers 0 the job is
// dropped and everything it wrote is removed.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/gdi/metafile.h"
#include "platform/gdi/metafile_record.h"
#include "platform/gdi/printer_internal.h"
#include "platform/kernel/codepage.h"
#include "platform/user/user.h"

namespace gdi::prn {

namespace {

// A banding printer hands out each page in this many strips, top to bottom.
constexpr int kBandsPerPage = 4;

struct PrinterDc {
    Device device;
    bool info = false;
    Destination where;
    // The job.
    bool running = false;
    ABORTPROC abort_proc = nullptr;
    std::string title;
    int copies = 1;
    int band = 0;  // the next band of the page (banding printers)
    RECT band_area{};
    std::unique_ptr<Surface> surface;
    Page page;
    std::unique_ptr<JobWriter> writer;
};

std::map<HDC, std::unique_ptr<PrinterDc>>& printer_dcs() {
    static std::map<HDC, std::unique_ptr<PrinterDc>> dcs;
    return dcs;
}

std::vector<std::string>& last_files() {
    static std::vector<std::string> files;
    return files;
}

PrinterDc* find_printer(HDC dc) {
    auto& dcs = printer_dcs();
    const auto it = dcs.find(dc);
    return it == dcs.end() ? nullptr : it->second.get();
}

RECT printable_rect(const Device& d) {
    const DeviceCaps c = d.caps();
    return {0, 0, c.width_px, c.height_px};
}

// Clipping queries answer for the part of the printable area given (device units), or nothing.
void set_drawable(HDC handle, PrinterDc& p, const RECT* area) {
    DcObj* dc = find_dc(handle);
    if (!dc) return;
    dc->surface = area ? p.surface.get() : nullptr;
    dc->origin = {p.device.offset_x, p.device.offset_y};
    if (area) dc->visible = *area;
}

// Records the DC's current state into the recording just begun, by setting it again.
void record_state(HDC dc) {
    const int mode = GetMapMode(dc);
    POINT org{};
    SIZE ext{};
    SetMapMode(dc, mode);
    if (mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC) {
        GetWindowExtEx(dc, &ext);
        SetWindowExtEx(dc, ext.cx, ext.cy, nullptr);
        GetViewportExtEx(dc, &ext);
        SetViewportExtEx(dc, ext.cx, ext.cy, nullptr);
    }
    GetWindowOrgEx(dc, &org);
    SetWindowOrgEx(dc, org.x, org.y, nullptr);
    GetViewportOrgEx(dc, &org);
    SetViewportOrgEx(dc, org.x, org.y, nullptr);
    SetBkMode(dc, GetBkMode(dc));
    SetBkColor(dc, GetBkColor(dc));
    SetTextColor(dc, GetTextColor(dc));
    SetROP2(dc, GetROP2(dc));
    SetPolyFillMode(dc, GetPolyFillMode(dc));
    SetStretchBltMode(dc, GetStretchBltMode(dc));
    SetTextAlign(dc, GetTextAlign(dc));
    for (const UINT type : {OBJ_PEN, OBJ_BRUSH, OBJ_FONT}) SelectObject(dc, GetCurrentObject(dc, type));
    GetCurrentPositionEx(dc, &org);
    MoveToEx(dc, org.x, org.y, nullptr);
    // A clipping region kept from an earlier page: its box, in logical units, for the recording
    // only (the DC's own region stays as it is).
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (GetClipRgn(dc, region) == 1) {
        RECT box{};
        GetRgnBox(region, &box);
        POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
        DPtoLP(dc, corners, 2);
        if (MetafileRecorder* recorder = recording_metafile(dc))
            recorder->record(wmf::META_INTERSECTCLIPRECT, {std::max(corners[0].y, corners[1].y), std::max(corners[0].x, corners[1].x),
                                                           std::min(corners[0].y, corners[1].y), std::min(corners[0].x, corners[1].x)});
    }
    DeleteObject(region);
}

void begin_band(HDC handle, PrinterDc& p, const RECT& area) {
    p.band_area = area;
    set_drawable(handle, p, &area);
    metafile_record_dc(handle);
    record_state(handle);
}

void end_band(HDC handle, PrinterDc& p) {
    p.page.bands.push_back({p.band_area, metafile_take_recording(handle)});
}

void end_job(HDC handle, PrinterDc& p) {
    metafile_take_recording(handle);
    p.running = false;
    p.abort_proc = nullptr;
    p.band = 0;
    p.writer.reset();
    p.page = Page{};
    p.surface.reset();
    set_drawable(handle, p, nullptr);
}

void discard_job(HDC handle, PrinterDc& p) {
    if (p.writer) p.writer->discard();
    end_job(handle, p);
}

// The abort procedure's turn: 1 to go on, else the escape's answer (the job is then dropped). A
// script may take one step addressed to an open window first (the abort dialog's Cancel button,
// the question it asks). The procedure may run a message loop, which the DC or its job may not
// survive: callers look the DC up again afterwards.
int abort_check(HDC handle) {
    PrinterDc* p = find_printer(handle);
    if (!p->abort_proc) return 1;
    platform_script_window_step();
    p = find_printer(handle);
    if (!p || !p->running) return SP_ERROR;
    const bool go = p->abort_proc(handle, 0) != FALSE;
    p = find_printer(handle);
    if (!p || !p->running) return SP_ERROR;
    if (!go) {
        discard_job(handle, *p);
        return SP_APPABORT;
    }
    return 1;
}

// Puts the recorded page out (once per copy) and starts a blank one.
int put_page(HDC handle, PrinterDc& p) {
    for (int k = 0; k < p.copies; ++k)
        if (!p.writer->page(p.page)) {
            discard_job(handle, p);
            return SP_OUTOFDISK;
        }
    p.page.bands.clear();
    if (p.page.rendered) p.surface->fill(0xFFFFFF);
    p.page.rendered = false;
    return 1;
}

int start_doc(HDC handle, PrinterDc& p, int in_size, LPCSTR in) {
    if (p.info || p.running) return SP_ERROR;
    p.title.clear();
    if (in && in_size > 0) p.title.assign(in, strnlen(in, static_cast<std::size_t>(in_size)));
    p.surface = std::make_unique<Surface>(p.device.physical_width(), p.device.physical_height());
    p.page = Page{&p.device, {}, p.surface.get(), false};
    p.writer = p.device.driver == Driver::Pdf ? open_pdf_writer(p.device, p.title, p.where)
                                              : open_png_writer(p.device, p.title, p.where);
    if (!p.writer) {
        end_job(handle, p);
        return SP_OUTOFDISK;
    }
    p.running = true;
    p.band = 0;
    begin_band(handle, p, printable_rect(p.device));
    return 1;
}

int new_frame(HDC handle, PrinterDc& p) {
    if (!p.running) return SP_ERROR;
    if (const int go = abort_check(handle); go != 1) return go;
    // Bands handed out so far belong to this page; without any, the whole area was drawn.
    end_band(handle, p);
    p.band = 0;
    const int answer = put_page(handle, p);
    if (answer > 0) begin_band(handle, p, printable_rect(p.device));
    return answer;
}

int next_band(HDC handle, PrinterDc& p, RECT* out) {
    if (!p.running || !out) return SP_ERROR;
    const RECT all = printable_rect(p.device);
    const int count = p.device.banding ? kBandsPerPage : 1;
    // What was drawn since the band (or the page) began is the band's: drawing before the first
    // band of a page is dropped, as the bands repeat it.
    if (p.band == 0)
        metafile_take_recording(handle);
    else
        end_band(handle, p);
    if (p.band >= count) {
        // The page is complete.
        p.band = 0;
        *out = RECT{0, 0, 0, 0};
        const int answer = put_page(handle, p);
        if (answer > 0) begin_band(handle, p, all);
        return answer;
    }
    if (const int go = abort_check(handle); go != 1) return go;
    const int height = (all.bottom + count - 1) / count;
    const RECT band{0, p.band * height, all.right, std::min<LONG>(all.bottom, (p.band + 1) * height)};
    ++p.band;
    begin_band(handle, p, band);
    *out = band;
    return 1;
}

int end_doc(HDC handle, PrinterDc& p) {
    if (!p.running) return SP_ERROR;
    const bool ok = p.writer->finish();
    last_files() = p.writer->files();
    if (!ok) {
        p.writer->discard();
        last_files().clear();
    }
    end_job(handle, p);
    return ok ? 1 : SP_OUTOFDISK;
}

bool supported(int escape) {
    switch (escape) {
        case NEWFRAME: case ABORTDOC: case NEXTBAND: case QUERYESCSUPPORT: case SETABORTPROC: case STARTDOC:
        case ENDDOC: case GETPHYSPAGESIZE: case GETPRINTINGOFFSET: case GETSCALINGFACTOR: case SETCOPYCOUNT:
            return true;
        default: return false;
    }
}

}  // namespace

HDC create_dc(LPCSTR driver, LPCSTR device_name, LPCSTR output, const void* init_data, bool info) {
    auto p = std::make_unique<PrinterDc>();
    if (!find_device(device_name, driver, p->device)) return 0;
    if (init_data) p->device.apply(*static_cast<const DEVMODEA*>(init_data));
    p->info = info;
    p->copies = p->device.copies;
    if (!is_port(p->device, output)) {
        p->where.to_file = true;
        p->where.file = output;
    }
    const HDC handle = new_dc(info ? DcKind::Info : DcKind::Printer, p->device.caps());
    DcObj* dc = find_dc(handle);
    if (!dc) return 0;
    dc->display_device = false;
    printer_dcs()[handle] = std::move(p);
    return handle;
}

void dc_gone(HDC handle) {
    auto& dcs = printer_dcs();
    const auto it = dcs.find(handle);
    if (it == dcs.end()) return;
    if (it->second->running) discard_job(handle, *it->second);
    dcs.erase(it);
}

}  // namespace gdi::prn

using namespace gdi::prn;

int Escape(HDC handle, int escape, int in_size, LPCSTR in, void* out) {
    PrinterDc* p = find_printer(handle);
    if (!p) return -1;
    const auto put_point = [out](LONG x, LONG y) {
        if (!out) return -1;
        *static_cast<POINT*>(out) = POINT{x, y};
        return 1;
    };
    switch (escape) {
        case QUERYESCSUPPORT: {
            int code = 0;
            if (!in || in_size < static_cast<int>(sizeof code)) return 0;
            std::memcpy(&code, in, sizeof code);
            return supported(code) ? 1 : 0;
        }
        case SETABORTPROC:
            if (p->info) return SP_ERROR;
            p->abort_proc = reinterpret_cast<ABORTPROC>(const_cast<char*>(in));
            return 1;
        case STARTDOC: return start_doc(handle, *p, in_size, in);
        case NEWFRAME: return new_frame(handle, *p);
        case NEXTBAND: return next_band(handle, *p, static_cast<RECT*>(out));
        case ENDDOC: return end_doc(handle, *p);
        case ABORTDOC:
            if (!p->running) return SP_ERROR;
            discard_job(handle, *p);
            return 1;
        case GETPHYSPAGESIZE: return put_point(p->device.physical_width(), p->device.physical_height());
        case GETPRINTINGOFFSET: return put_point(p->device.offset_x, p->device.offset_y);
        case GETSCALINGFACTOR: return put_point(0, 0);
        case SETCOPYCOUNT: {
            int wanted = 0;
            if (!in || in_size < static_cast<int>(sizeof wanted)) return SP_ERROR;
            std::memcpy(&wanted, in, sizeof wanted);
            p->copies = std::clamp(wanted, 1, DeviceCapabilitiesA(p->device.name.c_str(), nullptr, DC_COPIES, nullptr, nullptr));
            if (out) *static_cast<int*>(out) = p->copies;
            return 1;
        }
        default: return 0;
    }
}

const std::vector<std::string>& platform_last_job_files() { return last_files(); }
