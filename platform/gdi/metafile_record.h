// The metafile recorder: what a metafile DC keeps while the calls made on it are recorded.
// Internal to platform/gdi; the entry points of the drawing core hand their calls over with
// one-line hooks:
//     if (auto* mf = recording_metafile(dc)) mf->record(wmf::META_SETMAPMODE, {mode});
// Attribute, mapping and selection calls go on to their ordinary processing afterwards (so that a
// metafile DC answers Get... calls and keeps its selections like any DC); drawing calls end there.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile_format.h"

namespace gdi {

class MetafileRecorder {
public:
    explicit MetafileRecorder(std::string path) : path_(std::move(path)) {}

    // A record of 16-bit parameters (signed values are clamped to 16 bits), in file order.
    void record(wmf::Function function, std::initializer_list<int> params);
    void record(wmf::Function function, const std::vector<std::uint16_t>& params);
    // A record of a colour, after the 16-bit parameters.
    void record_colour(wmf::Function function, COLORREF colour, std::initializer_list<int> params = {});
    // Makes the object's slot (a create record) the first time it is selected, then selects it.
    // Bitmaps and palettes are not recorded.
    void select(HGDIOBJ object);
    // The object is being deleted: its slot is freed with a delete record when it has one.
    void forget(HGDIOBJ object);

    // SelectClipRgn and ExtSelectClipRgn with RGN_COPY: the region is made in a free slot
    // (META_CREATEREGION), selected as the clipping region and deleted again, as the system records
    // it. Other modes and a null region are not recorded.
    void select_clip_region(HRGN region, int mode);

    BOOL lines(wmf::Function function, const POINT* points, int count);
    BOOL poly_polygon(const POINT* points, const int* counts, int polygons);
    BOOL text_out(int x, int y, const char* text, int length);
    BOOL ext_text_out(int x, int y, UINT options, const RECT* rect, const char* text, UINT length, const int* dx);
    // FillRect, FrameRect and InvertRect as the system records them: brush selections and PatBlt.
    BOOL fill_rect(HDC dc, const RECT* rect, HBRUSH brush, bool frame_only);
    BOOL invert_rect(HDC dc, const RECT* rect);
    // A transfer: META_PATBLT when the operation uses no source, else META_DIBSTRETCHBLT with the
    // source pixels as a 24-bit DIB (a monochrome source already in the metafile DC's text and
    // background colours, as it would reach a colour destination).
    BOOL blit(HDC dc, int x, int y, int width, int height, HDC src, int x_src, int y_src, int width_src,
              int height_src, DWORD rop);
    // StretchDIBits: META_STRETCHDIB with a copy of the DIB (header, colour table and rows).
    BOOL stretch_dib(int x, int y, int width, int height, int x_src, int y_src, int width_src, int height_src,
                     const void* dib, std::size_t dib_size, UINT usage, DWORD rop);

    // The metafile's bits: header, records and the closing META_EOF.
    std::vector<std::uint8_t> finish(std::uint16_t type);
    const std::string& path() const { return path_; }

private:
    int slot_for(HGDIOBJ object);
    // The lowest free slot, taken by the object; -1 when the 16-bit slot count is used up.
    int take_slot(HGDIOBJ object);
    void append(wmf::Function function, const std::uint16_t* params, std::size_t count);

    std::string path_;
    std::vector<std::uint16_t> words_;  // the records so far
    std::uint32_t max_record_ = 0;
    std::vector<HGDIOBJ> slots_;        // object slots, 0 when free
    std::unordered_map<HGDIOBJ, int> slot_of_;
};

// The recorder of a metafile DC, null for any other DC.
MetafileRecorder* recording_metafile(HDC dc);
// How many selections of the object the metafile DCs hold (current and saved states): a metafile
// DC only records its selections, so they do not keep the object from being deleted.
int metafile_dc_holds(HGDIOBJ object);
// Hooks of DeleteObject and DeleteDC: an object about to be deleted leaves every recording that
// made it (a delete record frees its slot there); a metafile DC deleted without CloseMetaFile drops
// its recording.
void metafile_object_deleted(HGDIOBJ object);
void metafile_dc_deleted(HDC dc);
// Recording on a DC that is not a metafile DC (a printer page): the DC keeps its kind, and its
// drawing calls go into the recording instead of onto its surface until the recording is taken.
void metafile_record_dc(HDC dc);
// Ends such a recording and answers its bits (a memory metafile); empty when there was none.
std::vector<std::uint8_t> metafile_take_recording(HDC dc);
// Watches what PlayMetaFile plays: the watcher gets each record's function and parameter words
// (little-endian) just before the record is played, with the DC in the state the record meets.
// A printer driver uses it to draw a page its own way. Null stops watching.
using MetafileRecordWatcher = void (*)(void* context, std::uint16_t function, const std::uint8_t* params,
                                       std::size_t words);
void metafile_watch_playing(MetafileRecordWatcher watcher, void* context);

// Plays checked metafile bits (header included) into the DC, as PlayMetaFile does.
BOOL play_metafile_bits(HDC dc, const std::vector<std::uint8_t>& bits);
// Plays the bits from the cache of played pictures when the DC and the metafile allow it (see
// metafile_cache.cpp); false when the bits must be played record by record.
bool play_metafile_cached(HDC dc, const std::vector<std::uint8_t>& bits);

}  // namespace gdi
