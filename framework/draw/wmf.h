// Metafile pictures (MetafilePict, picfield.h): recording one through a viewport's drawing context,
// playing one into a rectangle, copying them, sizing rectangles to them, loading them from
// METAFILE resources and reading and writing placeable .WMF files. Freeing them and the PIC field
// of the PDM text table format are in picfield.h.
//
// Sizes are in 0.01 mm; model units are 7200 per inch (x 2540 / 7200 to 0.01 mm and x 7200 / 2540
// back, each rounded by adding 0.5 and truncating).
//
// A recording runs from wmf_record_begin to wmf_record_end on one viewport; only one recording is
// under way at a time, since the saved drawing context and the forced scale are program-wide.
#pragma once

#include "framework/draw/picfield.h"
#include "framework/draw/rect.h"

struct DrawContext;
struct Viewport;

// ---- Recording through a viewport ----

// 1, or 0 for a null viewport, while another recording is under way, or when the metafile DC
// cannot be made. Saves a copy of the viewport's drawing context; when its zoom is not 1 the
// viewport's scale is forced to 3200 (and the zoom to 1, emptying the scaled fonts) and its matrices
// recomputed. The context then draws into a new metafile DC (a disk metafile of the name, or in
// memory for null), with its owns-DC and metafile-export flags set, and is reset.
int wmf_record_begin(Viewport* viewport, const char* file);
// The model rectangle mapped to device units, normalised, becomes the metafile's window origin
// (x0, y0) and extent (x1 - x0 + 1, y1 - y0 + 1); the rectangle is kept for wmf_record_end.
void wmf_record_extent(Viewport* viewport, const Rect* model);
// Closes the metafile, puts the viewport's scale back (matrices recomputed) when it was forced,
// restores the saved drawing context and answers the metafile as a new picture sized by
// wmf_set_extent with the kept rectangle; null when there was no recording or no metafile.
MetafilePict wmf_record_end(Viewport* viewport);

// ---- Pictures ----

// A new picture (movable global memory) with the same mapping mode and size and a memory copy of
// the metafile; null for null or when a copy cannot be had.
MetafilePict wmf_copy(MetafilePict picture);
// Sets the rectangle's width and height, about its centre, to the picture's size in model units
// (x 7200 / 2540, rounded). 1; 0 for a null argument.
int wmf_size_rect(MetafilePict picture, Rect* model);
// Normalises the rectangle in place and sets the picture's mapping mode 8 and its size from the
// rectangle's inclusive sides in model units; when the larger side exceeds 32000 both are scaled
// by the single-precision factor 32000 / larger and truncated. 1; 0 for a null picture or rect.
// The viewport is not used.
int wmf_set_extent(Viewport* viewport, MetafilePict picture, Rect* model);
// The same for a device rectangle, in pixels of the display's logical resolution.
int wmf_set_extent_device(Viewport* viewport, MetafilePict picture, Rect* device);
// Normalises the rectangle in place and plays the metafile onto it: the DC's state is saved, the
// anisotropic mode set with the viewport origin at (x0, y0) and the extent (x1 - x0 + 1,
// y1 - y0 + 1), the metafile played and the state restored. Nothing for a null argument.
void wmf_play(DrawContext* context, MetafilePict picture, Rect* device);
// wmf_play on the viewport's context into the model rectangle mapped to device units.
void wmf_play_model(Viewport* viewport, MetafilePict picture, const Rect* model);

// ---- Resources and files ----

// The METAFILE resource of the program by that name (or number): a placeable metafile whose box
// and units per inch give the size (the key is not checked) and whose bytes after the 22-byte
// header are the metafile. Null when missing, without bits or with 0 units per inch.
MetafilePict wmf_load_resource(const char* name);
MetafilePict wmf_load_resource_id(int id);
// A placeable .WMF file: null for a null or empty path, a file that cannot be opened (the file
// layer's messages), a wrong key, 0 units per inch or no bytes after the header. The wait cursor is
// shown meanwhile.
MetafilePict wmf_file_load(HWND owner, const char* path);
// Writes the picture as a placeable .WMF file: the header for its size, then the metafile's bits
// as a disk metafile has them. 1 when written; 0 for a null picture or path and when the file
// cannot be written whole (a cut file is removed).
int wmf_file_save(HWND owner, MetafilePict picture, const char* path);
