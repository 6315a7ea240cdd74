// The reference-counted pen and brush caches.
#include "framework/draw/gdicache.h"

#include <algorithm>

#include "framework/base/appval.h"
#include "framework/base/list.h"
#include "framework/draw/colour.h"
#include "platform/gdi/gdi.h"

namespace {

constexpr int kGrowStep = 4;

// One cache: a List of entries stored by value, made on first use.
class Cache {
public:
    explicit Cache(int initial_capacity) : initial_(initial_capacity) {}

    bool init() {
        if (exists_) return true;
        if (!list_init(&list_, sizeof(GdiCacheEntry), initial_, kGrowStep)) return false;
        exists_ = true;
        return true;
    }

    void free_all() {
        if (!exists_) return;
        for (int i = 0; i < list_count(&list_); ++i) DeleteObject(at(i)->handle);
        list_clear(&list_);
        exists_ = false;
    }

    bool exists() const { return exists_; }

    GdiCacheEntry* at(int i) const { return static_cast<GdiCacheEntry*>(list_at(&list_, i)); }

    // The index of the entry holding the handle, or -1.
    int find(HANDLE handle) const {
        if (!exists_ || !handle) return -1;
        for (int i = 0; i < list_count(&list_); ++i)
            if (at(i)->handle == handle) return i;
        return -1;
    }

    GdiCacheEntry* entry(HANDLE handle) const {
        const int i = find(handle);
        return i < 0 ? nullptr : at(i);
    }

    // Finds a matching entry (one reference more) or makes one with the factory. Sequence numbers:
    // the walk carries a candidate that starts at 1, becomes at least each entry's number and grows
    // by one at every entry that does not match; a new entry takes it.
    template <typename Make>
    HANDLE get(int style, std::uint32_t colour, int hatch_width, Make make) {
        if (!init()) return 0;
        std::int32_t candidate = 1;
        for (int i = 0; i < list_count(&list_); ++i) {
            GdiCacheEntry* e = at(i);
            candidate = std::max(candidate, e->sequence);
            if (e->style == style && e->colour == colour && e->hatch_width == hatch_width) {
                ++e->refs;
                return e->handle;
            }
            ++candidate;
        }
        const HANDLE handle = make();
        if (!handle) return 0;
        const GdiCacheEntry e{style, colour, hatch_width, handle, candidate, -1, 1};
        if (!list_append(&list_, &e)) {
            DeleteObject(handle);
            return 0;
        }
        return handle;
    }

    int addref(HANDLE handle) {
        GdiCacheEntry* e = entry(handle);
        if (!e) return 0;
        ++e->refs;
        return 1;
    }

    int release(HANDLE handle) {
        if (!exists_ || !handle || app_is_closing()) return 0;
        const int i = find(handle);
        if (i < 0) return 0;
        GdiCacheEntry* e = at(i);
        if (--e->refs > 0) return 0;
        DeleteObject(e->handle);
        list_remove_at(&list_, i);
        return 1;
    }

    int drop_ref(HANDLE handle) {
        GdiCacheEntry* e = entry(handle);
        if (!e) return 0;
        --e->refs;
        return 1;
    }

    HANDLE replace(HANDLE old_handle, HANDLE new_handle) {
        if (!new_handle) return old_handle;
        addref(new_handle);
        if (old_handle) release(old_handle);
        return new_handle;
    }

    int copy(HANDLE handle, GdiCacheEntry* out) const {
        const GdiCacheEntry* e = entry(handle);
        if (!e) return 0;
        if (out) *out = *e;
        return 1;
    }

    void rewind() {
        if (exists_) list_rewind(&list_);
    }

    const GdiCacheEntry* next() {
        return exists_ ? static_cast<const GdiCacheEntry*>(list_next(&list_)) : nullptr;
    }

    int set_index(HANDLE handle, int index) {
        GdiCacheEntry* e = entry(handle);
        if (!e || index < 0) return 0;
        e->file_index = index;
        return 1;
    }

    int index(HANDLE handle) const {
        const GdiCacheEntry* e = entry(handle);
        return e ? e->file_index : -1;
    }

    void clear_indexes() {
        if (!exists_) return;
        for (int i = 0; i < list_count(&list_); ++i) at(i)->file_index = -1;
    }

    HANDLE find_index(int index) const {
        if (!exists_ || index < 0) return 0;
        for (int i = 0; i < list_count(&list_); ++i)
            if (at(i)->file_index == index) return at(i)->handle;
        return 0;
    }

private:
    int initial_;
    bool exists_ = false;
    List list_{};
};

Cache& brushes() {
    static Cache c(2);
    return c;
}

Cache& pens() {
    static Cache c(4);
    return c;
}

constexpr int brush_style(int code) {
    switch (code) {
        case 2: return static_cast<int>(BS_HATCHED);
        case 3: return static_cast<int>(BS_PATTERN);
        case 4: return static_cast<int>(BS_HOLLOW);
        default: return static_cast<int>(BS_SOLID);
    }
}

constexpr int pen_style(int code) {
    switch (code) {
        case 2: return PS_DASH;
        case 3: return PS_DOT;
        case 4: return PS_DASHDOT;
        case 5: return PS_DASHDOTDOT;
        case 6: return PS_DOT;
        case 7: return PS_NULL;
        default: return PS_SOLID;
    }
}

}  // namespace

// ---- Brushes ----

int gdi_brush_cache_init() { return brushes().init() ? 1 : 0; }

int gdi_brush_cache_free() {
    brushes().free_all();
    return 1;
}

HBRUSH gdi_brush_get(int style, std::uint32_t colour, int hatch) {
    const int windows_style = brush_style(style);
    return brushes().get(windows_style, colour, hatch, [&] {
        const LOGBRUSH lb{static_cast<UINT>(windows_style), color_to_gdi(colour), static_cast<UINT_PTR>(hatch)};
        return CreateBrushIndirect(&lb);
    });
}

int gdi_brush_addref(HBRUSH brush) { return brushes().addref(brush); }
int gdi_brush_release(HBRUSH brush) { return brushes().release(brush); }
int gdi_brush_drop_ref(HBRUSH brush) { return brushes().drop_ref(brush); }
HBRUSH gdi_brush_replace(HBRUSH old_brush, HBRUSH new_brush) { return brushes().replace(old_brush, new_brush); }

std::uint32_t gdi_brush_color(HBRUSH brush) {
    const GdiCacheEntry* e = brushes().entry(brush);
    return e ? e->colour : 0xFFFFFF;
}

int gdi_brush_entry(HBRUSH brush, GdiCacheEntry* out) { return brushes().copy(brush, out); }
void gdi_brush_rewind() { brushes().rewind(); }
const GdiCacheEntry* gdi_brush_next() { return brushes().next(); }
int gdi_brush_set_index(HBRUSH brush, int index) { return brushes().set_index(brush, index); }
int gdi_brush_index(HBRUSH brush) { return brushes().index(brush); }
void gdi_brush_clear_indexes() { brushes().clear_indexes(); }
HBRUSH gdi_brush_find_index(int index) { return brushes().find_index(index); }

// ---- Pens ----

int gdi_pen_cache_init() { return pens().init() ? 1 : 0; }

int gdi_pen_cache_free() {
    pens().free_all();
    return 1;
}

HPEN gdi_pen_get(int style, std::uint32_t colour, int width) {
    width = std::min(width, GDI_PEN_MAX_WIDTH);
    return pens().get(style, colour, width, [&] { return CreatePen(pen_style(style), width, color_to_gdi(colour)); });
}

int gdi_pen_addref(HPEN pen) { return pens().addref(pen); }
int gdi_pen_release(HPEN pen) { return pens().release(pen); }
int gdi_pen_drop_ref(HPEN pen) { return pens().drop_ref(pen); }
HPEN gdi_pen_replace(HPEN old_pen, HPEN new_pen) { return pens().replace(old_pen, new_pen); }

std::uint32_t gdi_pen_color(HPEN pen) {
    const GdiCacheEntry* e = pens().entry(pen);
    return e ? e->colour : 0x0000FF;
}

int gdi_pen_entry(HPEN pen, GdiCacheEntry* out) { return pens().copy(pen, out); }
void gdi_pen_rewind() { pens().rewind(); }
const GdiCacheEntry* gdi_pen_next() { return pens().next(); }
int gdi_pen_set_index(HPEN pen, int index) { return pens().set_index(pen, index); }
int gdi_pen_index(HPEN pen) { return pens().index(pen); }
void gdi_pen_clear_indexes() { pens().clear_indexes(); }
HPEN gdi_pen_find_index(int index) { return pens().find_index(index); }
