// Metafile DCs and metafile handles (see metafile.h): the recorders of the open metafile DCs, the
// blocks that hold the bits, and the files of disk metafiles.
#include "platform/gdi/metafile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gdi/metafile_record.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/filename.h"

namespace gdi {

namespace {

std::unordered_map<HDC, std::unique_ptr<MetafileRecorder>>& recorders() {
    static std::unordered_map<HDC, std::unique_ptr<MetafileRecorder>> map;
    return map;
}

HMETAFILE block_of(const std::uint8_t* bits, std::size_t size) {
    if (size == 0 || size > 0xFFFFFFFFu) return 0;
    const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size));
    void* p = h ? GlobalLock(h) : nullptr;
    if (!p) {
        if (h) GlobalFree(h);
        return 0;
    }
    std::memcpy(p, bits, size);
    GlobalUnlock(h);
    return h;
}

// Where the header keeps the size of the whole metafile in words (32 bits, low word first).
constexpr std::size_t kSizeField = 6;

// The header checks of a metafile's first 18 bytes: type 1 or 2, 9 header words.
bool valid_header(const std::uint8_t* bits, std::size_t size) {
    if (!bits || size < static_cast<std::size_t>(wmf::kHeaderBytes)) return false;
    const int type = bits[0] | bits[1] << 8, words = bits[2] | bits[3] << 8;
    return (type == wmf::kTypeMemory || type == wmf::kTypeDisk) && words == wmf::kHeaderWords;
}

// Writes the bits to the file; a file that could not be written whole is removed.
bool write_file(const char* path, const std::uint8_t* bits, std::size_t size) {
    std::FILE* f = platform_file_fopen(path, "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bits, 1, size, f) == size;
    const bool closed = std::fclose(f) == 0;
    if (ok && closed) return true;
    platform_file_remove(path);
    return false;
}

}  // namespace

MetafileRecorder* recording_metafile(HDC dc) {
    auto& map = recorders();
    if (map.empty()) return nullptr;
    auto it = map.find(dc);
    return it == map.end() ? nullptr : it->second.get();
}

int metafile_dc_holds(HGDIOBJ object) {
    int holds = 0;
    for (const auto& [handle, recorder] : recorders()) {
        const DcObj* dc = find_dc(handle);
        if (!dc || dc->kind != DcKind::Metafile) continue;
        auto count = [&](const DcState& s) {
            for (HGDIOBJ h : {s.pen, s.brush, s.font, s.bitmap, s.palette}) holds += h == object;
        };
        count(dc->state);
        for (const DcState& s : dc->saved) count(s);
    }
    return holds;
}

void metafile_object_deleted(HGDIOBJ object) {
    for (auto& [dc, recorder] : recorders()) recorder->forget(object);
}

void metafile_dc_deleted(HDC dc) { recorders().erase(dc); }

void metafile_record_dc(HDC dc) { recorders()[dc] = std::make_unique<MetafileRecorder>(""); }

std::vector<std::uint8_t> metafile_take_recording(HDC dc) {
    auto& map = recorders();
    auto it = map.find(dc);
    if (it == map.end()) return {};
    std::vector<std::uint8_t> bits = it->second->finish(wmf::kTypeMemory);
    map.erase(it);
    return bits;
}

}  // namespace gdi

using namespace gdi;

HDC CreateMetaFileA(LPCSTR file) {
    DcObj dc;
    dc.kind = DcKind::Metafile;
    dc.caps = display_caps();
    dc.caps.technology = DT_METAFILE;
    dc.display_device = false;
    dc.state.pen = stock_object(BLACK_PEN);
    dc.state.brush = stock_object(WHITE_BRUSH);
    dc.state.font = stock_object(SYSTEM_FONT);
    dc.state.palette = stock_object(DEFAULT_PALETTE);
    hold_state(dc.state);
    const HDC handle = add_object(std::move(dc));
    if (handle) recorders()[handle] = std::make_unique<MetafileRecorder>(file ? file : "");
    return handle;
}

HMETAFILE CloseMetaFile(HDC dc) {
    auto& map = recorders();
    auto it = map.find(dc);
    if (it == map.end()) return 0;
    std::unique_ptr<MetafileRecorder> recorder = std::move(it->second);
    map.erase(it);
    DeleteDC(dc);
    const bool disk = !recorder->path().empty();
    const std::vector<std::uint8_t> bits = recorder->finish(disk ? wmf::kTypeDisk : wmf::kTypeMemory);
    if (disk && !write_file(recorder->path().c_str(), bits.data(), bits.size())) return 0;
    return block_of(bits.data(), bits.size());
}

BOOL DeleteMetaFile(HMETAFILE metafile) {
    if (!metafile || GlobalSize(metafile) == 0) return FALSE;
    return GlobalFree(metafile) == 0 ? TRUE : FALSE;
}

UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, void* buffer) {
    const DWORD total = metafile ? GlobalSize(metafile) : 0;
    if (total == 0) return 0;
    if (!buffer) return total;
    const void* p = GlobalLock(metafile);
    if (!p) return 0;
    const UINT n = std::min<UINT>(size, total);
    std::memcpy(buffer, p, n);
    GlobalUnlock(metafile);
    return n;
}

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* bits) {
    // Metafiles are made of 16-bit words: an odd count is no metafile.
    if (size % 2 != 0 || !valid_header(bits, size)) return 0;
    // The header's size field is taken from the count given, as Windows does, so that what other
    // programs wrote with a doubled or zero size reads back as the bits it came with.
    std::vector<std::uint8_t> copy(bits, bits + size);
    const std::uint32_t words = size / 2;
    for (int i = 0; i < 4; ++i) copy[kSizeField + i] = static_cast<std::uint8_t>(words >> (8 * i));
    return block_of(copy.data(), copy.size());
}

HMETAFILE CopyMetaFileA(HMETAFILE metafile, LPCSTR file) {
    const DWORD size = metafile ? GlobalSize(metafile) : 0;
    const auto* p = size ? static_cast<const std::uint8_t*>(GlobalLock(metafile)) : nullptr;
    if (!p) return 0;
    std::vector<std::uint8_t> bits(p, p + size);
    GlobalUnlock(metafile);
    if (file) {
        // A disk copy says so in its header.
        if (bits.size() >= 2) bits[0] = static_cast<std::uint8_t>(wmf::kTypeDisk), bits[1] = 0;
        if (!write_file(file, bits.data(), bits.size())) return 0;
    }
    return block_of(bits.data(), bits.size());
}

HMETAFILE GetMetaFileA(LPCSTR file) {
    if (!file) return 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(platform_file_fopen(file, "rb"), std::fclose);
    if (!f) return 0;
    std::vector<std::uint8_t> bits;
    std::uint8_t buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) {
        bits.insert(bits.end(), buffer, buffer + n);
        if (bits.size() > 0xFFFFFFFFu) return 0;
    }
    if (!valid_header(bits.data(), bits.size())) return 0;
    return block_of(bits.data(), bits.size());
}
