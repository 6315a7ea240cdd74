// Tabbed text: measuring and drawing a line whose tabs jump to tab stops.
//
// Stops: none given, one every eight average character widths; one given, a stop every that many
// pixels; more, the stops at those positions, and after the last one every eight average
// character widths again. Positions count from the origin (TabbedTextOutA's tab origin, 0 when
// measuring).
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

int next_stop(int x, int count, const int* stops, int default_step) {
    if (count == 1 && stops && stops[0] > 0) return (x / stops[0] + 1) * stops[0];
    if (count > 1 && stops)
        for (int i = 0; i < count; ++i)
            if (stops[i] > x) return stops[i];
    const int step = std::max(default_step, 1);
    return (x / step + 1) * step;
}

// Walks the text's runs between tabs: draw(x, run, length) for each, and answers the width.
template <class Draw>
int walk(HDC dc, LPCSTR text, int length, int count, const int* stops, int origin_offset, Draw draw) {
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    const int default_step = 8 * tm.tmAveCharWidth;
    int x = 0;
    int start = 0;
    for (int i = 0; i <= length; ++i) {
        if (i < length && text[i] != '\t') continue;
        if (i > start) {
            SIZE size{};
            GetTextExtentPoint32A(dc, text + start, i - start, &size);
            draw(x, text + start, i - start);
            x += size.cx;
        }
        if (i < length) x = next_stop(x + origin_offset, count, stops, default_step) - origin_offset;
        start = i + 1;
    }
    return x;
}

}  // namespace

DWORD GetTabbedTextExtentA(HDC dc, LPCSTR text, int length, int count, const int* stops) {
    if (!text || length <= 0) return 0;
    const int width = walk(dc, text, length, count, stops, 0, [](int, LPCSTR, int) {});
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    return MAKELONG(static_cast<WORD>(width), static_cast<WORD>(tm.tmHeight));
}

LONG TabbedTextOutA(HDC dc, int x, int y, LPCSTR text, int length, int count, const int* stops, int origin) {
    if (!text || length <= 0) return 0;
    const int width = walk(dc, text, length, count, stops, x - origin,
                           [&](int at, LPCSTR run, int n) { TextOutA(dc, x + at, y, run, n); });
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    return MAKELONG(static_cast<WORD>(width), static_cast<WORD>(tm.tmHeight));
}
