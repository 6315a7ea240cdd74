// The drawing core of the platform layer (GDI): device contexts, pens, brushes, fonts, bitmaps,
// regions, palettes, shapes, raster operations, text and system colours, in the Win32 style.
//
// Everything draws into 32-bit RGB raster surfaces (platform/gdi/surface.h): the surface of a
// top-level window (owned by the window system, handed in through gdi_create_window_dc), the
// surface of a memory bitmap, or a printer page. Handles of all GDI objects, device contexts
// included, share one number space; 0 is "no object". Constants have their standard values.
#pragma once

#include <string>

#include "platform/gdi/dib.h"
#include "platform/gdi/surface.h"
#include "platform/types.h"

// ---- Records ------------------------------------------------------------------------------

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;  // only x is used
    COLORREF lopnColor;
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    UINT_PTR lbHatch;  // hatch style, or the pattern bitmap for BS_PATTERN
};

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;  // bytes per row of the device-dependent form (even)
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

constexpr int LF_FACESIZE = 32;

struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};

struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];  // palNumEntries entries
};

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr HGDIOBJ HGDI_ERROR = 0xFFFFFFFF;

// ---- Device contexts ----------------------------------------------------------------------

// Device names: "DISPLAY" (any case) is the configured display (platform/kernel/display.h).
// Other devices are the printers of WIN.INI (platform/gdi/printer.h); output is a port of the
// device or the file to print to, init_data a DEVMODEA or null. Unknown devices are refused (0).
HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init_data);
// An information context: answers GetDeviceCaps and measures text, draws nothing.
HDC CreateICA(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init_data);
// A memory context compatible with the given DC (null: the display); it starts with a 1 x 1
// monochrome bitmap selected and draws into whatever bitmap is selected.
HDC CreateCompatibleDC(HDC dc);
// Deletes a DC made by CreateDCA, CreateICA or CreateCompatibleDC. Its selected objects are
// deselected (and can then be deleted). Window DCs are released with gdi_release_window_dc.
BOOL DeleteDC(HDC dc);

// GetDeviceCaps indices.
constexpr int DRIVERVERSION = 0;
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMBRUSHES = 16;
constexpr int NUMPENS = 18;
constexpr int NUMMARKERS = 20;
constexpr int NUMFONTS = 22;
constexpr int NUMCOLORS = 24;
constexpr int PDEVICESIZE = 26;
constexpr int CURVECAPS = 28;
constexpr int LINECAPS = 30;
constexpr int POLYGONALCAPS = 32;
constexpr int TEXTCAPS = 34;
constexpr int CLIPCAPS = 36;
constexpr int RASTERCAPS = 38;
constexpr int ASPECTX = 40;
constexpr int ASPECTY = 42;
constexpr int ASPECTXY = 44;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int COLORRES = 108;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;
constexpr int SCALINGFACTORX = 114;
constexpr int SCALINGFACTORY = 115;
// TECHNOLOGY values.
constexpr int DT_PLOTTER = 0;
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;
constexpr int DT_RASCAMERA = 3;
constexpr int DT_CHARSTREAM = 4;
constexpr int DT_METAFILE = 5;
constexpr int DT_DISPFILE = 6;
// RASTERCAPS bits.
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_BANDING = 0x0002;
constexpr int RC_SCALING = 0x0004;
constexpr int RC_BITMAP64 = 0x0008;
constexpr int RC_GDI20_OUTPUT = 0x0010;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_DIBTODEV = 0x0200;
constexpr int RC_BIGFONT = 0x0400;
constexpr int RC_STRETCHBLT = 0x0800;
constexpr int RC_FLOODFILL = 0x1000;
constexpr int RC_STRETCHDIB = 0x2000;

int GetDeviceCaps(HDC dc, int index);

// State of a DC: SaveDC answers the new level (>= 1) or 0; RestoreDC takes a level, or a negative
// number counted back from the current level (-1: the last save).
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);

// Mapping modes.
constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

int SetMapMode(HDC dc, int mode);  // answers the previous mode, 0 on failure
int GetMapMode(HDC dc);
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL GetWindowOrgEx(HDC dc, POINT* origin);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* previous);
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL GetViewportOrgEx(HDC dc, POINT* origin);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous);
// Extents change only in MM_ISOTROPIC and MM_ANISOTROPIC (elsewhere the call is ignored and
// answers TRUE); a zero extent is refused. MM_ISOTROPIC then shrinks the viewport extent so that
// one logical unit has the same physical size on both axes.
BOOL SetWindowExtEx(HDC dc, int cx, int cy, SIZE* previous);
BOOL GetWindowExtEx(HDC dc, SIZE* extent);
BOOL ScaleWindowExtEx(HDC dc, int xnum, int xdenom, int ynum, int ydenom, SIZE* previous);
BOOL SetViewportExtEx(HDC dc, int cx, int cy, SIZE* previous);
BOOL GetViewportExtEx(HDC dc, SIZE* extent);
BOOL ScaleViewportExtEx(HDC dc, int xnum, int xdenom, int ynum, int ydenom, SIZE* previous);
// Logical <-> device coordinates, rounding to the nearest unit.
BOOL LPtoDP(HDC dc, POINT* points, int count);
BOOL DPtoLP(HDC dc, POINT* points, int count);

// Attributes.
constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;
int SetROP2(HDC dc, int mode);  // previous mode, 0 on failure (mode outside 1..16)
int GetROP2(HDC dc);

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
int SetBkMode(HDC dc, int mode);  // previous mode, 0 on failure
int GetBkMode(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);  // previous colour, CLR_INVALID on failure
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);

constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);

constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;
constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
constexpr int STRETCH_ORSCANS = WHITEONBLACK;
constexpr int STRETCH_DELETESCANS = COLORONCOLOR;
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);

// Brush origin, in device units (patterns repeat every 8 pixels from it).
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL GetBrushOrgEx(HDC dc, POINT* origin);

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL GetCurrentPositionEx(HDC dc, POINT* position);

// ---- Objects ------------------------------------------------------------------------------

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;
constexpr int PS_STYLE_MASK = 0x0000000F;
// Pens: width in logical units (0 and 1 draw one pixel wide). The dashed and dotted styles apply
// to pens one pixel wide; wider pens of those styles draw solid, as on the system.
HPEN CreatePen(int style, int width, COLORREF colour);
HPEN CreatePenIndirect(const LOGPEN* pen);

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;
constexpr UINT BS_INDEXED = 4;
constexpr UINT BS_DIBPATTERN = 5;
constexpr UINT BS_DIBPATTERNPT = 6;
constexpr UINT BS_PATTERN8X8 = 7;
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;
HBRUSH CreateSolidBrush(COLORREF colour);
// The hatch lines take the brush colour; the spaces between them take the DC's background colour
// when the background mode is OPAQUE and are left alone when it is TRANSPARENT.
HBRUSH CreateHatchBrush(int hatch, COLORREF colour);
// The brush keeps its own copy of the bitmap (which may be deleted afterwards); it repeats from the
// brush origin. A monochrome pattern draws its black pixels in the DC's text colour and its white
// pixels in the DC's background colour.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int DEFAULT_PALETTE = 15;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;
HGDIOBJ GetStockObject(int index);

// Object types (GetObjectType).
constexpr DWORD OBJ_PEN = 1;
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_METADC = 4;
constexpr DWORD OBJ_PAL = 5;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_REGION = 8;
constexpr DWORD OBJ_METAFILE = 9;
constexpr DWORD OBJ_MEMDC = 10;
DWORD GetObjectType(HGDIOBJ object);

// Selects a pen, brush, font or bitmap (memory DCs only; a bitmap is in at most one DC at a time)
// and answers the object it replaces, or 0 on failure. Selecting a region sets the clipping region
// (a copy) and answers the region type.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
// Deletes a pen, brush, font, bitmap, region or palette. An object selected into a DC (or held in
// one of its saved states) is not deleted: the call answers FALSE. Stock objects are never
// deleted (the call answers TRUE).
BOOL DeleteObject(HGDIOBJ object);
// Copies the LOGPEN, LOGBRUSH, BITMAP, LOGFONTA or palette entry count (WORD) of the object into
// the buffer (at most size bytes); answers the bytes written, or the size needed for a null buffer.
int GetObjectA(HGDIOBJ object, int size, void* buffer);

// ---- Bitmaps ------------------------------------------------------------------------------

// A bitmap of planes x bits-per-pixel depth: 1 is monochrome, anything else colour. Bits, when
// given, are device-dependent rows padded to 16 bits: 1 bpp most significant bit first (1 white),
// 4 and 8 bpp indexes into the default palette, 16 bpp 5-5-5, 24 bpp blue-green-red, 32 bpp
// blue-green-red-unused. Sizes up to 32767 x 32767 pixels and 64 M pixels in all; 0 beyond.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bitmap);
// Monochrome when the DC is a memory DC with a monochrome bitmap selected, else of the display's
// depth; a zero width or height gives a 1 x 1 monochrome bitmap.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);

// ---- Regions ------------------------------------------------------------------------------

constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int RGN_ERROR = ERROR;
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// Regions hold the pixels x in [left, right) and y in [top, bottom).
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// The pixels whose centres lie inside the polygon under the fill mode.
HRGN CreatePolygonRgn(const POINT* points, int count, int fill_mode);
HRGN CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fill_mode);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
// dest = src1 op src2 (src2 unused for RGN_COPY); answers the region type of dest.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, RECT* box);
BOOL EqualRgn(HRGN a, HRGN b);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);
BOOL InvertRgn(HDC dc, HRGN region);
BOOL PaintRgn(HDC dc, HRGN region);

// Clipping (the clipping region is in device units; the rectangles below in logical units).
int SelectClipRgn(HDC dc, HRGN region);  // a copy; null removes the clipping region
int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC dc, int dx, int dy);
// The smallest rectangle around what can be drawn (clipping region and visible area), logical.
int GetClipBox(HDC dc, RECT* box);
// 1 and a copy of the clipping region in the given region, 0 when the DC has none, -1 on error.
int GetClipRgn(HDC dc, HRGN region);
BOOL PtVisible(HDC dc, int x, int y);
BOOL RectVisible(HDC dc, const RECT* rect);

// ---- Drawing ------------------------------------------------------------------------------

// Lines leave out their last point. Closed shapes cover x in [left, right) and y in [top, bottom):
// the pen outlines that area (centred on it for pens wider than 1, inside it for PS_INSIDEFRAME)
// and the brush fills the inside; with the null pen the filled area is one pixel smaller to the
// right and bottom. Arcs run counter-clockwise from the start radial to the end radial.
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL PolylineTo(HDC dc, const POINT* points, DWORD count);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL PolyPolygon(HDC dc, const POINT* points, const int* counts, int polygons);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int corner_width, int corner_height);
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int x_start, int y_start, int x_end, int y_end);
BOOL Chord(HDC dc, int left, int top, int right, int bottom, int x_start, int y_start, int x_end, int y_end);
BOOL Pie(HDC dc, int left, int top, int right, int bottom, int x_start, int y_start, int x_end, int y_end);

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);  // the colour set, CLR_INVALID outside
BOOL SetPixelV(HDC dc, int x, int y, COLORREF colour);
COLORREF GetPixel(HDC dc, int x, int y);                    // CLR_INVALID outside the clip

// Rectangles (user side of the system, kept here with the drawing). A brush value of
// COLOR_xxx + 1 stands for that system colour.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
// A dotted frame drawn by inverting every other pixel; drawing it twice restores the picture.
BOOL DrawFocusRect(HDC dc, const RECT* rect);

// Ternary raster operations: bits 16..23 hold the result for pattern P (0xF0), source S (0xCC) and
// destination D (0xAA); any code is evaluated, these are the named ones.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
// Source pixels change format on the way: from a monochrome source, black takes the destination's
// text colour and white its background colour; into a monochrome destination, source pixels of the
// source DC's background colour become white and all others black.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int x_src, int y_src, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int x_src, int y_src,
                int width_src, int height_src, DWORD rop);

// ---- Palettes -----------------------------------------------------------------------------

// Palettes are kept and answered; the surfaces are true colour, so realising maps nothing.
HPALETTE CreatePalette(const LOGPALETTE* palette);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL force_background);
UINT RealizePalette(HDC dc);
COLORREF GetNearestColor(HDC dc, COLORREF colour);

// ---- Fonts and text -----------------------------------------------------------------------

constexpr int FW_DONTCARE = 0;
constexpr int FW_THIN = 100;
constexpr int FW_LIGHT = 300;
constexpr int FW_NORMAL = 400;
constexpr int FW_MEDIUM = 500;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr int FW_HEAVY = 900;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE OEM_CHARSET = 255;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_STRING_PRECIS = 1;
constexpr BYTE OUT_CHARACTER_PRECIS = 2;
constexpr BYTE OUT_STROKE_PRECIS = 3;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE OUT_DEVICE_PRECIS = 5;
constexpr BYTE OUT_RASTER_PRECIS = 6;
constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
constexpr BYTE OUT_OUTLINE_PRECIS = 8;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_CHARACTER_PRECIS = 1;
constexpr BYTE CLIP_STROKE_PRECIS = 2;
constexpr BYTE CLIP_LH_ANGLES = 0x10;
constexpr BYTE CLIP_TT_ALWAYS = 0x20;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;

HFONT CreateFontIndirectA(const LOGFONTA* font);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision,
                  DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCSTR face);

// Text is drawn with the selected font: the spaces between glyphs take the background colour when
// the background mode is OPAQUE.
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
UINT SetTextAlign(HDC dc, UINT align);  // previous alignment, 0xFFFFFFFF (GDI_ERROR) on failure
UINT GetTextAlign(HDC dc);
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size);
BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int length, SIZE* size);
int GetTextFaceA(HDC dc, int size, LPSTR face);
BOOL GetCharWidthA(HDC dc, UINT first, UINT last, int* widths);
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);

constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
// ETO_OPAQUE fills the rectangle with the background colour (also with no text: the usual way to
// fill a rectangle with a plain colour); ETO_CLIPPED clips the text to it. dx, when given, holds the
// advance of every character.
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length,
                 const int* dx);

// Tabbed text: tabs move to the given stops (logical units from the tab origin; tabs beyond the last
// of several stops advance as a blank), to multiples of the one stop given, or without stops to
// multiples of eight average character widths. Both answer the width in the low word and the
// height in the high word (logical units); 0 for a bad DC or text.
LONG TabbedTextOutA(HDC dc, int x, int y, LPCSTR text, int length, int tab_count, const int* tab_positions,
                    int tab_origin);
DWORD GetTabbedTextExtentA(HDC dc, LPCSTR text, int length, int tab_count, const int* tab_positions);

// Font enumeration: the layer's fixed face set ("Arial", "Courier New", "Helv", "MS Sans Serif",
// "Times New Roman"; printers have no raster faces and draw them with a scalable face). Without a
// face name, one font of each face; with one, each size of a raster face or each style of a
// scalable one. The metrics are in the DC's logical units. Answers the callback's last answer
// (enumeration stops at 0), 1 when nothing was enumerated, 0 for a bad DC or callback.
constexpr DWORD RASTER_FONTTYPE = 0x0001;
constexpr DWORD DEVICE_FONTTYPE = 0x0002;
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;
using FONTENUMPROCA = int (*)(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD font_type, LPARAM data);
int EnumFontsA(HDC dc, LPCSTR face, FONTENUMPROCA proc, LPARAM data);
// The font mapper's flags of the DC (ASPECT_FILTERING: only fonts of the device's aspect ratio);
// answers the previous flags, GDI_ERROR (0xFFFFFFFF) for a bad DC.
constexpr DWORD ASPECT_FILTERING = 0x0001;
DWORD SetMapperFlags(HDC dc, DWORD flags);

constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_TABSTOP = 0x0080;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_EXTERNALLEADING = 0x0200;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
// Draws text formatted in a rectangle (user side of the system, kept here with the text): lines at
// CR/LF, word wrap, alignment, "&" mnemonic prefixes (underlined; "&&" is one "&"), tabs every 8
// average characters. DT_CALCRECT measures only and sets the rectangle's right and bottom. Answers
// the height of the text drawn.
int DrawTextA(HDC dc, LPCSTR text, int length, RECT* rect, UINT format);

// ---- System colours -----------------------------------------------------------------------

constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_DESKTOP = COLOR_BACKGROUND;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_3DFACE = COLOR_BTNFACE;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;
constexpr int COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT;
constexpr int COLOR_BTNHILIGHT = COLOR_BTNHIGHLIGHT;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_HOTLIGHT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr int COLOR_COUNT = 29;

// The classic default scheme (grey faces, white windows, navy captions); 0 for unknown indices.
COLORREF GetSysColor(int index);
// A shared brush of the system colour that follows changes of that colour; never deleted.
HBRUSH GetSysColorBrush(int index);
BOOL SetSysColors(int count, const int* indices, const COLORREF* colours);

// ---- Platform entry points (not Win32) ----------------------------------------------------

// Sets one system colour (tests; the display back end). Unknown indices are ignored.
void platform_set_sys_color(int index, COLORREF colour);
// Puts every system colour back to the classic default.
void platform_reset_sys_colors();

// Window DCs, made by the window system for GetDC/GetWindowDC/BeginPaint. The DC draws into the
// surface (which must outlive it); device (0, 0) is the surface pixel at origin, and clip, in
// device units, is the visible part of the window (null: the whole surface from the origin on).
// The visible area limits all drawing under the DC's own clipping region and is not reported by
// GetClipRgn. Answers 0 for a null surface.
HDC gdi_create_window_dc(HWND window, gdi::Surface* surface, POINT origin, const RECT* clip);
// Retargets a window DC (a window moved or resized, a new paint's visible area), keeping its
// selections and attributes; FALSE for a DC that is not a window DC.
BOOL gdi_update_window_dc(HDC dc, gdi::Surface* surface, POINT origin, const RECT* clip);
// Deletes a window DC; its selected objects are deselected. FALSE for a DC that is not one.
BOOL gdi_release_window_dc(HDC dc);
// The window of a window DC, 0 for other DCs.
HWND gdi_dc_window(HDC dc);

// The surface a DC draws into (a window's surface, the selected bitmap's) with the DC's device
// origin in it; null for DCs that do not draw.
gdi::Surface* gdi_dc_surface(HDC dc, POINT* origin = nullptr);
// The surface of a bitmap, null for anything else.
gdi::Surface* gdi_bitmap_surface(HBITMAP bitmap);
// A copy of the visible area of a DC (a window DC's visible rectangle, a memory DC's bitmap).
gdi::Surface gdi_dc_snapshot(HDC dc);
// Writes the visible area of a DC, or a bitmap, as a .BMP (or, for a name ending in ".png", PNG)
// file; FALSE when there is nothing to write or the file cannot be written.
BOOL gdi_save_dc_image(HDC dc, const std::string& path);
BOOL gdi_save_bitmap_image(HBITMAP bitmap, const std::string& path);
// Number of live GDI objects (stock objects not counted), DCs included: for leak checks in tests.
int gdi_object_count();

// ---- Metafiles ----------------------------------------------------------------------------

#include "platform/gdi/metafile.h"
