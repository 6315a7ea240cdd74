// Pixel regions as y-x bands: the representation behind HRGN, clipping and the areas the shape
// rasterisers produce. Spans and bands are half-open ([left, right), [top, bottom)).
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace gdi {

struct Span {
    int left;
    int right;
    bool operator==(const Span&) const = default;
};

struct Band {
    int top;
    int bottom;
    std::vector<Span> spans;  // sorted, disjoint, not touching, none empty
    bool operator==(const Band&) const = default;
};

enum class RegionOp { And, Or, Xor, Diff };

class Region {
public:
    Region() = default;
    static Region rect(int left, int top, int right, int bottom);

    bool empty() const { return bands_.empty(); }
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int type() const;
    RECT bounds() const;  // all zero when empty
    bool contains(int x, int y) const;
    bool intersects(const RECT& r) const;
    const std::vector<Band>& bands() const { return bands_; }
    std::vector<RECT> rects() const;

    void offset(int dx, int dy);
    static Region combine(const Region& a, const Region& b, RegionOp op);
    Region operator&(const Region& o) const { return combine(*this, o, RegionOp::And); }
    Region operator|(const Region& o) const { return combine(*this, o, RegionOp::Or); }
    Region operator-(const Region& o) const { return combine(*this, o, RegionOp::Diff); }
    bool operator==(const Region&) const = default;

    // Builds a region row by row: add spans in any order, then take the region.
    class Builder {
    public:
        void add(int y, int left, int right);
        Region take();

    private:
        std::vector<std::pair<int, Span>> rows_;
    };

private:
    void append_band(int top, int bottom, std::vector<Span> spans);
    std::vector<Band> bands_;
};

// Scan conversion: the pixels whose centres lie inside a shape given in device units with
// fractional edges. Coordinates are kept within +-2^30 (clamp_coord), so that sums of them and of
// pen widths stay inside int.
constexpr int kRegionLimit = 1 << 30;
constexpr RECT kNoLimit{-kRegionLimit, -kRegionLimit, kRegionLimit, kRegionLimit};
int clamp_coord(double v);

struct PointF {
    double x;
    double y;
};

struct BoxF {
    double l, t, r, b;
    BoxF shrunk(double d) const { return {l + d, t + d, r - d, b - d}; }
    bool empty() const { return l > r || t > b; }
};

// Polygons under even-odd or non-zero winding; only rows in [row_min, row_max) are converted (the
// clipping box of a DC, say).
Region polygon_region(const std::vector<std::vector<PointF>>& polygons, bool winding, int row_min = -kRegionLimit,
                      int row_max = kRegionLimit);
// A shape of one run per row: extent(yc, xl, xr) gives the run [xl, xr] on the row of pixel centres
// yc (false: none); borders count as inside. Rows with centres in [top, bottom], cut to limit.
using RowExtent = std::function<bool(double yc, double& xl, double& xr)>;
Region row_region(double top, double bottom, const RowExtent& extent, const RECT& limit);
// The ellipse inscribed in the box.
Region ellipse_region(const BoxF& box, const RECT& limit = kNoLimit);

}  // namespace gdi
