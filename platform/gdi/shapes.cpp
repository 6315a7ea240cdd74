// Lines and closed shapes: each is rasterised into pixel regions (outline, inside) in device
// units, then painted once with the pen and the brush, so that inverting raster operations touch
// every pixel exactly once.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/checked.h"
#include "platform/gdi/metafile_record.h"
#include "platform/gdi/raster.h"

using namespace gdi;

namespace {

constexpr double kPi = std::numbers::pi;
// The pen as it reaches the device.
struct DevicePen {
    // Stays true when the DC's pen cannot be found or has style PS_NULL.
    bool null = true;
    int style = PS_SOLID;
    int width = 1;  // device pixels
    COLORREF colour = 0;
    // Selects between the two rasterisers of PathRaster; dash styles exist only on the one-pixel
    // side.
    bool cosmetic() const { return width <= 1; }
};

DevicePen device_pen(const DcObj& dc) {
    DevicePen p;
    const PenObj* pen = find<PenObj>(dc.state.pen);
    if (!pen || pen->style == PS_NULL) return p;
    p.null = false;
    p.style = pen->style;
    p.colour = pen->colour;
    // At least one pixel, so that a pen scaled down still draws.
    p.width = std::max(1, length_to_device(dc.state, pen->width));
    // Wide pens lose their dashes: a PS_DASH pen that comes out 3 pixels wide is solid.
    // PS_INSIDEFRAME is kept because shape_boxes() needs it to place the outline.
    if (p.width > 1 && p.style != PS_INSIDEFRAME) p.style = PS_SOLID;
    return p;
}

// Dash patterns of one-pixel pens, in pixels: on, off, on, off...
struct StylePattern {
    const int* lengths = nullptr;
    int count = 0;
    int period = 0;
};

StylePattern style_pattern(int style) {
    // These arrays are static because the returned pattern keeps a pointer to them.
    static constexpr int dash[] = {18, 6};
    static constexpr int dot[] = {3, 3};
    static constexpr int dashdot[] = {9, 6, 3, 6};
    static constexpr int dashdotdot[] = {9, 3, 3, 3, 3, 3};
    auto make = [](const int* l, int n) {
        int period = 0;
        for (int i = 0; i < n; ++i) period += l[i];
        return StylePattern{l, n, period};
    };
    switch (style) {
        case PS_DASH: return make(dash, 2);
        case PS_DOT: return make(dot, 2);
        case PS_DASHDOT: return make(dashdot, 4);
        case PS_DASHDOTDOT: return make(dashdotdot, 6);
        // Solid and other styles get an empty pattern, which style_on() takes as on everywhere.
        default: return {};
    }
}

// Entries with an even index are on. With the dash-dot pattern, of period 24, step 40 falls at 16;
// less 9 and 6 that leaves 1, inside the third entry (3), so it is on. Steps must not be negative.
bool style_on(const StylePattern& p, long long step) {
    if (!p.count) return true;
    int pos = static_cast<int>(step % p.period);
    for (int i = 0; i < p.count; ++i) {
        if (pos < p.lengths[i]) return (i & 1) == 0;
        pos -= p.lengths[i];
    }
    return true;
}

// Collects the pixels of a path: "on" pixels take the pen colour, "off" pixels (the gaps of a
// styled pen) the background colour when the background mode is opaque.
class PathRaster {
public:
    // Only pixels inside the limit (the clip box) are collected: a wide pen's rows and runs are
    // cut to it before they are walked, so the work follows what can show, not the pen's width.
    PathRaster(const DevicePen& pen, const RECT& limit) : pen_(pen), pattern_(style_pattern(pen.style)), limit_(limit) {}

    // One segment from a to b, leaving out b for one-pixel pens.
    void segment(POINT a, POINT b) {
        // thin() leaves out b so that the next segment can start there without counting the shared
        // pixel twice; a caller that wants the last pixel adds it with point(). capsule() covers
        // both ends.
        if (pen_.cosmetic())
            thin(a, b);
        else
            capsule({a.x + 0.5, a.y + 0.5}, {b.x + 0.5, b.y + 0.5});  // through the pixel centres
    }
    // Takes the pen colour whatever the style, and does not advance the dash pattern.
    void point(POINT p) {
        if (p.x >= limit_.left && p.x < limit_.right && p.y >= limit_.top && p.y < limit_.bottom) on_.add(p.y, p.x, p.x + 1);
    }

    // Taking empties the builder, so a second call returns an empty region.
    Region take_on() { return on_.take(); }
    Region take_off() { return off_.take(); }

private:
    // One pixel per step along the longer axis, with the other coordinate rounded to the nearest
    // pixel. From (0,0) to (5,2), n is 5 and y runs 0, 0, 1, 1, 2 for x = 0 to 4; (5,2) itself is
    // left out.
    void thin(POINT a, POINT b) {
        const long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
        const long long n = std::max(std::llabs(dx), std::llabs(dy));
        if (n == 0) return;
        const bool x_major = std::llabs(dx) >= std::llabs(dy);
        // Only the steps whose major coordinate lies inside the limit are walked.
        const long long major0 = x_major ? a.x : a.y;
        const long long dmajor = x_major ? dx : dy;
        const long long lo = x_major ? limit_.left : limit_.top, hi = x_major ? limit_.right : limit_.bottom;
        long long i0 = 0, i1 = n;  // steps [i0, i1)
        // Solves lo <= major < hi for the step number. A line starting at x = -100 with a limit of
        // [0,20) begins at step 100 and stops before 120, if it is that long.
        if (dmajor > 0) {
            i0 = std::max(i0, lo - major0);
            i1 = std::min(i1, hi - major0);
        } else {
            // The same for a falling coordinate: from x = 30 with a limit of [0,20), step 11 is
            // pixel 19 and step 30 is pixel 0, hence the + 1 on both bounds.
            i0 = std::max(i0, major0 - hi + 1);
            i1 = std::min(i1, major0 - lo + 1);
        }
        const long long dminor = x_major ? dy : dx;
        const long long minor0 = x_major ? a.y : a.x;
        const long long sm = dmajor > 0 ? 1 : -1;
        for (long long i = i0; i < i1; ++i) {
            const long long major = major0 + sm * i;
            // 128-bit: coordinates far outside the surface must not overflow the product.
            const long long off = static_cast<long long>(
                (static_cast<__int128>(2) * i * std::llabs(dminor) + n) / (static_cast<__int128>(2) * n));
            const long long minor = minor0 + (dminor >= 0 ? off : -off);
            const long long x = x_major ? major : minor, y = x_major ? minor : major;
            // The walked range bounds only the major coordinate, so the minor one still has to be
            // tested. This also keeps the casts to int below in range.
            if (x < limit_.left || x >= limit_.right || y < limit_.top || y >= limit_.bottom) continue;
            // Steps are numbered from the true start of the path, not from the clipped one, so the
            // dashes stay in place when the clip box changes.
            const bool on = style_on(pattern_, step_ + i);
            (on ? on_ : off_).add(static_cast<int>(y), static_cast<int>(x), static_cast<int>(x) + 1);
        }
        // The full length counts even when part of the segment was cut off, so the pattern runs on
        // unbroken into the next segment.
        step_ += n;
    }

    // Pixels whose centres lie within half the pen width of the segment (round ends). Centres
    // are sampled a hair up and left, so that a pen of even width covers exactly that many pixels.
    void capsule(PointF a, PointF b) {
        // For a horizontal segment at y = 5.5 and width 2 the border runs from 4.5 to 6.5. The
        // centres of rows 4, 5 and 6 would all count; moved up by the bias, row 4 falls out and
        // two rows remain. The columns get the same effect from adding kBias below.
        constexpr double kBias = 1e-6;
        const double r = pen_.width / 2.0;
        // The row range is generous by a row or so; rows that miss the shape are dropped by the lo
        // > hi test.
        const int row0 = std::max<int>(limit_.top, clamp_coord(std::floor(std::min(a.y, b.y) - r)));
        const int row1 = std::min<int>(limit_.bottom, clamp_coord(std::ceil(std::max(a.y, b.y) + r)) + 1);
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        for (int y = row0; y < row1; ++y) {
            const double yc = y + 0.5 - kBias;
            // Starts as an empty run and grows to take in both end discs and the band between
            // them. The shape is convex, so one run per row describes it fully.
            double lo = INFINITY, hi = -INFINITY;
            auto disc = [&](PointF c) {
                const double h = r * r - (yc - c.y) * (yc - c.y);
                if (h < 0) return;
                const double w = std::sqrt(h);
                lo = std::min(lo, c.x - w);
                hi = std::max(hi, c.x + w);
            };
            disc(a);
            disc(b);
            // A segment of zero length is a single disc, and dividing by its length must be
            // avoided.
            if (len2 > 0) {
                // The band |n.(p - a)| <= r and 0 <= d.(p - a) <= |d|^2 along this row.
                const double len = std::sqrt(len2);
                double s0 = -INFINITY, s1 = INFINITY;
                // Narrows [s0, s1] to the x values that satisfy one pair of bounds; after both
                // calls it holds the part of the row inside the rectangle around the segment.
                auto slab = [&](double coef, double base, double min, double max) {
                    // min <= coef * x + base <= max
                    if (std::fabs(coef) < 1e-12) {
                        // With no dependence on x, either the whole row satisfies the bounds or
                        // none of it does. The reversed infinities mark the run as empty.
                        if (base < min || base > max) s0 = INFINITY, s1 = -INFINITY;
                        return;
                    }
                    double u = (min - base) / coef, v = (max - base) / coef;
                    // A negative coefficient swaps which bound is the left one.
                    if (u > v) std::swap(u, v);
                    s0 = std::max(s0, u);
                    s1 = std::min(s1, v);
                };
                // The first call limits the distance from the line to r, the second the projection
                // onto the segment to its length. The second is left unscaled, so its upper bound
                // is len2.
                slab(-dy / len, (dx * (yc - a.y) + dy * a.x) / len, -r, r);
                slab(dx, -dx * a.x + dy * (yc - a.y), 0, len2);
                if (s0 <= s1) {
                    lo = std::min(lo, s0);
                    hi = std::max(hi, s1);
                }
            }
            if (lo > hi) continue;
            const int l = std::max<int>(limit_.left, clamp_coord(std::ceil(lo - 0.5 + kBias)));
            const int rr = std::min<int>(limit_.right, clamp_coord(std::floor(hi - 0.5 + kBias)) + 1);
            on_.add(y, l, rr);
        }
    }

    DevicePen pen_;
    StylePattern pattern_;
    RECT limit_;
    // Steps walked by thin() so far, over all segments of the path; it places each pixel in the
    // dash pattern.
    long long step_ = 0;
    // A path that crosses itself can put one pixel into both; paint() settles that in favour of
    // on_.
    Region::Builder on_, off_;
};

// Paints a path (its "on" and "off" pixels) with the pen, and optionally an inside with the brush
// (less the path's pixels).
void paint(Painter& painter, const DevicePen& pen, Region on, Region off, const Region* inside = nullptr) {
    DcObj& dc = painter.dc();
    // The brush leaves out the dash gaps as well as the dashes, so under a transparent background
    // the gaps show what was there before, not the brush.
    if (inside && !inside->empty()) painter.paint_brush(*inside - on - off, dc.state.brush);
    if (pen.null) return;
    painter.paint_solid(on, pen.colour);
    // Without subtracting on, a pixel that is a dash on one segment and a gap on another would be
    // painted twice, and the gap would win.
    if (dc.state.bk_mode == OPAQUE && !off.empty()) painter.paint_solid(off - on, dc.state.bk_colour);
}

// Only the bounding box, so pixels collected within it can still lie outside a complex clip. An
// empty clip gives an all-zero box, which lets nothing through.
RECT limit_of(const Painter& p) { return p.clip().bounds(); }

std::vector<POINT> to_device_points(const DcState& s, const POINT* pts, int count) {
    // A negative count gives an empty list instead of a huge size.
    std::vector<POINT> out(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) out[static_cast<std::size_t>(i)] = to_device(s, pts[i]);
    return out;
}

Region rect_region(const BoxF& box, const RECT& limit) {
    if (box.empty()) return {};
    // The run does not depend on the row. Borders count as inside, so a box from 0 to 4 covers
    // pixels 0 to 3.
    return row_region(box.t, box.b, [&](double, double& xl, double& xr) {
        xl = box.l;
        xr = box.r;
        return true;
    }, limit);
}

Region round_rect_region(const BoxF& box, double rx, double ry, const RECT& limit) {
    if (box.empty()) return {};
    // RoundRect() can pass radii below zero for the inner outline of a wide pen; they become zero
    // here and give square corners. Radii above half the box are cut so that the corners do not
    // overlap.
    rx = std::clamp(rx, 0.0, (box.r - box.l) / 2);
    ry = std::clamp(ry, 0.0, (box.b - box.t) / 2);
    if (rx <= 0 || ry <= 0) return rect_region(box, limit);
    return row_region(box.t, box.b, [&](double yc, double& xl, double& xr) {
        // dy is the distance into a corner zone and stays 0 on the straight part, where the inset
        // is then 0. With both radii 4, a top at 0 and yc = 0.5, dy is 3.5 and the inset about
        // 2.06, so two pixels are cut off each side.
        double dy = 0;
        if (yc < box.t + ry) dy = box.t + ry - yc;
        if (yc > box.b - ry) dy = yc - (box.b - ry);
        const double t = 1 - (dy / ry) * (dy / ry);
        if (t < 0) return false;
        const double inset = rx * (1 - std::sqrt(t));
        xl = box.l + inset;
        xr = box.r - inset;
        return true;
    }, limit);
}

// The outer and inner outlines of a closed shape over the pixel box [l, r) x [t, b).
struct ShapeBoxes {
    BoxF outer, inner, fill_only;  // fill_only: the inside when the pen is null
    double width = 1;
};

// Wide pens are centred on the border pixels. For a box from 0 to 10 and width 4, outer runs from
// -1.5 to 11.5 and inner from 2.5 to 7.5, which is pixels [-2,12) and [2,8): four pixels of
// outline on each side. One-pixel and PS_INSIDEFRAME pens stay within the box.
ShapeBoxes shape_boxes(const RECT& r, const DevicePen& pen) {
    ShapeBoxes s;
    const BoxF box{static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.right),
                   static_cast<double>(r.bottom)};
    // One pixel less at the right and bottom: a box from 0 to 10 filled without a pen covers
    // pixels 0 to 8.
    s.fill_only = {box.l, box.t, box.r - 1, box.b - 1};
    const double w = pen.null ? 0 : pen.width;
    s.width = w;
    if (pen.null || w <= 1 || pen.style == PS_INSIDEFRAME)
        s.outer = box;
    else
        s.outer = {box.l + 0.5 - w / 2, box.t + 0.5 - w / 2, box.r - 0.5 + w / 2, box.b - 0.5 + w / 2};
    // When the pen is wider than the shape, the shrunk box turns over; BoxF::empty() then holds
    // and there is no inside to fill.
    s.inner = s.outer.shrunk(w);
    return s;
}

// FALSE means only that the DC was not found. A painter that is not ok skips the drawing, and the
// call still reports TRUE. The callback's own result is ignored.
template <typename F>
BOOL with_painter(HDC handle, F&& f) {
    DcObj* dc = find_dc(handle);
    if (!dc) return FALSE;
    Painter painter(*dc);
    if (painter.ok()) f(painter, *dc);
    return TRUE;
}

// What a shape drawn in a box needs: the box in device pixels, the pen, the clip limit and the
// outlines of the shape.
struct BoxShape {
    // The order of the fields matters, because callers unpack them by position as [box, pen,
    // limit, sb].
    RECT box;
    DevicePen pen;
    RECT limit;
    ShapeBoxes sb;
};

BoxShape box_shape(const Painter& painter, const DcObj& dc, int left, int top, int right, int bottom) {
    BoxShape shape;
    shape.box = rect_to_device(dc.state, left, top, right, bottom);
    shape.pen = device_pen(dc);
    shape.limit = limit_of(painter);
    shape.sb = shape_boxes(shape.box, shape.pen);
    return shape;
}

// Paints the brush over the inside of a shape, without an outline.
void paint_inside(Painter& painter, const DevicePen& pen, const Region& inside) { paint(painter, pen, {}, {}, &inside); }

// All segments go into one raster and are painted together, so crossings are painted once and
// dashes run on around the corners. An open path drawn with a one-pixel pen does not include its
// last point.
void draw_polyline(Painter& painter, const std::vector<POINT>& pts, bool closed) {
    const DevicePen pen = device_pen(painter.dc());
    if (pen.null || pts.size() < 2) return;
    PathRaster path(pen, limit_of(painter));
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) path.segment(pts[i], pts[i + 1]);
    if (closed) path.segment(pts.back(), pts.front());
    paint(painter, pen, path.take_on(), path.take_off());
}

// Angle of a point about a centre, counter-clockwise on the screen (y grows downward).
double angle_of(double x, double y, double cx, double cy) { return std::atan2(-(y - cy), x - cx); }

// The turn from one angle to the other, brought into one positive revolution. fmod keeps the sign,
// so from 350 to 10 degrees gives -340 first and then 20.
double ccw_delta(double from, double to) {
    double d = std::fmod(to - from, 2 * kPi);
    if (d < 0) d += 2 * kPi;
    return d;
}

enum class ArcKind { Arc, Chord, Pie };

// The outline is the ring between two ellipses, cut to the sweep pixel by pixel; chord and pie add
// their straight edges to it. The inside is the inner ellipse, cut by angle for a pie and by the
// side of a line for a chord. Everything is collected first and painted once at the end.
BOOL draw_arc(HDC handle, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye, ArcKind kind) {
    return with_painter(handle, [&](Painter& painter, DcObj& dc) {
        const auto [box, pen, limit, sb] = box_shape(painter, dc, left, top, right, bottom);
        // The radial points are taken at their pixel centres, like the box's centre.
        PointF ps = to_device_f(dc.state, xs, ys), pe = to_device_f(dc.state, xe, ye);
        ps = {ps.x + 0.5, ps.y + 0.5};
        pe = {pe.x + 0.5, pe.y + 0.5};
        const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
        const double a0 = angle_of(ps.x, ps.y, cx, cy), a1 = angle_of(pe.x, pe.y, cx, cy);
        double sweep = ccw_delta(a0, a1);
        // Start and end in the same direction mean the whole ellipse, not an empty arc.
        if (sweep == 0) sweep = 2 * kPi;
        auto in_sweep = [&](double x, double y) { return ccw_delta(a0, angle_of(x, y, cx, cy)) <= sweep; };
        // Tests each pixel at its centre. The regions passed in are already cut to the clip box,
        // which bounds the work.
        auto filter = [&](const Region& r, auto&& keep) {
            Region::Builder b;
            for (const Band& band : r.bands())
                for (int y = band.top; y < band.bottom; ++y)
                    for (const Span& s : band.spans)
                        for (int x = s.left; x < s.right; ++x)
                            if (keep(x + 0.5, y + 0.5)) b.add(y, x, x + 1);
            return b.take();
        };
        // Where a radial meets the path through the middle of the outline.
        const double pa = (box.right - box.left - 1) / 2.0, pb = (box.bottom - box.top - 1) / 2.0;
        // Uses the polar form of the ellipse, then takes off 0.5 to get from a centre to a pixel
        // index. In an 11x11 box at the origin, angle 0 has radius 5 and gives pixel (10, 5), the
        // rightmost one. A box of a single pixel makes den zero and yields its centre.
        auto on_path = [&](double angle) -> POINT {
            const double c = std::cos(angle), s = std::sin(angle);
            const double den = std::sqrt((pb * c) * (pb * c) + (pa * s) * (pa * s));
            const double rad = den > 0 ? pa * pb / den : 0;
            return {static_cast<LONG>(std::lround(cx - 0.5 + rad * c)), static_cast<LONG>(std::lround(cy - 0.5 - rad * s))};
        };
        const POINT p0 = on_path(a0), p1 = on_path(a0 + sweep);

        Region outline, off;
        if (!pen.null) {
            const Region ring = ellipse_region(sb.outer, limit) - ellipse_region(sb.inner, limit);
            outline = filter(ring, in_sweep);
            if (kind != ArcKind::Arc) {
                // The straight edges are drawn solid even with a dashed pen, like the ring, which
                // has no gaps either; so off stays empty.
                DevicePen solid = pen;
                solid.style = PS_SOLID;
                PathRaster path(solid, limit);
                const POINT centre{static_cast<LONG>(std::lround(cx - 0.5)), static_cast<LONG>(std::lround(cy - 0.5))};
                if (kind == ArcKind::Chord) {
                    path.segment(p0, p1);
                    // A one-pixel segment leaves out its end, so the end points are added
                    // separately.
                    path.point(p1);
                } else {
                    path.segment(centre, p0);
                    path.segment(centre, p1);
                    path.point(p0);
                    path.point(p1);
                }
                // A union, so pixels shared by the ring and the straight edges are still painted
                // once.
                outline = outline | path.take_on();
            }
        }
        if (kind == ArcKind::Arc) {
            paint(painter, pen, outline, off);
            return;
        }
        const Region body = ellipse_region(pen.null ? sb.fill_only : sb.inner, limit);
        Region inside;
        if (kind == ArcKind::Pie) {
            // A full turn needs no test by angle.
            inside = sweep >= 2 * kPi ? body : filter(body, in_sweep);
        } else {
            // The chord's side of the line from the start point to the end point (y up).
            const double ux = p1.x - p0.x, uy = -(p1.y - p0.y);
            // The arc runs counter-clockwise, so its area lies to the right of the line from start
            // to end. For a start at the right and an end at the top, u is (-1,1): a point near
            // the upper right gives a negative product and is kept, the centre gives a positive
            // one and is not.
            inside = filter(body, [&](double x, double y) {
                const double vx = x - (p0.x + 0.5), vy = -(y - (p0.y + 0.5));
                return sweep >= 2 * kPi || ux * vy - uy * vx <= 0;
            });
        }
        paint(painter, pen, outline, off, &inside);
    });
}

}  // namespace

BOOL LineTo(HDC handle, int x, int y) {
    // The parameters are recorded last to first, as in the other record calls here. Unlike most of
    // them, this call goes on to look up the DC after recording.
    if (auto* mf = recording_metafile(handle)) mf->record(wmf::META_LINETO, {y, x});
    DcObj* dc = find_dc(handle);
    if (!dc) return FALSE;
    const POINT from = dc->state.position;
    // The position is kept in logical units and moves even if nothing can be painted. The old one
    // is saved first, as the line starts there.
    dc->state.position = {x, y};
    Painter painter(*dc);
    if (painter.ok()) draw_polyline(painter, {to_device(dc->state, from), to_device(dc->state, {x, y})}, false);
    return TRUE;
}

BOOL Polyline(HDC handle, const POINT* points, int count) {
    if (auto* mf = recording_metafile(handle)) return mf->lines(wmf::META_POLYLINE, points, count);
    // Neither starts from the current position nor moves it, unlike PolylineTo().
    if (!points || count < 2) return FALSE;
    return with_painter(handle, [&](Painter& painter, DcObj& dc) {
        draw_polyline(painter, to_device_points(dc.state, points, count), false);
    });
}

BOOL PolylineTo(HDC handle, const POINT* points, DWORD count) {
    DcObj* dc = find_dc(handle);
    if (!dc || !points) return FALSE;
    // Nothing to draw counts as success, and the return also protects points[count - 1] below.
    if (count == 0) return TRUE;
    std::vector<POINT> pts{to_device(dc->state, dc->state.position)};
    for (DWORD i = 0; i < count; ++i) pts.push_back(to_device(dc->state, points[i]));
    dc->state.position = points[count - 1];
    Painter painter(*dc);
    if (painter.ok()) draw_polyline(painter, pts, false);
    return TRUE;
}

// All polygons share one path and one fill, so the fill mode decides where they overlap, and
// borders they have in common are painted once.
BOOL PolyPolygon(HDC handle, const POINT* points, const int* counts, int polygons) {
    if (auto* mf = recording_metafile(handle)) return mf->poly_polygon(points, counts, polygons);
    if (!points || !counts || polygons <= 0) return FALSE;
    // The counts are checked before any drawing, so a bad one fails the call with nothing painted.
    // The closing segment below also relies on no polygon being empty.
    for (int i = 0; i < polygons; ++i)
        if (counts[i] < 2) return FALSE;
    return with_painter(handle, [&](Painter& painter, DcObj& dc) {
        const DevicePen pen = device_pen(dc);
        const RECT limit = limit_of(painter);
        std::vector<std::vector<PointF>> polys;
        PathRaster path(pen, limit);
        const POINT* p = points;
        for (int i = 0; i < polygons; ++i) {
            const std::vector<POINT> pts = to_device_points(dc.state, p, counts[i]);
            p += counts[i];
            std::vector<PointF> poly;
            // Polygon edges run through pixel centres, so that the inside meets the outline.
            for (const POINT& q : pts) poly.push_back({q.x + 0.5, q.y + 0.5});
            polys.push_back(std::move(poly));
            if (!pen.null) {
                for (std::size_t k = 0; k + 1 < pts.size(); ++k) path.segment(pts[k], pts[k + 1]);
                path.segment(pts.back(), pts.front());
            }
        }
        // Only rows within the clip box are converted; the columns are not cut here.
        const Region inside = polygon_region(polys, dc.state.poly_fill_mode == WINDING, limit.top, limit.bottom);
        paint(painter, pen, path.take_on(), path.take_off(), &inside);
    });
}

BOOL Polygon(HDC handle, const POINT* points, int count) {
    if (auto* mf = recording_metafile(handle)) return mf->lines(wmf::META_POLYGON, points, count);
    // A single count serves as an array of one; PolyPolygon() does the checks.
    return PolyPolygon(handle, points, &count, 1);
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
    if (auto* mf = recording_metafile(handle)) return mf->record(wmf::META_RECTANGLE, {bottom, right, top, left}), TRUE;
    return with_painter(handle, [&](Painter& painter, DcObj& dc) {
        const auto [box, pen, limit, sb] = box_shape(painter, dc, left, top, right, bottom);
        if (pen.null) return paint_inside(painter, pen, rect_region(sb.fill_only, limit));
        const Region inside = rect_region(sb.inner, limit);
        // Wider pens are solid and take the difference of two rectangles further down; only a
        // one-pixel outline is traced as a path.
        if (pen.cosmetic() && box.right - box.left >= 1 && box.bottom - box.top >= 1) {
            // A one-pixel outline is a closed path through the border pixels, so styles apply.
            PathRaster path(pen, limit);
            const POINT c[4] = {{box.left, box.top}, {box.right - 1, box.top}, {box.right - 1, box.bottom - 1},
                                {box.left, box.bottom - 1}};
            // Each side leaves out its last corner, where the next one starts, so a 3x3 box gives
            // 4 times 2 steps for its 8 border pixels.
            for (int i = 0; i < 4; ++i) path.segment(c[i], c[(i + 1) % 4]);
            // In a 1x1 box all four sides have zero length, and this call is what paints the
            // pixel.
            path.point(c[0]);
            paint(painter, pen, path.take_on(), path.take_off(), &inside);
            return;
        }
        const Region outline = rect_region(sb.outer, limit) - inside;
        paint(painter, pen, outline, {}, &inside);
    });
}

BOOL Ellipse(HDC handle, int left, int top, int right, int bottom) {
    if (auto* mf = recording_metafile(handle)) return mf->record(wmf::META_ELLIPSE, {bottom, right, top, left}), TRUE;
    return with_painter(handle, [&](Painter& painter, DcObj& dc) {
        const auto [box, pen, limit, sb] = box_shape(painter, dc, left, top, right, bottom);
        if (pen.null) return paint_inside(painter, pen, ellipse_region(sb.fill_only, limit));
        const Region inside = ellipse_region(sb.inner, limit);
        // The outline is what the outer ellipse has beyond the inner one, so it has no gaps and
        // dash styles do not show on it.
        paint(painter, pen, ellipse_region(sb.outer, limit) - inside, {}, &inside);
    });
}

BOOL RoundRect(HDC handle, int left, int top, int right, int bottom, int corner_width, int corner_height) {
    if (auto* mf = recording_metafile(handle)) return mf->record(wmf::META_ROUNDRECT, {corner_height, corner_width, bottom, right, top, left}), TRUE;
    return with_painter(handle, [&](Painter& painter, DcObj& dc) {
        const auto [box, pen, limit, sb] = box_shape(painter, dc, left, top, right, bottom);
        // The corner size is a distance, so it is taken between two converted points and the
        // origins cancel out. abs allows for axes that run the other way.
        const POINT c0 = to_device(dc.state, {0, 0}), c1 = to_device(dc.state, {corner_width, corner_height});
        const double rx = std::abs(c1.x - c0.x) / 2.0, ry = std::abs(c1.y - c0.y) / 2.0;
        if (pen.null) return paint_inside(painter, pen, round_rect_region(sb.fill_only, rx, ry, limit));
        const double w = sb.width;
        const Region inside = round_rect_region(sb.inner, rx - w, ry - w, limit);
        // The outer corners grow by as much as the pen reaches beyond the box. With width 3 the
        // outline starts one pixel outside, so each radius gains 1; for one-pixel and
        // PS_INSIDEFRAME pens nothing is added.
        const Region outer = round_rect_region(sb.outer, rx + (sb.outer.l < box.left ? (box.left - sb.outer.l) : 0),
                                               ry + (sb.outer.t < box.top ? (box.top - sb.outer.t) : 0), limit);
        paint(painter, pen, outer - inside, {}, &inside);
    });
}

BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
    if (auto* mf = recording_metafile(dc)) return mf->record(wmf::META_ARC, {ye, xe, ys, xs, bottom, right, top, left}), TRUE;
    return draw_arc(dc, left, top, right, bottom, xs, ys, xe, ye, ArcKind::Arc);
}

BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
    if (auto* mf = recording_metafile(dc)) return mf->record(wmf::META_CHORD, {ye, xe, ys, xs, bottom, right, top, left}), TRUE;
    return draw_arc(dc, left, top, right, bottom, xs, ys, xe, ye, ArcKind::Chord);
}

BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
    if (auto* mf = recording_metafile(dc)) return mf->record(wmf::META_PIE, {ye, xe, ys, xs, bottom, right, top, left}), TRUE;
    return draw_arc(dc, left, top, right, bottom, xs, ys, xe, ye, ArcKind::Pie);
}

// ---- Pixels ---------------------------------------------------------------------------------

COLORREF SetPixel(HDC handle, int x, int y, COLORREF colour) {
    // While recording there is no pixel to set, so the requested colour is reported as the result.
    if (auto* mf = recording_metafile(handle)) return mf->record_colour(wmf::META_SETPIXEL, colour, {y, x}), colour & 0xFFFFFF;
    DcObj* dc = find_dc(handle);
    if (!dc) return CLR_INVALID;
    Painter painter(*dc);
    const POINT p = to_device(dc->state, {x, y});
    if (!painter.ok() || !painter.clip().contains(p.x, p.y)) return CLR_INVALID;
    // Only the 24 colour bits are kept, so a successful result cannot be mistaken for CLR_INVALID,
    // which SetPixelV() depends on.
    COLORREF set = colour & 0xFFFFFF;
    // On a monochrome target the caller gets back the colour actually set, not the one asked for.
    if (painter.mono()) set = to_mono(set);
    painter.for_each(Region::rect(p.x, p.y, p.x + 1, p.y + 1), [&](int, int, COLORREF) { return set; });
    return set;
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF colour) { return SetPixel(dc, x, y, colour) != CLR_INVALID; }

COLORREF GetPixel(HDC handle, int x, int y) {
    DcObj* dc = find_dc(handle);
    if (!dc) return CLR_INVALID;
    Surface* s = target_surface(*dc);
    const POINT p = to_device(dc->state, {x, y});
    if (!s || !drawable_region(*dc).contains(p.x, p.y)) return CLR_INVALID;
    // The clip test uses coordinates relative to the DC; the surface is addressed with the DC's
    // origin added.
    return from_pixel(s->get(p.x + dc->origin.x, p.y + dc->origin.y));
}

// ---- Regions painted ------------------------------------------------------------------------

namespace {

// A brush value of the rectangle and region calls: COLOR_xxx + 1 stands for the system colour's
// brush. 0 for anything that is not a brush.
HBRUSH usable_brush(HBRUSH brush) {
    // The shift by one leaves 0 free to mean no brush: 1 selects system colour 0. The resulting
    // handle passes the same lookup as an ordinary one.
    if (brush >= 1 && brush <= static_cast<HBRUSH>(COLOR_COUNT)) brush = GetSysColorBrush(static_cast<int>(brush) - 1);
    return find<BrushObj>(brush) ? brush : 0;
}

// Fills a device area with a brush, without the binary raster operation (a pattern copy).
void fill_with(Painter& painter, const Region& area, HBRUSH brush) {
    BrushSampler sampler(painter.dc(), brush, painter.mono());
    if (sampler.null()) return;
    // A solid brush fills the area in one call; other brushes are sampled for each pixel by its
    // position.
    if (const auto colour = sampler.solid()) {
        painter.fill(area, *colour);
        return;
    }
    painter.for_each(area, [&](int x, int y, COLORREF) { return *sampler.at(x, y, false); });
}

void invert(Painter& painter, const Region& area) {
    // The mask keeps the result within 24 bits. Inverting the same area twice restores it.
    painter.for_each(area, [](int, int, COLORREF d) { return ~d & 0xFFFFFF; });
}

// The device rectangle of a logical one; false when it is empty or turned over on the device.
bool ordered_device_box(const DcState& s, const RECT& rect, RECT& out) {
    const POINT a = to_device(s, {rect.left, rect.top}), b = to_device(s, {rect.right, rect.bottom});
    out = {a.x, a.y, b.x, b.y};
    // out is filled in either way, so callers must go by the result before using it.
    return b.x > a.x && b.y > a.y;
}

Region logical_region(const DcState& s, const Region& r) {
    // Regions handed to drawing calls are in logical units; only translation is applied exactly,
    // scaling maps each rectangle's corners.
    if (s.window_ext.cx == s.viewport_ext.cx && s.window_ext.cy == s.viewport_ext.cy) {
        Region out = r;
        // With equal extents the scale is 1, and the move is the difference of the origins: a
        // window origin of 10 and a viewport origin of 0 shift the region by -10.
        out.offset(checked::sub(s.viewport_org.x, s.window_org.x), checked::sub(s.viewport_org.y, s.window_org.y));
        return out;
    }
    Region out;
    for (const RECT& rc : r.rects()) {
        const RECT d = rect_to_device(s, rc.left, rc.top, rc.right, rc.bottom);
        // A union is needed because scaling can reverse the order of the bands or make shrunken
        // rectangles overlap, which appending bands would not allow.
        out = out | Region::rect(d.left, d.top, d.right, d.bottom);
    }
    return out;
}

// The one-pixel frame of a device rectangle; all of it when it is two pixels wide or high or less.
Region frame_of(const RECT& r) {
    const Region outer = Region::rect(r.left, r.top, r.right, r.bottom);
    // Needed for more than speed: in a rectangle one pixel wide, left + 1 and right - 1 are
    // reversed, Region::rect() would swap them back, and the frame would lose its pixels.
    if (r.right - r.left <= 2 || r.bottom - r.top <= 2) return outer;
    return outer - Region::rect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
}

// FillRect and FrameRect: nothing for a rectangle that is empty or turned over on the device.
int fill_rect(HDC handle, const RECT* rect, HBRUSH brush, bool frame_only) {
    // System colour values are resolved before the check, so 0 is returned for an unusable brush
    // without touching the DC. A rectangle that is empty on the device paints nothing but still
    // counts as success.
    brush = usable_brush(brush);
    if (!rect || !brush) return 0;
    return with_painter(handle, [&](Painter& painter, DcObj& dc) {
        RECT r;
        if (!ordered_device_box(dc.state, *rect, r)) return;
        fill_with(painter, frame_only ? frame_of(r) : Region::rect(r.left, r.top, r.right, r.bottom), brush);
    });
}

}  // namespace

int FillRect(HDC handle, const RECT* rect, HBRUSH brush) {
    // The recorder gets the brush value as passed in, before usable_brush() has resolved it.
    if (auto* mf = recording_metafile(handle)) return mf->fill_rect(handle, rect, brush, false);
    return fill_rect(handle, rect, brush, false);
}

int FrameRect(HDC handle, const RECT* rect, HBRUSH brush) {
    if (auto* mf = recording_metafile(handle)) return mf->fill_rect(handle, rect, brush, true);
    return fill_rect(handle, rect, brush, true);
}

BOOL InvertRect(HDC handle, const RECT* rect) {
    if (auto* mf = recording_metafile(handle)) return mf->invert_rect(handle, rect);
    if (!rect) return FALSE;
    return with_painter(handle, [&](Painter& painter, DcObj& dc) {
        // A rectangle that is turned over is not refused here, unlike in fill_rect().
        const RECT r = rect_to_device(dc.state, rect->left, rect->top, rect->right, rect->bottom);
        invert(painter, Region::rect(r.left, r.top, r.right, r.bottom));
    });
}

BOOL DrawFocusRect(HDC handle, const RECT* rect) {
    if (!rect) return FALSE;
    return with_painter(handle, [&](Painter& painter, DcObj& dc) {
        const RECT r = rect_to_device(dc.state, rect->left, rect->top, rect->right, rect->bottom);
        // Every second pixel of the frame is inverted, by the parity of x + y: (0,0) changes and
        // (1,0) does not. The pattern hangs on device position alone, so drawing the same
        // rectangle again removes it.
        painter.for_each(frame_of(r), [](int x, int y, COLORREF d) { return ((x + y) & 1) ? d : (~d & 0xFFFFFF); });
    });
}

BOOL FillRgn(HDC handle, HRGN region, HBRUSH brush) {
    RegionObj* rgn = find<RegionObj>(region);
    brush = usable_brush(brush);
    if (!rgn || !brush) return FALSE;
    return with_painter(handle, [&](Painter& painter, DcObj& dc) {
        fill_with(painter, logical_region(dc.state, rgn->region), brush);
    });
}

BOOL PaintRgn(HDC handle, HRGN region) {
    RegionObj* rgn = find<RegionObj>(region);
    if (!rgn) return FALSE;
    return with_painter(handle, [&](Painter& painter, DcObj& dc) {
        // Paints with the DC's own brush through paint_brush(), where FillRgn() uses the given
        // brush and fill_with().
        painter.paint_brush(logical_region(dc.state, rgn->region), dc.state.brush);
    });
}

BOOL InvertRgn(HDC handle, HRGN region) {
    RegionObj* rgn = find<RegionObj>(region);
    if (!rgn) return FALSE;
    return with_painter(handle, [&](Painter& painter, DcObj& dc) { invert(painter, logical_region(dc.state, rgn->region)); });
}

// Width and height apply after the region has been converted, so they are device pixels. If both
// are 0, nothing is shrunk and the frame is empty.
BOOL FrameRgn(HDC handle, HRGN region, HBRUSH brush, int width, int height) {
    RegionObj* rgn = find<RegionObj>(region);
    brush = usable_brush(brush);
    if (!rgn || !brush || width < 0 || height < 0) return FALSE;
    return with_painter(handle, [&](Painter& painter, DcObj& dc) {
        const Region area = logical_region(dc.state, rgn->region);
        // The inside shrunk by width and height: the pixels whose neighbourhood lies in the region.
        Region shrunk = area;
        // A pixel stays in shrunk only if the pixels width to its left and right and height above
        // and below it are in the region too. A 10x10 square at the origin with width 2 and height
        // 1 shrinks to [2,8) x [1,9), and the rest is the frame.
        for (const POINT d : {POINT{-width, 0}, POINT{width, 0}, POINT{0, -height}, POINT{0, height}}) {
            Region moved = area;
            moved.offset(d.x, d.y);
            shrunk = shrunk & moved;
        }
        fill_with(painter, area - shrunk, brush);
    });
}
