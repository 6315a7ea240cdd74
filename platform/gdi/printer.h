// Printers: the layer's own printer service in place of driver files.
//
// The printers are those of WIN.INI: [devices] holds one key per device whose value is the driver
// and one or more ports ("PDF,FILE:,PDF:"); [windows] device= names the default one. A driver is
// one of the layer's built-in drivers, never a library loaded by name:
//   PDF   one PDF file per job (the pages drawn through cairo)
//   PNG   one PNG file per page, from the raster pages
// Each device has a resolution, a paper (from the papers below), an orientation, printing offsets
// (the unprintable margin, in dots), a copy count and a banding flag. The driver gives the
// defaults; PRINTERS.INI in the Windows directory holds each device's own values in a section
// named after the device (keys Paper, Orientation, Copies, Resolution, OffsetX, OffsetY, Banding)
// and keeps what the set-up service (DocumentPropertiesA) confirms.
//
// A printer DC draws into a raster page the size of the physical page; its device origin is the
// corner of the printable area (physical page less the offsets on both sides). Jobs are driven by
// the printer escapes below. Output goes to the spool directory "spool" under the Windows
// directory, in files named by job and page numbers only (job-<n>.pdf, job-<n>-<page>.png),
// created exclusively so that nothing already there is overwritten. When the DC's output is not
// one of the device's ports it is the file chosen by the user ("print to file"), and only that
// path is written: the whole job for PDF, the pages one below the other in one image for PNG.
// A port never becomes a path.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// ---- Escapes --------------------------------------------------------------------------------

constexpr int NEWFRAME = 1;           // end the page (renders it); answers > 0 or an SP_ code
constexpr int ABORTDOC = 2;           // drop the job and its output
constexpr int NEXTBAND = 3;           // out: RECT of the next band, empty when the page is done
constexpr int QUERYESCSUPPORT = 8;    // in: int escape code; answers 1 when supported
constexpr int SETABORTPROC = 9;       // in: the ABORTPROC itself (cast to LPCSTR)
constexpr int STARTDOC = 10;          // in: the document name, in_size characters
constexpr int ENDDOC = 11;            // finishes the job and closes its output
constexpr int GETPHYSPAGESIZE = 12;   // out: POINT, the physical page in dots
constexpr int GETPRINTINGOFFSET = 13; // out: POINT, the corner of the printable area in dots
constexpr int GETSCALINGFACTOR = 14;  // out: POINT, log2 of the scaling per axis
constexpr int SETCOPYCOUNT = 17;      // in: int requested; out (optional): int granted

constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;   // the abort procedure answered 0
constexpr int SP_USERABORT = -3;
constexpr int SP_OUTOFDISK = -4;
constexpr int SP_OUTOFMEMORY = -5;

// Called once before every band and every page is put out, with the DC and 0 (or an SP_ code);
// answers TRUE to go on, FALSE to abort the job (its output is removed).
using ABORTPROC = BOOL (*)(HDC dc, int code);

// Answers > 0 for success, 0 for an escape that is not supported, an SP_ code for a failed job
// step, -1 for a DC that is not a printer DC or missing arguments.
int Escape(HDC dc, int escape, int in_size, LPCSTR in, void* out);

// ---- Device modes ---------------------------------------------------------------------------

constexpr int CCHDEVICENAME = 32;
constexpr int CCHFORMNAME = 32;

// The device mode record, in its usual 156-byte layout.
struct DEVMODEA {
    BYTE dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength;  // 0.1 mm
    short dmPaperWidth;   // 0.1 mm
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;  // dots per inch
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    BYTE dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
    DWORD dmPanningWidth;
    DWORD dmPanningHeight;
};
static_assert(sizeof(DEVMODEA) == 156, "the device mode record keeps its usual size");

constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERSIZE = 0x00000002;
constexpr DWORD DM_PAPERLENGTH = 0x00000004;
constexpr DWORD DM_PAPERWIDTH = 0x00000008;
constexpr DWORD DM_COPIES = 0x00000100;
constexpr DWORD DM_PRINTQUALITY = 0x00000400;
constexpr DWORD DM_YRESOLUTION = 0x00002000;

constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;

constexpr short DMPAPER_LETTER = 1;
constexpr short DMPAPER_LEGAL = 5;
constexpr short DMPAPER_A3 = 8;
constexpr short DMPAPER_A4 = 9;
constexpr short DMPAPER_A5 = 11;

// Modes of the set-up service; 0 asks for the size of the record.
constexpr DWORD DM_UPDATE = 1;  // the record's values become the device's defaults (PRINTERS.INI)
constexpr DWORD DM_COPY = 2;    // the resulting values are copied into the output record
constexpr DWORD DM_PROMPT = 4;  // the user is asked (headless: the script's printer-setup line)
constexpr DWORD DM_MODIFY = 8;  // the input record's fields (dmFields) change the values first
constexpr DWORD DM_OUT_BUFFER = DM_COPY;
constexpr DWORD DM_IN_PROMPT = DM_PROMPT;
constexpr DWORD DM_IN_BUFFER = DM_MODIFY;

// The set-up that a driver's own dialog did. printer is unused (0). Mode 0 answers the size of the
// record (sizeof(DEVMODEA)); otherwise the answer is IDOK, or IDCANCEL when the prompt was
// cancelled (nothing is copied or updated then), or -1 for an unknown device or a missing record.
// The prompt reads the next script line "printer-setup ok|cancel [paper N] [orientation
// portrait|landscape]" and logs "printer-setup <device> | paper <n> <name> | <orientation> |
// <answer>".
LONG DocumentPropertiesA(HWND owner, HANDLE printer, LPCSTR device, DEVMODEA* out, const DEVMODEA* in, DWORD mode);

// ---- Device capabilities --------------------------------------------------------------------

constexpr WORD DC_FIELDS = 1;
constexpr WORD DC_PAPERS = 2;      // WORD paper ids
constexpr WORD DC_PAPERSIZE = 3;   // POINT sizes in 0.1 mm (portrait)
constexpr WORD DC_SIZE = 8;
constexpr WORD DC_EXTRA = 9;
constexpr WORD DC_VERSION = 10;
constexpr WORD DC_DRIVER = 11;
constexpr WORD DC_ENUMRESOLUTIONS = 13;  // pairs of LONG dots per inch
constexpr WORD DC_PAPERNAMES = 16;  // names of 64 characters each
constexpr WORD DC_ORIENTATION = 17;
constexpr WORD DC_COPIES = 18;

// Answers the number of entries (written into output when it is not null) or the value asked;
// -1 for an unknown device or capability. port and devmode are not needed.
int DeviceCapabilitiesA(LPCSTR device, LPCSTR port, WORD capability, LPSTR output, const DEVMODEA* devmode);

// ---- Platform entry points (not Win32) ------------------------------------------------------

// The spool directory of the jobs: <Windows directory>/spool.
std::string platform_spool_directory();
// The files the last finished job wrote (tests).
const std::vector<std::string>& platform_last_job_files();
