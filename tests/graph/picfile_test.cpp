// The graph editor's clipboard operations and picture commands: format preference of the
// clipboard, copy, cut and paste of a selection, export to a placeable metafile (read back by an
// independent reader, wmf2svg of libwmf), import of a .BMP file, and a writer that fails.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "framework/base/gtext.h"
#include "framework/draw/bitmap.h"
#include "framework/draw/colour.h"
#include "framework/draw/wmf.h"
#include "graph/clip.h"
#include "graph/ged.h"
#include "graph/graphdoc.h"
#include "graph/group.h"
#include "graph/links.h"
#include "graph/picfile.h"
#include "graph/picture.h"
#include "graph/shapes.h"
#include "graph/support/editor_host.h"
#include "graph/support/graph_env.h"
#include "graph/sym.h"
#include "graph/view.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile_format.h"
#include "platform/kernel/memory.h"
#include "platform/script/script.h"
#include "platform/user/internal.h"
#include "platform/user/user.h"

namespace fs = std::filesystem;
using namespace gdi::wmf;

static bool operator==(const Rect& a, const Rect& b) { return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1; }

namespace {

// A new metafile picture with one rectangle.
MetafilePict small_picture(LONG width, LONG height) {
    const HDC dc = CreateMetaFileA(nullptr);
    Rectangle(dc, 0, 0, 100, 50);
    const HMETAFILE metafile = CloseMetaFile(dc);
    return wmf_make_picture(metafile, width, height);
}

HGLOBAL text_block(const char* text) { return gtext_from_str(text); }

// The record functions of a metafile picture, in order.
std::multiset<WORD> record_functions(MetafilePict picture) {
    std::multiset<WORD> out;
    const auto* rec = static_cast<const MetafilePictRecord*>(GlobalLock(picture));
    DWORD size = 0;
    const BYTE* bits = rec ? wmf_metafile_bits(rec->hmf, &size) : nullptr;
    for (DWORD at = 18; bits && at + 6 <= size;) {
        const DWORD words = bits[at] | bits[at + 1] << 8 | bits[at + 2] << 16 | static_cast<DWORD>(bits[at + 3]) << 24;
        out.insert(static_cast<WORD>(bits[at + 4] | bits[at + 5] << 8));
        if (words < 3) break;
        at += words * 2;
    }
    if (bits) wmf_metafile_unlock(rec->hmf);
    if (rec) GlobalUnlock(picture);
    return out;
}

class Pictures : public GraphEnv {
protected:
    void SetUp() override {
        GraphEnv::SetUp();
        ASSERT_EQ(view_class_register(0), 1);
        ASSERT_EQ(win_register_class(GED_CLASS_NAME, nullptr, nullptr, editor_host_factory), 1);
        graph_ = graph::graph_create(0);
        window_ = editor_open_window(false);
        ASSERT_NE(window_, 0u);
        pump();
        record_ = editor_show_graph(window_, graph_);
        ASSERT_NE(record_, nullptr);
        view_ = record_->view;
        empty_clipboard();
    }
    void TearDown() override {
        empty_clipboard();
        DestroyWindow(window_);  // the graph goes with the environment
        user::set_key_down(VK_SHIFT, false);
        user::set_key_down(VK_CONTROL, false);
        GraphEnv::TearDown();
    }
    void empty_clipboard() {
        ASSERT_TRUE(OpenClipboard(window_));
        EmptyClipboard();
        CloseClipboard();
    }
    Symbol* box(int x0, int y0, int x1, int y1) {
        const Rect r{x0, y0, x1, y1};
        Symbol* s = rect_create(&r);
        graph::graph_add_symbol(graph_, s);
        return s;
    }
    // Two selected boxes and the link between them, also selected.
    void selection_with_link() {
        Symbol* a = box(0, 0, 1000, 1000);
        Symbol* b = box(5000, 0, 6000, 1000);
        const Point route[] = {{1000, 500}, {5000, 500}};
        Symbol* link = link_create(a, b, route, 2);
        graph_add_link(graph_, link);
        for (Symbol* s : {a, b, link}) sym_select(nullptr, s);
    }
    // The rectangle a picture of that natural size is placed in.
    Rect placed(MetafilePict picture) const {
        Rect r = record_->view->viewport.model_window;
        wmf_size_rect(picture, &r);
        return r;
    }
    bool clipboard_has(UINT format) {
        OpenClipboard(window_);
        const bool has = IsClipboardFormatAvailable(format);
        CloseClipboard();
        return has;
    }
    MetafilePict clipboard_picture() {
        UINT bit = CLIP_METAFILE;
        return clip_get(window_, &bit);
    }
    // The only selected child of the graph, or null.
    Symbol* single_selected() const { return group_single_selected(graph_symbol(graph_)); }

    HWND window_ = 0;
    GraphWindowRecord* record_ = nullptr;
};

TEST_F(Pictures, ClipboardFormatsAreTriedInOrder) {
    ASSERT_EQ(clip_put(window_, CLIP_METAFILE, small_picture(2540, 1270), clip_empty_first()), 1);
    ASSERT_EQ(clip_put(window_, CLIP_TEXT, text_block("under"), 0), 1);
    UINT bit = 0;
    const HANDLE picture = clip_get(window_, &bit);
    EXPECT_EQ(bit, CLIP_METAFILE);
    Rect size{0, 0, 0, 0};
    wmf_size_rect(picture, &size);
    EXPECT_EQ(size.x1 - size.x0 + 1, 7200);  // a copy of the 2540 x 1270 picture
    wmf_free(picture);
    // Shift and Ctrl pass over the picture.
    user::set_key_down(VK_SHIFT, true);
    user::set_key_down(VK_CONTROL, true);
    bit = 0;
    const HANDLE text = clip_get(window_, &bit);
    EXPECT_EQ(bit, CLIP_TEXT);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(text)), "under");
    GlobalUnlock(text);
    GlobalFree(text);
    // Nothing of the mask there: null, the mask kept.
    bit = CLIP_PALETTE;
    EXPECT_EQ(clip_get(window_, &bit), 0u);
    EXPECT_EQ(bit, CLIP_PALETTE);
    EXPECT_EQ(clip_put(window_, CLIP_TEXT, 0, 1), 0);
    EXPECT_EQ(clip_put(window_, 0, text_block("x"), 1) == 0 ? 1 : 0, 1);
}

TEST_F(Pictures, BitmapAndPaletteGoSideBySide) {
    const HDC screen = GetDC(0);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 4);
    ReleaseDC(0, screen);
    const HPALETTE palette = color_copy_palette(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
    ASSERT_TRUE(bitmap && palette);
    EXPECT_EQ(clip_put(window_, CLIP_PALETTE, palette, 1), 1);
    EXPECT_EQ(clip_has_format(window_, 0), 0);  // mask 0 leaves the palette out
    EXPECT_EQ(clip_has_format(window_, CLIP_PALETTE), 1);
    EXPECT_EQ(clip_put(window_, CLIP_BITMAP, bitmap, 0), 1);
    EXPECT_TRUE(clipboard_has(CF_BITMAP));
    EXPECT_TRUE(clipboard_has(CF_PALETTE));
    EXPECT_EQ(clip_has_format(window_, 0), 1);
    // Pasted: a bitmap symbol of its own copies, at the bitmap's size.
    ASSERT_EQ(ged_paste(window_, record_), 1);
    Symbol* s = single_selected();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->type_id, 10);
    const auto* b = reinterpret_cast<BitmapSymbol*>(s);
    EXPECT_NE(b->bitmap, bitmap);
    EXPECT_NE(b->palette, 0u);
    EXPECT_NE(b->palette, palette);
    Rect want = view_->viewport.model_window;
    bmp_size_rect(&view_->viewport, b->bitmap, &want);
    EXPECT_EQ(s->bounds, want);
}

TEST_F(Pictures, RegisteredFormatsAreOneBlock) {
    const UINT format = RegisterClipboardFormatA("Morvanta Diagram");
    ASSERT_GE(format, CLIP_FIRST_REGISTERED);
    EXPECT_EQ(clip_has_format(window_, format), 0);
    ASSERT_EQ(clip_put(window_, format, text_block("rows"), 1), 1);
    EXPECT_EQ(clip_has_format(window_, format), 1);
    UINT asked = format;
    const HANDLE copy = clip_get(window_, &asked);
    EXPECT_EQ(asked, format);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(copy)), "rows");
    GlobalUnlock(copy);
    GlobalFree(copy);
}

TEST_F(Pictures, CopiedSelectionPastesAsOnePicture) {
    selection_with_link();
    ASSERT_EQ(ged_copy_selection(window_, record_, 0), 1);
    const MetafilePict copied = clipboard_picture();
    ASSERT_NE(copied, 0u);
    // Both boxes and the link's line are in the picture.
    const std::multiset<WORD> functions = record_functions(copied);
    EXPECT_EQ(functions.count(META_RECTANGLE), 2u);
    EXPECT_GE(functions.count(META_POLYLINE) + functions.count(META_LINETO), 1u);
    const Rect want = placed(copied);
    wmf_free(copied);
    // Copying left the selection alone.
    EXPECT_EQ(graph_symbol_count(graph_), 3);
    EXPECT_EQ(group_selected_count(graph_symbol(graph_)), 3);

    ASSERT_EQ(ged_paste(window_, record_), 1);
    EXPECT_EQ(graph_symbol_count(graph_), 4);
    Symbol* pasted = single_selected();
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->type_id, 11);
    EXPECT_EQ(pasted->bounds, want);  // natural size about the middle of the visible area
    EXPECT_EQ(record_functions(reinterpret_cast<MetafileSymbol*>(pasted)->picture), functions);

    // Copying that single picture puts its own metafile again, not a drawing of it.
    ASSERT_EQ(ged_copy_selection(window_, record_, 0), 1);
    const MetafilePict again = clipboard_picture();
    EXPECT_EQ(record_functions(again), functions);
    wmf_free(again);
}

TEST_F(Pictures, CutPutsTheSelectionAndNothingWithoutOne) {
    ASSERT_EQ(clip_put(window_, CLIP_TEXT, text_block("kept"), 1), 1);
    box(0, 0, 1000, 1000);
    EXPECT_EQ(ged_copy_selection(window_, record_, 1), 0);
    EXPECT_TRUE(clipboard_has(CF_TEXT));  // nothing put, nothing emptied
    EXPECT_FALSE(clipboard_has(CF_METAFILEPICT));
    selection_with_link();
    ASSERT_EQ(ged_copy_selection(window_, record_, 1), 1);
    EXPECT_TRUE(clipboard_has(CF_METAFILEPICT));
    EXPECT_FALSE(clipboard_has(CF_TEXT));
    const MetafilePict cut = clipboard_picture();
    EXPECT_EQ(record_functions(cut).count(META_RECTANGLE), 2u);
    wmf_free(cut);
    // The cut selection is deleted (saved for undo, which hides it); the lone box stays.
    int deleted = 0;
    for (Symbol* s : group_snapshot(graph_symbol(graph_)))
        if (s->change & SYM_CHANGE_DELETED) ++deleted;
    EXPECT_EQ(deleted, 3);
}

TEST_F(Pictures, PasteTakesTextAndLeavesAPaletteAlone) {
    const HPALETTE palette = color_copy_palette(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
    ASSERT_EQ(clip_put(window_, CLIP_PALETTE, palette, 1), 1);
    EXPECT_EQ(ged_paste(window_, record_), 0);
    EXPECT_EQ(graph_symbol_count(graph_), 0);
    // Text, even without a terminator in its block, becomes a text symbol.
    const HGLOBAL raw = GlobalAlloc(GMEM_MOVEABLE, 5);
    std::memcpy(GlobalLock(raw), "notes", 5);
    GlobalUnlock(raw);
    ASSERT_EQ(clip_put(window_, CLIP_TEXT, raw, 1), 1);
    ASSERT_EQ(ged_paste(window_, record_), 1);
    Symbol* s = single_selected();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->type_id, SYM_TEXT);
    const auto* t = reinterpret_cast<TextSymbol*>(s);
    EXPECT_STREQ(t->text, "notes");
    EXPECT_EQ(t->alignment, 0x211);
}

// With a picture, a DIB and text on the clipboard, paste takes the picture; Shift and Ctrl take
// the DIB under it, which stays the clipboard's.
TEST_F(Pictures, PastePrefersThePictureUnlessShiftAndCtrl) {
    const HDC screen = GetDC(0);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 12, 6);
    ReleaseDC(0, screen);
    const PackedDib dib = dib_from_bitmap(bitmap, 0);
    DeleteObject(bitmap);
    ASSERT_EQ(clip_put(window_, CLIP_TEXT, text_block("text"), 1), 1);
    ASSERT_EQ(clip_put(window_, CLIP_DIB, dib, 0), 1);
    ASSERT_EQ(clip_put(window_, CLIP_METAFILE, small_picture(1000, 500), 0), 1);
    ASSERT_EQ(ged_paste(window_, record_), 1);
    EXPECT_EQ(single_selected()->type_id, 11);
    user::set_key_down(VK_SHIFT, true);
    user::set_key_down(VK_CONTROL, true);
    ASSERT_EQ(ged_paste(window_, record_), 1);
    Symbol* s = single_selected();
    ASSERT_EQ(s->type_id, 10);
    EXPECT_EQ(graph_symbol_count(graph_), 2);
    BITMAP bm{};
    GetObjectA(reinterpret_cast<BitmapSymbol*>(s)->bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 12);
    EXPECT_TRUE(clipboard_has(CF_DIB));
    EXPECT_NE(GlobalSize(dib), 0u);  // still the clipboard's
}

class PictureFiles : public Pictures {
protected:
    // The names in the Windows directory.
    std::set<std::string> listing() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(windows_dir)) out.insert(e.path().filename().string());
        return out;
    }
};

TEST_F(PictureFiles, ExportedSelectionReadsBackElsewhere) {
    selection_with_link();
    const std::string file = path("selection.WMF");  // the extension's case does not matter
    script(("choose-file " + file + "\n").c_str());
    ASSERT_EQ(ged_export_picture(window_, record_), 1);
    ASSERT_TRUE(fs::exists(file));
    const MetafilePict back = wmf_file_load(0, file.c_str());
    ASSERT_NE(back, 0u);
    EXPECT_EQ(record_functions(back).count(META_RECTANGLE), 2u);
    wmf_free(back);

    if (std::system("command -v wmf2svg > /dev/null 2>&1") != 0) GTEST_SKIP() << "wmf2svg (libwmf-bin) is missing";
    const std::string svg = path("selection.svg");
    ASSERT_EQ(std::system(("wmf2svg -o " + svg + " " + file + " 2> /dev/null").c_str()), 0);
    std::ifstream in(svg);
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t rects = 0;
    for (std::size_t at = s.find("<rect"); at != std::string::npos; at = s.find("<rect", at + 1)) ++rects;
    EXPECT_GE(rects, 2u);  // the two boxes (a background rectangle may come first)
    EXPECT_NE(s.find("<polyline"), std::string::npos);
}

TEST_F(PictureFiles, BitmapFilesComeInAndGoOut) {
    const HDC screen = GetDC(0);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 30, 20);
    ReleaseDC(0, screen);
    const std::string source = path("in.bmp");
    ASSERT_EQ(bmp_file_save(0, source.c_str(), bitmap, 0), 1);
    DeleteObject(bitmap);
    box(0, 0, 100, 100);

    script(("choose-file " + source + "\n").c_str());
    ASSERT_EQ(ged_insert_picture(window_, record_), 1);
    Symbol* s = single_selected();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->type_id, 10);
    Rect want = view_->viewport.model_window;
    bmp_size_rect(&view_->viewport, reinterpret_cast<BitmapSymbol*>(s)->bitmap, &want);
    EXPECT_EQ(s->bounds, want);

    // The single bitmap goes out as a bitmap file; a .BMP name for anything else writes nothing.
    const std::string out = path("out.dib");
    script(("choose-file " + out + "\n").c_str());
    ASSERT_EQ(ged_export_picture(window_, record_), 1);
    EXPECT_EQ(fs::file_size(out), fs::file_size(source));
    sym_deselect(nullptr, s);
    graph_for_each(graph_, nullptr, GF_ALL, GA_SELECT, nullptr, nullptr);
    script(("choose-file " + path("none.bmp") + "\n").c_str());
    EXPECT_EQ(ged_export_picture(window_, record_), 0);
    EXPECT_FALSE(fs::exists(path("none.bmp")));
    // Another kind of name inserts nothing.
    script(("choose-file " + path("in.txt") + "\n").c_str());
    EXPECT_EQ(ged_insert_picture(window_, record_), 0);
}

TEST_F(PictureFiles, AFailedWriteAnswersZeroAndLeavesNoFile) {
    selection_with_link();
    const std::string temp = path("tmp");
    fs::create_directory(temp);
    const char* old_tmp = std::getenv("TMPDIR");
    const std::string saved_tmp = old_tmp ? old_tmp : "";
    setenv("TMPDIR", temp.c_str(), 1);
    const std::set<std::string> before = listing();
    // Files may not grow past 30 bytes: the header goes in, the metafile does not.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 30;
    script(("choose-file " + path("cut.wmf") + "\n").c_str());
    setrlimit(RLIMIT_FSIZE, &small);
    const int cut = ged_export_picture(window_, record_);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);
    // A directory where no file can be made.
    script("choose-file /proc/mvqlk-picture.wmf\nanswer ok\n");
    const int unmade = ged_export_picture(window_, record_);
    if (old_tmp) setenv("TMPDIR", saved_tmp.c_str(), 1);
    else unsetenv("TMPDIR");
    EXPECT_EQ(cut, 0);
    EXPECT_EQ(unmade, 0);
    EXPECT_EQ(listing(), before);
    EXPECT_TRUE(fs::is_empty(temp));
    // Cancel writes nothing either.
    script("choose-file\n");
    EXPECT_EQ(ged_export_picture(window_, record_), 0);
    EXPECT_EQ(listing(), before);
}

}  // namespace
