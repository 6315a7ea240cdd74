// The text view's selection and editing: setting and extending the selection, cut, copy, clear,
// paste and replacement of the selection.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/window/textview_internal.h"
#include "platform/kernel/memory.h"
#include "platform/user/user.h"

using namespace textview;

namespace {

void clear_selection(TextViewRecord& r) {
    // A negative sel_start alone means no selection; sel_end and the positions go stale and must
    // not be read before sel_start is tested. Hide the old selection first, as hide_selection does
    // nothing once this has run.
    r.sel_start = -1;
    r.anchor = -1;
}

// Positions the selection start's line and x and shows the caret or the inverted span.
void show_selection(HWND window, HDC dc, TextViewRecord& r) {
    r.start_x = x_of(dc, r, r.sel_start, r.start_line);
    r.end_x = r.start_x;
    // start_line and end_line must be set by the caller, since both x positions are measured
    // within them. An empty selection has a caret and nothing to invert.
    if (r.sel_end < r.sel_start) {
        show_caret_at_start(window, r);
        return;
    }
    r.end_x = x_of(dc, r, r.sel_end + 1, r.end_line);
    invert_span(window, dc, r, r.start_line, r.start_x, r.end_line, r.end_x);
}

// The selected characters, or the clipboard's text, or the argument: the replacement of an edit.
bool selected_text(const TextViewRecord& r, std::string& out) {
    // Both ends are included: 4 to 6 is 3 characters, and an empty selection, with its end one
    // before its start, gives 0.
    const int n = r.sel_end - r.sel_start + 1;
    out.assign(n > 0 ? r.text + r.sel_start : "", static_cast<std::size_t>(std::max(n, 0)));
    return true;
}

void put_on_clipboard(HWND window, const std::string& text) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(text.size() + 1));
    if (!block) return;
    if (void* p = GlobalLock(block)) {
        std::memcpy(p, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
    }
    // Until SetClipboardData takes it, the block belongs to this function and must be freed on the
    // way out. Afterwards the system owns it, so it is not freed below.
    if (!OpenClipboard(window)) {
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

bool clipboard_text(HWND window, std::string& out) {
    if (!OpenClipboard(window)) return false;
    bool found = false;
    if (const HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const auto* p = static_cast<const char*>(GlobalLock(data))) {
            // The handle stays the clipboard's property, so the text is copied out before closing
            // and the handle is not freed. The block size bounds the search for the terminating 0.
            out.assign(p, strnlen(p, GlobalSize(data)));
            found = true;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return found;
}

// The lines after the end line, kept aside while the store is cut back.
struct SavedLines {
    std::vector<TextViewLine> lines;  // offsets relative to the first saved line
    int last_length = 0;
    std::string text;
};

// Replaces the selection that does not start at the end of the text (step 4 of an edit).
int replace_inside(HWND window, TextViewRecord& r, const std::string& replacement) {
    {
        // The old selection is removed from the screen first, while end_line still matches what
        // was drawn; it may be raised below.
        MeasureDc dc(window);
        if (has_focus(window)) hide_selection(window, dc.get(), r);
    }
    const int length = textview_text_length(&r);
    // A selection that ends on a line break takes the next line with it.
    const int e = r.sel_end;
    const bool on_cr = e >= 0 && e + 1 < length && r.text[e] == '\r' && r.text[e + 1] == '\n';
    const bool on_lf = e >= 1 && r.text[e] == '\n' && r.text[e - 1] == '\r';
    // Losing its break joins the end line to the next one, whose text must then be appended again
    // as part of rest. In "ab" CR LF "cd" CR LF "ef", cutting offsets 1 to 3 raises end_line to 1;
    // rest is "cd" CR LF and the result is "acd" CR LF "ef".
    if ((on_cr || on_lf) && r.end_line + 1 < r.count) ++r.end_line;
    const int end_line = r.end_line;
    const int start_line = r.start_line;
    const int line_end = end_line + 1 < r.count ? r.lines[end_line + 1].offset : length;
    // Copied out now because the store is cut back, or freed, before this text is appended again.
    const std::string rest(r.text + std::min(e + 1, line_end), r.text + line_end);

    if (r.widest > 0) {
        bool widest_cut = false;
        // Only if a line as wide as the widest is affected must the maximum be found again. It
        // restarts from the lines before the selection; the appends and the saved lines add their
        // own widths later.
        for (int l = start_line; l <= end_line && l < r.count; ++l) widest_cut |= r.lines[l].width >= r.widest;
        if (widest_cut) {
            r.widest = 0;
            for (int l = 0; l < start_line; ++l) r.widest = std::max(r.widest, r.lines[l].width);
        }
    }
    SavedLines saved;
    if (end_line + 1 < r.count) {
        // Offsets are kept relative to the first saved line, as its new place is known only after
        // the replacement and rest have been appended.
        const int base = r.lines[end_line + 1].offset;
        for (int l = end_line + 1; l < r.count; ++l) saved.lines.push_back({r.lines[l].offset - base, r.lines[l].width});
        saved.last_length = r.last_line_length;
        saved.text.assign(r.text + base, r.text + length);
    }

    // Cut the store back to the selection start.
    const int start = r.sel_start;
    // With nothing left before the selection the whole store goes, and the next append builds a
    // new one. Otherwise the start line becomes an unfinished last line, to which the append adds.
    if (start == 0) {
        free_store(r);
    } else {
        r.count = start_line + 1;
        r.last_line_length = start - r.lines[start_line].offset;
        r.text[start] = 0;
        MeasureDc dc(window);
        r.lines[start_line].width = measure(dc.get(), r, r.text + r.lines[start_line].offset, r.last_line_length);
    }
    int answer = textview_append(window, replacement.c_str());
    // Rows down to the bottom are invalidated, since a changed number of lines moves everything
    // below. In the start line the text before the selection stays as it is.
    for (int line = start_line; line < r.first + r.visible_rows; ++line)
        invalidate_line(window, r, line, line == start_line ? r.start_x : -1);
    answer = textview_append(window, rest.c_str());

    // The rest ended with its line break: the last line is empty, and the saved lines take its place.
    if (!saved.lines.empty() && r.count > 0 && r.last_line_length == 0) {
        // The first saved line reuses the entry of the empty last line, so 3 saved lines need only
        // 2 more.
        const int extra = static_cast<int>(saved.lines.size()) - 1;
        if (!reserve_text(r, static_cast<int>(saved.text.size())) || !reserve_lines(r, extra)) {
            answer = out_of_memory(window);
        } else {
            // Read after both reserves, which may move the blocks. The saved text goes in as one
            // piece, and its lines need no measuring since their widths were saved with them. With
            // base 5, saved offsets 0 and 6 become 5 and 11.
            const int base = r.lines[r.count - 1].offset;
            std::memcpy(r.text + base, saved.text.data(), saved.text.size());
            r.text[base + static_cast<int>(saved.text.size())] = 0;
            --r.count;
            for (const TextViewLine& line : saved.lines) {
                r.lines[r.count++] = {base + line.offset, line.width};
                r.widest = std::max(r.widest, line.width);
            }
            r.last_line_length = saved.last_length;
        }
    }
    textview_update_scroll(window, r.count - start_line, 0);
    return answer;
}

}  // namespace

int textview_set_selection(HWND window, int a, int b) {
    TextViewRecord* rp = textview_record(window);
    if (!rp) return 0;
    TextViewRecord& r = *rp;
    const bool focus = has_focus(window);
    MeasureDc dc(window);
    // Only a window with the focus shows its selection, so only then is there something to remove
    // before the fields change.
    if (focus) hide_selection(window, dc.get(), r);
    const int length = textview_text_length(&r);
    // An offset equal to the length is valid and stands for the place after the last character.
    if (a < 0 || a > length) {
        clear_selection(r);
        return 0;
    }
    r.sel_start = r.anchor = a;
    r.start_line = line_of(r, a);
    // This test comes before the one for an empty selection, so 0 with -1 selects the whole text
    // instead of setting a caret at the start. With a equal to the length the result is an empty
    // selection at the end.
    if (b < 0 || b >= length) {
        r.sel_end = length - 1;
        r.end_line = std::max(r.count - 1, 0);
    } else if (b == a - 1) {
        r.sel_end = b;
        r.end_line = r.start_line;
    } else if (b < a - 1) {
        clear_selection(r);
        return 0;
    } else {
        r.sel_end = b;
        r.end_line = line_of(r, b);
    }
    // Without the focus the selection is recorded but not drawn, and its x positions are not
    // computed here.
    if (!focus) return 1;
    show_selection(window, dc.get(), r);
    return 1;
}

int textview_extend_selection(HWND window, int a, int line, int x) {
    TextViewRecord* rp = textview_record(window);
    if (!rp) return 0;
    TextViewRecord& r = *rp;
    MeasureDc dcs(window);
    if (!dcs) return 0;
    const HDC dc = dcs.get();
    const bool empty = r.sel_end < r.sel_start;
    // The anchor is always one end of the selection, and only pixels whose state changes are
    // inverted. Back at the anchor, the whole span is removed and the end that had moved returns
    // to the anchor's line and x, which the other end holds.
    if (a == r.anchor) {
        if (empty) return 1;
        invert_span(window, dc, r, r.start_line, r.start_x, r.end_line, r.end_x);
        if (r.sel_start == r.anchor) {
            r.sel_end = r.anchor - 1;
            r.end_line = r.start_line;
            r.end_x = r.start_x;
        } else {
            r.sel_start = a;
            r.start_line = r.end_line;
            r.start_x = r.end_x;
            r.sel_end = a - 1;
        }
        if (!r.caret_shown) show_caret_at_start(window, r);
        return 1;
    }
    if (r.caret_shown) {
        HideCaret(window);
        r.caret_shown = 0;
    }
    if (a < r.anchor) {
        if (!empty && r.sel_start == r.anchor) {
            // The selection flips over the anchor. With anchor 10, selection 10 to 14 and a new
            // offset of 6, one inversion from 6 to 14 both removes the old part and draws 6 to 9.
            invert_span(window, dc, r, line, x, r.end_line, r.end_x);
            r.sel_end = r.anchor - 1;
            r.end_line = r.start_line;
            r.end_x = r.start_x;
        } else if (a < r.sel_start) {
            invert_span(window, dc, r, line, x, r.start_line, r.start_x);
        } else {
            invert_span(window, dc, r, r.start_line, r.start_x, line, x);
        }
        r.sel_start = a;
        r.start_line = line;
        r.start_x = x;
    } else {
        if (!empty && r.sel_start < r.anchor) {
            invert_span(window, dc, r, r.start_line, r.start_x, line, x);
            r.sel_start = r.anchor;
            r.start_line = r.end_line;
            r.start_x = r.end_x;
        } else if (a - 1 > r.sel_end) {
            invert_span(window, dc, r, r.end_line, r.end_x, line, x);
        } else {
            invert_span(window, dc, r, line, x, r.end_line, r.end_x);
        }
        // To the right of the anchor the character at the offset itself is not selected, so its x
        // is the point just after the end.
        r.sel_end = a - 1;
        r.end_line = line;
        r.end_x = x;
    }
    return 1;
}

int textview_edit(HWND window, UINT message, WPARAM, const char* text) {
    TextViewRecord* rp = textview_record(window);
    if (!rp || rp->sel_start < 0) return 0;
    TextViewRecord& r = *rp;
    std::string replacement;
    if (message == WM_CUT || message == WM_COPY) {
        selected_text(r, replacement);
        put_on_clipboard(window, replacement);
        // A copy ends here, as does a cut with nothing selected; any other cut goes on as a clear.
        if (message == WM_COPY || r.sel_end < r.sel_start) return 1;
        message = WM_CLEAR;
    }
    // After a cut this still holds the copied text, which would otherwise be inserted again.
    replacement.clear();
    if (message == WM_PASTE) {
        // Without text on the clipboard the selection and the text stay as they are.
        if (!clipboard_text(window, replacement)) return 0;
    } else if (message != WM_CLEAR) {
        if (!text) return 0;
        replacement = text;
    }

    const int length = textview_text_length(&r);
    int answer;
    // At the end of the text there is nothing to remove, so a plain insert that follows the end is
    // enough.
    if (r.sel_start >= length) {
        invalidate_line(window, r, r.start_line, r.start_x);
        answer = textview_insert(window, replacement.c_str(), 1);
    } else {
        answer = replace_inside(window, r, replacement);
    }
    if (!textview_record(window)) return answer;

    // The caret goes after the replacement.
    r.sel_start = r.anchor = r.sel_start + static_cast<int>(replacement.size());
    // Replacing at offset 5 with 3 characters gives a start of 8 and an end of 7. The line is
    // looked up again because the replacement may contain line breaks.
    r.sel_end = r.sel_start - 1;
    r.start_line = r.end_line = line_of(r, r.sel_start);
    {
        MeasureDc dc(window);
        r.start_x = r.end_x = x_of(dc.get(), r, r.sel_start, r.start_line);
    }
    if (has_focus(window)) show_caret_at_start(window, r);
    UpdateWindow(window);
    return answer;
}
