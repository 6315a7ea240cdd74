/*
 * Holds a set of pixels as ordered bands of rows, each with ordered runs of columns, and does set
 * arithmetic and scan conversion on that form. combine() cuts both operands at their edges,
 * decides each strip separately and hands the result to append_band(), which joins equal
 * neighbours. A given set of pixels thus has a single representation, which equality and type()
 * depend on. The shape functions work out one run or several per row of pixel centres and feed
 * them to a Builder; its take() sorts them and goes through append_band() as well.
 */
#include "platform/gdi/region.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/checked.h"
#include "platform/gdi/gdi.h"

namespace gdi {

namespace {

// Boolean combination of two sorted span lists.
std::vector<Span> combine_spans(const std::vector<Span>& a, const std::vector<Span>& b, RegionOp op) {
    // Between two neighbouring edges membership in a and b cannot change, so each piece needs one
    // decision. For a = [0,10) and b = [5,15) the edges are 0, 5, 10, 15; Diff keeps [0,5), Xor
    // keeps [0,5) and [10,15).
    std::vector<int> edges;
    edges.reserve(2 * (a.size() + b.size()));
    for (const Span& s : a) edges.insert(edges.end(), {s.left, s.right});
    for (const Span& s : b) edges.insert(edges.end(), {s.left, s.right});
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<Span> out;
    std::size_t ia = 0, ib = 0;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const int x0 = edges[i], x1 = edges[i + 1];
        while (ia < a.size() && a[ia].right <= x0) ++ia;
        while (ib < b.size() && b[ib].right <= x0) ++ib;
        // The skipped spans end at or before x0, so the current one ends after it; if it also
        // starts by x0 it covers the whole piece up to x1.
        const bool in_a = ia < a.size() && a[ia].left <= x0;
        const bool in_b = ib < b.size() && b[ib].left <= x0;
        bool in = false;
        switch (op) {
            case RegionOp::And: in = in_a && in_b; break;
            case RegionOp::Or: in = in_a || in_b; break;
            case RegionOp::Xor: in = in_a != in_b; break;
            case RegionOp::Diff: in = in_a && !in_b; break;
        }
        if (!in) continue;
        // Pieces that touch are joined, since a Band's spans must not touch: Or on the example
        // above gives one span [0,15), not three.
        if (!out.empty() && out.back().right == x0)
            out.back().right = x1;
        else
            out.push_back({x0, x1});
    }
    return out;
}

// Stands for rows an operand does not cover. Being a named object of the same type as Band::spans,
// it lets combine() bind a reference instead of copying a vector.
const std::vector<Span> kNoSpans;

}  // namespace

// The clamp comes before the cast because converting a double outside the range of int is
// undefined; infinities end up at the limits.
int clamp_coord(double v) {
    constexpr double kLimit = kRegionLimit;
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

// Corners may come in either order. Zero width or height gives the empty region, so no band
// without area is stored.
Region Region::rect(int left, int top, int right, int bottom) {
    Region r;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (left < right && top < bottom) r.bands_.push_back({top, bottom, {{left, right}}});
    return r;
}

// One band with one span is enough to recognise a rectangle, because append_band() does not leave
// a rectangle split over several bands.
int Region::type() const {
    if (bands_.empty()) return NULLREGION;
    if (bands_.size() == 1 && bands_[0].spans.size() == 1) return SIMPLEREGION;
    return COMPLEXREGION;
}

RECT Region::bounds() const {
    if (bands_.empty()) return {0, 0, 0, 0};
    // Bands are sorted, so top and bottom come from the first and last one, but left and right
    // need a look at each band. front() and back() rely on no band being without spans.
    RECT r{INT_MAX, bands_.front().top, INT_MIN, bands_.back().bottom};
    for (const Band& b : bands_) {
        r.left = std::min(r.left, b.spans.front().left);
        r.right = std::max(r.right, b.spans.back().right);
    }
    return r;
}

bool Region::contains(int x, int y) const {
    // Finds the first band ending below y. With bands [0,5) and [8,10), y = 5 finds the second,
    // whose top 8 shows that y lies in the gap.
    auto it = std::upper_bound(bands_.begin(), bands_.end(), y, [](int v, const Band& b) { return v < b.bottom; });
    if (it == bands_.end() || it->top > y) return false;
    for (const Span& s : it->spans)
        if (x >= s.left && x < s.right) return true;
    return false;
}

bool Region::intersects(const RECT& r) const {
    // Accepts a rectangle with its corners turned over. Edges are half-open, so one that merely
    // touches the region does not intersect it.
    const int l = std::min(r.left, r.right), rr = std::max(r.left, r.right);
    const int t = std::min(r.top, r.bottom), b = std::max(r.top, r.bottom);
    if (l == rr || t == b) return false;
    for (const Band& band : bands_) {
        if (band.bottom <= t || band.top >= b) continue;
        for (const Span& s : band.spans)
            if (s.left < rr && s.right > l) return true;
    }
    return false;
}

std::vector<RECT> Region::rects() const {
    std::vector<RECT> out;
    for (const Band& b : bands_)
        for (const Span& s : b.spans) out.push_back({s.left, b.top, s.right, b.bottom});
    return out;
}

void Region::offset(int dx, int dy) {
    // Edges pushed past the range of int stay at its end; what is squeezed to nothing there is
    // dropped, so the bands stay sorted and no span is empty.
    std::vector<Band> bands = std::move(bands_);
    // append_band() compares with the last stored band, so the list has to start empty here.
    bands_.clear();
    for (Band& b : bands) {
        std::vector<Span> spans;
        for (const Span& s : b.spans)
            if (const Span moved{checked::add(s.left, dx), checked::add(s.right, dx)}; moved.left < moved.right)
                spans.push_back(moved);
        append_band(checked::add(b.top, dy), checked::add(b.bottom, dy), std::move(spans));
    }
}

// Bands must arrive from top to bottom without overlap, with spans already sorted and separate. A
// band that continues the previous one with the same spans only lengthens it: rows [3,4) and [4,5)
// with equal spans become [3,5).
void Region::append_band(int top, int bottom, std::vector<Span> spans) {
    if (spans.empty() || top >= bottom) return;
    if (!bands_.empty() && bands_.back().bottom == top && bands_.back().spans == spans) {
        bands_.back().bottom = bottom;
        return;
    }
    bands_.push_back({top, bottom, std::move(spans)});
}

// Works like combine_spans(), but in y. A 10x10 square at the origin less [2,8) x [2,8) is cut at
// 0, 2, 8 and 10; the middle band gets the spans [0,2) and [8,10). The result is built apart from
// the operands.
Region Region::combine(const Region& a, const Region& b, RegionOp op) {
    std::vector<int> ys;
    ys.reserve(2 * (a.bands_.size() + b.bands_.size()));
    for (const Band& band : a.bands_) ys.insert(ys.end(), {band.top, band.bottom});
    for (const Band& band : b.bands_) ys.insert(ys.end(), {band.top, band.bottom});
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    Region out;
    std::size_t ia = 0, ib = 0;
    for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
        const int y0 = ys[i], y1 = ys[i + 1];
        while (ia < a.bands_.size() && a.bands_[ia].bottom <= y0) ++ia;
        while (ib < b.bands_.size() && b.bands_[ib].bottom <= y0) ++ib;
        const auto& sa = (ia < a.bands_.size() && a.bands_[ia].top <= y0) ? a.bands_[ia].spans : kNoSpans;
        const auto& sb = (ib < b.bands_.size() && b.bands_[ib].top <= y0) ? b.bands_[ib].spans : kNoSpans;
        if (sa.empty() && sb.empty()) continue;
        out.append_band(y0, y1, combine_spans(sa, sb, op));
    }
    return out;
}

void Region::Builder::add(int y, int left, int right) {
    // Callers may pass runs that clipping has emptied or reversed; these are dropped here.
    if (left < right) rows_.push_back({y, {left, right}});
}

// Duplicate and overlapping runs are allowed. On one row [5,7), [0,4), [4,6) sort by left edge and
// merge to [0,7). The builder is empty afterwards and can be reused.
Region Region::Builder::take() {
    std::sort(rows_.begin(), rows_.end(), [](const auto& p, const auto& q) {
        return p.first != q.first ? p.first < q.first : p.second.left < q.second.left;
    });
    Region out;
    std::size_t i = 0;
    while (i < rows_.size()) {
        const int y = rows_[i].first;
        std::vector<Span> spans;
        for (; i < rows_.size() && rows_[i].first == y; ++i) {
            const Span s = rows_[i].second;
            if (!spans.empty() && s.left <= spans.back().right)
                spans.back().right = std::max(spans.back().right, s.right);
            else
                spans.push_back(s);
        }
        out.append_band(y, y + 1, std::move(spans));
    }
    rows_.clear();
    return out;
}

Region polygon_region(const std::vector<std::vector<PointF>>& polygons, bool winding, int row_min, int row_max) {
    struct Edge {
        double x0, y0, x1, y1;
        int dir;
    };
    std::vector<Edge> edges;
    double ymin = INFINITY, ymax = -INFINITY;
    for (const auto& poly : polygons) {
        const std::size_t n = poly.size();
        if (n < 2) continue;
        for (std::size_t i = 0; i < n; ++i) {
            PointF a = poly[i], b = poly[(i + 1) % n];
            // Horizontal edges cross no row of centres and would divide by zero below. The others
            // are stored top down, with dir keeping the original direction for the winding count.
            if (a.y == b.y) continue;
            int dir = 1;
            if (a.y > b.y) {
                std::swap(a, b);
                dir = -1;
            }
            edges.push_back({a.x, a.y, b.x, b.y, dir});
            ymin = std::min(ymin, a.y);
            ymax = std::max(ymax, b.y);
        }
    }
    Region::Builder builder;
    // Without edges ymin and ymax are still infinite and must not reach the casts.
    if (edges.empty()) return builder.take();
    // The first row with its centre at or below ymin. A square from 0 to 4 gives rows 0 to 3, as
    // ceil(-0.5) = 0 and ceil(3.5) = 4.
    const int row0 = static_cast<int>(std::max<double>(std::ceil(ymin - 0.5), row_min));
    const int row1 = static_cast<int>(std::min<double>(std::ceil(ymax - 0.5), row_max));
    std::vector<std::pair<double, int>> xs;
    for (int y = row0; y < row1; ++y) {
        const double yc = y + 0.5;
        xs.clear();
        for (const Edge& e : edges) {
            // Half-open in y so that a vertex shared by two edges counts once.
            if (yc < e.y0 || yc >= e.y1) continue;
            xs.push_back({e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir});
        }
        std::sort(xs.begin(), xs.end());
        int count = 0;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            // Two nested squares drawn in the same direction cross a row with 1, 1, -1, -1.
            // Winding counts 1, 2, 1 and fills all three gaps; even-odd counts 1, 2, 3 and leaves
            // the middle open.
            count += winding ? xs[i].second : 1;
            const bool inside = winding ? count != 0 : (count & 1) != 0;
            if (!inside) continue;
            // Pixels whose centre x + 0.5 lies in [xa, xb).
            builder.add(y, clamp_coord(std::ceil(xs[i].first - 0.5)), clamp_coord(std::ceil(xs[i + 1].first - 0.5)));
        }
    }
    return builder.take();
}

Region row_region(double top, double bottom, const RowExtent& extent, const RECT& limit) {
    Region::Builder b;
    const int row0 = std::max<int>(limit.top, clamp_coord(std::ceil(top - 0.5)));
    // floor + 1 includes a centre lying exactly on the border, unlike the ceil in
    // polygon_region(): bottom = 3.5 still takes row 3.
    const int row1 = std::min<int>(limit.bottom, clamp_coord(std::floor(bottom - 0.5)) + 1);
    for (int y = row0; y < row1; ++y) {
        double xl, xr;
        // xl and xr are read only after extent has returned true, so it need not set them
        // otherwise.
        if (!extent(y + 0.5, xl, xr) || xl > xr) continue;
        const int l = std::max<int>(limit.left, clamp_coord(std::ceil(xl - 0.5)));
        const int r = std::min<int>(limit.right, clamp_coord(std::floor(xr - 0.5)) + 1);
        b.add(y, l, r);
    }
    return b.take();
}

Region ellipse_region(const BoxF& box, const RECT& limit) {
    if (box.empty()) return {};
    const double cx = (box.l + box.r) / 2, cy = (box.t + box.b) / 2;
    const double a = (box.r - box.l) / 2, b = (box.b - box.t) / 2;
    // Solves the ellipse equation for x at each row centre. In a 4x4 box at the origin, yc = 0.5
    // gives a half-width of about 1.32, hence pixels [1,3); yc = 1.5 gives about 1.94, hence
    // [0,4).
    return row_region(box.t, box.b, [&](double yc, double& xl, double& xr) {
        // A box without height would divide by zero; its row takes the full width.
        if (b <= 0) {
            xl = box.l;
            xr = box.r;
            return true;
        }
        const double t = 1 - ((yc - cy) / b) * ((yc - cy) / b);
        if (t < 0) return false;
        const double dx = a * std::sqrt(t);
        xl = cx - dx;
        xr = cx + dx;
        return true;
    }, limit);
}

}  // namespace gdi
