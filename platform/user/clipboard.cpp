// The clipboard, in memory. It owns the handles it is given: global-memory blocks are freed and
// GDI objects deleted when it is emptied or a format's data is replaced; a metafile picture's
// metafile is deleted with its record. CF_TEXT leaves and enters the program through the
// display back end.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/memory.h"
#include "platform/user/backend.h"
#include "platform/user/internal.h"

using namespace user;

namespace {

// Keeps one list of format and handle pairs, which SetClipboardData fills, GetClipboardData reads
// and EmptyClipboard frees. A program opens the clipboard, empties it to become the owner, sets
// its data and closes it. Opening may bring in text from the back end, and closing publishes
// CF_TEXT if the contents were changed in between. A zero handle is a promise: when the format is
// asked for, the owner is sent WM_RENDERFORMAT and answers with SetClipboardData.
struct ClipState {
    bool open = false;
    HWND open_window = 0;
    HWND owner = 0;
    std::vector<std::pair<UINT, HANDLE>> data;  // in the order set; 0: rendered on request
    std::vector<std::string> names;              // registered formats from 0xC000 on
    bool changed = false;
    bool rendering = false;
};

ClipState& cs() {
    static ClipState s;
    return s;
}

constexpr UINT kFirstRegistered = 0xC000;

bool is_gdi_format(UINT f) {
    return f == CF_BITMAP || f == CF_PALETTE || f == CF_ENHMETAFILE || f == CF_DSPBITMAP ||
           (f >= CF_GDIOBJFIRST && f <= CF_GDIOBJLAST);
}

// The metafile named by a picture record goes with the record, or every emptying would leak it.
void release_metafile_of(HANDLE picture) {
    if (const auto* rec = static_cast<const METAFILEPICT*>(GlobalLock(picture))) {
        // The size test keeps hMF from being read out of a block too small to hold the record.
        const HMETAFILE metafile = GlobalSize(picture) >= sizeof(METAFILEPICT) ? rec->hMF : 0;
        GlobalUnlock(picture);
        if (metafile) DeleteMetaFile(metafile);
    }
}

// Handles in the CF_PRIVATEFIRST to CF_PRIVATELAST range are left alone, as they stay the
// program's to free. A picture's metafile goes first, while the record naming it can still be
// read.
void release(UINT format, HANDLE h) {
    if (!h) return;
    if (format == CF_METAFILEPICT || format == CF_DSPMETAFILEPICT) release_metafile_of(h);
    if (is_gdi_format(format))
        DeleteObject(h);
    else if (!(format >= CF_PRIVATEFIRST && format <= CF_PRIVATELAST))
        GlobalFree(h);
}

void free_all() {
    for (auto& [f, h] : cs().data) release(f, h);
    cs().data.clear();
}

// The pointer goes stale as soon as the list grows or loses entries, so it must not be kept across
// a message.
std::pair<UINT, HANDLE>* entry(UINT format) {
    for (auto& e : cs().data)
        if (e.first == format) return &e;
    return nullptr;
}

}  // namespace

namespace user {

// Registered names are kept, so format numbers already handed out still mean the same.
void clipboard_reset() {
    free_all();
    auto& s = cs();
    s.open = false;
    s.open_window = 0;
    s.owner = 0;
    s.changed = false;
}

void clipboard_window_gone(HWND window) {
    auto& s = cs();
    if (s.owner == window) {
        // Formats the owner promised but never rendered are gone with it.
        auto& d = s.data;
        d.erase(std::remove_if(d.begin(), d.end(), [](const auto& e) { return e.second == 0; }), d.end());
        s.owner = 0;
    }
    if (s.open && s.open_window == window) s.open_window = 0;
}

}  // namespace user

BOOL OpenClipboard(HWND owner) {
    auto& s = cs();
    if (s.open && s.open_window != owner) return FALSE;
    s.open = true;
    s.open_window = owner;
    s.changed = false;
    // Text copied outside the program comes in when the program has none of its own.
    std::string outside;
    if (s.data.empty() && !s.owner && backend().clipboard_fetch(outside)) {
        const HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(outside.size() + 1));
        if (auto* p = g ? static_cast<char*>(GlobalLock(g)) : nullptr) {
            std::memcpy(p, outside.c_str(), outside.size() + 1);
            GlobalUnlock(g);
            // The changed flag stays false here, so closing does not send the same text straight
            // back out.
            s.data.emplace_back(CF_TEXT, g);
        }
    }
    return TRUE;
}

BOOL CloseClipboard() {
    auto& s = cs();
    if (!s.open) return FALSE;
    s.open = false;
    s.open_window = 0;
    if (s.changed) {
        s.changed = false;
        if (auto* e = entry(CF_TEXT); e && e->second) {
            if (const auto* p = static_cast<const char*>(GlobalLock(e->second))) {
                // The length is bounded by the block's size, so text without a terminator is not
                // read past its end.
                backend().clipboard_publish(std::string(p, strnlen(p, GlobalSize(e->second))));
                GlobalUnlock(e->second);
            }
        }
    }
    return TRUE;
}

BOOL EmptyClipboard() {
    auto& s = cs();
    if (!s.open) return FALSE;
    const HWND old = s.owner;
    // Sent before anything is freed, so the old owner still finds its data intact.
    if (old && find_window(old)) send(old, WM_DESTROYCLIPBOARD);
    free_all();
    // If the clipboard was opened with window 0 there is no owner afterwards, and formats set as
    // promises cannot be rendered.
    s.owner = s.open_window;
    s.changed = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    auto& s = cs();
    if (!s.open && !s.rendering) return 0;
    if (format == 0) return 0;
    if (auto* e = entry(format)) {
        // Setting the handle that is already stored must not free it.
        if (e->second != data) release(format, e->second);
        e->second = data;
    } else {
        s.data.emplace_back(format, data);
    }
    s.changed = true;
    // A promise returns 0 here, the same as a refusal.
    return data;
}

HANDLE GetClipboardData(UINT format) {
    auto& s = cs();
    if (!s.open) return 0;
    auto* e = entry(format);
    if (!e) return 0;
    if (!e->second && s.owner && find_window(s.owner)) {
        // Lets the owner's SetClipboardData through even if the clipboard is closed while the
        // message is handled.
        s.rendering = true;
        send(s.owner, WM_RENDERFORMAT, format);
        s.rendering = false;
        // The owner's answer may have moved or removed entries, so the format is looked up afresh.
        e = entry(format);
    }
    return e ? e->second : 0;
}

BOOL IsClipboardFormatAvailable(UINT format) { return entry(format) != nullptr; }

UINT RegisterClipboardFormatA(LPCSTR name) {
    if (!name || !*name) return 0;
    auto& n = cs().names;
    // Names match without regard to case, and the position gives the number: the first name is
    // 0xC000, the second 0xC001.
    for (std::size_t i = 0; i < n.size(); ++i)
        if (equal_nocase(n[i], name)) return kFirstRegistered + static_cast<UINT>(i);
    n.emplace_back(name);
    return kFirstRegistered + static_cast<UINT>(n.size() - 1);
}

int GetClipboardFormatNameA(UINT format, LPSTR buffer, int size) {
    if (!buffer || size <= 0 || format < kFirstRegistered) return 0;
    const auto& n = cs().names;
    const std::size_t i = format - kFirstRegistered;
    if (i >= n.size()) return 0;
    // With a size of 5, a nine-letter name is cut to four characters plus the terminator, and 4 is
    // returned.
    const int len = std::min(static_cast<int>(n[i].size()), size - 1);
    std::memcpy(buffer, n[i].data(), static_cast<std::size_t>(len));
    buffer[len] = 0;
    return len;
}

UINT EnumClipboardFormats(UINT format) {
    auto& d = cs().data;
    if (!cs().open) return 0;
    if (format == 0) return d.empty() ? 0 : d.front().first;
    // The last format and an unknown one both fall through to 0, which ends an enumeration.
    for (std::size_t i = 0; i + 1 < d.size(); ++i)
        if (d[i].first == format) return d[i + 1].first;
    return 0;
}

int CountClipboardFormats() { return static_cast<int>(cs().data.size()); }

HWND GetClipboardOwner() { return find_window(cs().owner) ? cs().owner : 0; }

HWND GetOpenClipboardWindow() { return cs().open ? cs().open_window : 0; }
