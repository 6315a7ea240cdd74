// Fuzzes the DIB readers: the input as a .BMP file through bmp_file_load, and the same bytes (the
// file header left out) as a packed DIB through dib_to_bitmap, dib_create_palette and the BMP
// field's file header. Every bitmap, palette and block made is given back, so that the run also
// shows leaks; nothing may be read outside the input.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/base/mem.h"
#include "framework/draw/bitmap.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"

namespace {

const std::string& file_path() {
    static const std::string path = "/tmp/mvqlk_fuzz_dib_" + std::to_string(getpid()) + ".bmp";
    return path;
}

void read_as_file(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(file_path().c_str(), "wb");
    if (!f) return;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    HPALETTE palette = 0;
    if (const HBITMAP bitmap = bmp_file_load(0, file_path().c_str(), &palette)) DeleteObject(bitmap);
    if (palette) DeleteObject(palette);
}

void read_as_packed_dib(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    // An exact-size copy, so that a read past the end lands outside the block.
    const PackedDib dib = gmem_alloc(static_cast<DWORD>(size));
    void* p = dib ? GlobalLock(dib) : nullptr;
    if (!p) return;
    std::memcpy(p, data, size);
    GlobalUnlock(dib);
    const HPALETTE palette = dib_create_palette(dib);
    if (const HBITMAP bitmap = dib_to_bitmap(dib, palette)) {
        // Back to a DIB: what a made bitmap gives must pass the check itself.
        if (const PackedDib again = dib_from_bitmap(bitmap, palette)) {
            BYTE header[BMP_FILE_HEADER_SIZE];
            if (!bmp_file_header(header, again)) __builtin_trap();
            gmem_free(again);
        }
        DeleteObject(bitmap);
    }
    if (palette) DeleteObject(palette);
    BYTE header[BMP_FILE_HEADER_SIZE];
    bmp_file_header(header, dib);
    gmem_free(dib);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;  // larger pictures only cost time
    read_as_file(data, size);
    if (size > BMP_FILE_HEADER_SIZE) read_as_packed_dib(data + BMP_FILE_HEADER_SIZE, size - BMP_FILE_HEADER_SIZE);
    return 0;
}
