// Font enumeration over the layer's fixed face set (fonts.h) and the font mapper's flags.
//
// A raster face reports each of its sizes; a scalable face reports its four styles (regular, bold,
// italic, bold italic) at a cell of 16 pixels. Printers and plotters get the scalable faces only:
// the raster faces were made for the screen.
#include <cstdlib>
#include <cstring>

#include "platform/gdi/fonts.h"
#include "platform/gdi/objects.h"

using namespace gdi;

namespace {

constexpr int kScalableCell = 16;

struct Enumerated {
    LOGFONTA lf{};
    TEXTMETRICA tm{};
    DWORD type = 0;
};

// The record of one font of a face, its metrics in the DC's logical units.
Enumerated describe(HDC handle, const DcObj& dc, const FaceInfo& face, int height, int weight, bool italic) {
    Enumerated e;
    LOGFONTA& lf = e.lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = face.pitch_family;
    std::strncpy(lf.lfFaceName, face.name, LF_FACESIZE - 1);
    const RealFont& font = realize_font(lf, height);
    e.tm = device_text_metrics(font);
    lf.lfHeight = e.tm.tmHeight;
    lf.lfWidth = e.tm.tmAveCharWidth;
    lf.lfOutPrecision = face.raster() ? OUT_STRING_PRECIS : OUT_STROKE_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = face.raster() ? DRAFT_QUALITY : PROOF_QUALITY;
    e.type = face.raster() ? RASTER_FONTTYPE : TRUETYPE_FONTTYPE;
    if (!face.raster()) {
        e.tm.tmDigitizedAspectX = GetDeviceCaps(handle, LOGPIXELSX);
        e.tm.tmDigitizedAspectY = GetDeviceCaps(handle, LOGPIXELSY);
    }
    // The metrics in logical units, as the DC measures them.
    const DcState& s = dc.state;
    auto ly = [&](LONG v) {
        return s.window_ext.cy == s.viewport_ext.cy
                   ? v
                   : static_cast<LONG>(v * std::abs(s.window_ext.cy) / std::abs(s.viewport_ext.cy));
    };
    for (LONG* v : {&e.tm.tmHeight, &e.tm.tmAscent, &e.tm.tmDescent, &e.tm.tmInternalLeading, &e.tm.tmExternalLeading})
        *v = ly(*v);
    return e;
}

}  // namespace

int EnumFontsA(HDC handle, LPCSTR face_name, FONTENUMPROCA proc, LPARAM data) {
    DcObj* dc = find_dc(handle);
    if (!dc || !proc) return 0;
    ensure_font_files();
    const bool raster_faces = has_raster_faces(*dc);
    const FaceInfo* wanted = face_name ? find_face(face_name) : nullptr;
    if (face_name && (!wanted || !wanted->enumerated)) return 1;
    int answer = 1;
    auto report = [&](const Enumerated& e) {
        answer = proc(&e.lf, &e.tm, e.type, data);
        return answer != 0;
    };
    for (const FaceInfo& face : enumerated_faces()) {
        if (face.raster() && !raster_faces) continue;
        if (wanted && wanted != &face) continue;
        if (face.raster()) {
            for (int em : face.heights) {
                if (!report(describe(handle, *dc, face, -em, FW_NORMAL, false))) return answer;
                if (!face_name) break;
            }
        } else {
            constexpr struct {
                int weight;
                bool italic;
            } kStyles[] = {{FW_NORMAL, false}, {FW_BOLD, false}, {FW_NORMAL, true}, {FW_BOLD, true}};
            for (const auto& st : kStyles) {
                if (!report(describe(handle, *dc, face, kScalableCell, st.weight, st.italic))) return answer;
                if (!face_name) break;
            }
        }
    }
    return answer;
}

DWORD SetMapperFlags(HDC handle, DWORD flags) {
    DcObj* dc = find_dc(handle);
    if (!dc) return 0xFFFFFFFF;
    const DWORD previous = dc->mapper_flags;
    dc->mapper_flags = flags;
    return previous;
}
