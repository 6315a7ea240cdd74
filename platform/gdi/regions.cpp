// Region objects (HRGN).
#include <algorithm>

#include "platform/gdi/objects.h"

using namespace gdi;

namespace {

// Takes the region by value and moves it into the object, so the bands are not copied again here.
HRGN new_region(Region r) { return add_object(RegionObj{std::move(r)}); }

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) { return new_region(Region::rect(left, top, right, bottom)); }

HRGN CreateRectRgnIndirect(const RECT* rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : 0;
}

// The points of all polygons lie one after another, and counts[i] says how many belong to polygon
// i. Together they form one shape, so the fill mode acts across them. A negative count fails the
// call; polygons of fewer than two points add nothing.
HRGN CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fill_mode) {
    if (!points || !counts || polygons <= 0 || (fill_mode != ALTERNATE && fill_mode != WINDING)) return 0;
    std::vector<std::vector<PointF>> polys;
    const POINT* p = points;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 0) return 0;
        std::vector<PointF> poly;
        for (int k = 0; k < counts[i]; ++k) poly.push_back({static_cast<double>(p[k].x), static_cast<double>(p[k].y)});
        p += counts[i];
        polys.push_back(std::move(poly));
    }
    return new_region(polygon_region(polys, fill_mode == WINDING));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fill_mode) {
    return CreatePolyPolygonRgn(points, &count, 1, fill_mode);
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    // ellipse_region() takes a reversed box as empty, so the corners are put in order first.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return new_region(ellipse_region({static_cast<double>(left), static_cast<double>(top), static_cast<double>(right),
                                      static_cast<double>(bottom)}));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
    return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : 0;
}

// The destination must already exist and may also be a source, since the result is complete before
// it is assigned. On ERROR it keeps its old contents.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    RegionObj* d = find<RegionObj>(dest);
    RegionObj* a = find<RegionObj>(src1);
    if (!d || !a) return ERROR;
    // A copy uses one source, so src2 is not looked up and may be anything.
    if (mode == RGN_COPY) {
        d->region = a->region;
        return d->region.type();
    }
    RegionObj* b = find<RegionObj>(src2);
    if (!b) return ERROR;
    RegionOp op;
    switch (mode) {
        case RGN_AND: op = RegionOp::And; break;
        case RGN_OR: op = RegionOp::Or; break;
        case RGN_XOR: op = RegionOp::Xor; break;
        case RGN_DIFF: op = RegionOp::Diff; break;
        default: return ERROR;
    }
    d->region = Region::combine(a->region, b->region, op);
    return d->region.type();
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    RegionObj* r = find<RegionObj>(region);
    if (!r) return FALSE;
    // The object is changed in place, so the handle stays the same.
    r->region = Region::rect(left, top, right, bottom);
    return TRUE;
}

int OffsetRgn(HRGN region, int dx, int dy) {
    RegionObj* r = find<RegionObj>(region);
    if (!r) return ERROR;
    r->region.offset(dx, dy);
    // The type is read after the move, because edges held at the range of int can leave fewer
    // spans or none.
    return r->region.type();
}

int GetRgnBox(HRGN region, RECT* box) {
    RegionObj* r = find<RegionObj>(region);
    if (!r || !box) return ERROR;
    *box = r->region.bounds();
    return r->region.type();
}

BOOL EqualRgn(HRGN a, HRGN b) {
    RegionObj* ra = find<RegionObj>(a);
    RegionObj* rb = find<RegionObj>(b);
    if (!ra || !rb) return ERROR;
    // Comparing bands one by one is enough, as equal pixel sets are stored alike.
    return ra->region == rb->region ? TRUE : FALSE;
}

BOOL PtInRegion(HRGN region, int x, int y) {
    RegionObj* r = find<RegionObj>(region);
    return r && r->region.contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
    RegionObj* r = find<RegionObj>(region);
    return r && rect && r->region.intersects(*rect) ? TRUE : FALSE;
}
