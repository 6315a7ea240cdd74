// Pixel regions as y-x bands: the representation behind HRGN, clipping and the areas the shape
// rasterisers produce. Spans and bands are half-open ([left, right), [top, bottom)).
#pragma once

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
    bool operator==(const Region& o) const;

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

// Scan conversion of polygons: the pixels whose centres lie inside (even-odd or non-zero winding).
struct PointF {
    double x;
    double y;
};
// Only rows in [row_min, row_max) are converted (the clipping box of a DC, say).
Region polygon_region(const std::vector<std::vector<PointF>>& polygons, bool winding, int row_min = -(1 << 30),
                      int row_max = 1 << 30);

}  // namespace gdi
