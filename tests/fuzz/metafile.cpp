// libFuzzer harness of the metafile player: any bytes taken as a metafile's bits and played into
// a memory DC with a colour bitmap. The player must neither crash nor leak, whatever the records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/gdi/gdi.h"

namespace {

constexpr int kSide = 64;

struct Canvas {
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateBitmap(kSide, kSide, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Canvas canvas;
    const int objects = gdi_object_count();
    const HMETAFILE mf = SetMetaFileBitsEx(static_cast<UINT>(size), data);
    if (!mf) return 0;
    PatBlt(canvas.dc, 0, 0, kSide, kSide, WHITENESS);
    const int level = SaveDC(canvas.dc);
    PlayMetaFile(canvas.dc, mf);
    DeleteMetaFile(mf);
    // Everything the metafile made is gone and the DC is as it was.
    if (gdi_object_count() != objects || SaveDC(canvas.dc) != level + 1) std::abort();
    RestoreDC(canvas.dc, level);
    return 0;
}
