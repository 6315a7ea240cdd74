// Metafile pictures from METAFILE resources and placeable .WMF files (see wmf.h).
//
// A placeable .WMF file: the 22-byte placeable header (picfield.h: key, handle 0, box, units per
// inch, reserved, checksum), then the metafile exactly as a disk metafile holds it (its header
// says type 2).
#include <cstring>
#include <vector>

#include "framework/base/appval.h"
#include "framework/base/file.h"
#include "framework/base/fsys.h"
#include "framework/base/path.h"
#include "framework/draw/wmf.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

namespace {

constexpr WORD kDiskMetafile = 2;

// A picture from a placeable header and the metafile's bits after it.
MetafilePict picture_of(const BYTE* header, const BYTE* bits, DWORD size) {
    LONG width = 0, height = 0;
    if (size == 0 || !wmf_placeable_extent(header, &width, &height)) return 0;
    const HMETAFILE metafile = wmf_metafile_from_bits(bits, size);
    if (!metafile) return 0;
    const MetafilePict picture = wmf_make_picture(metafile, width, height);
    if (!picture) wmf_metafile_delete(metafile);
    return picture;
}

MetafilePict load_resource(LPCSTR name) {
    const HRSRC found = FindResourceA(app_instance(), name, "METAFILE");
    const HGLOBAL loaded = found ? LoadResource(app_instance(), found) : 0;
    const auto* bytes = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    const DWORD size = found ? SizeofResource(app_instance(), found) : 0;
    if (!bytes || size <= WMF_PLACEABLE_HEADER_SIZE) return 0;
    return picture_of(bytes, bytes + WMF_PLACEABLE_HEADER_SIZE, size - WMF_PLACEABLE_HEADER_SIZE);
}

// The wait cursor for the scope.
struct WaitCursor {
    HCURSOR previous = SetCursor(LoadCursorA(0, IDC_WAIT));
    ~WaitCursor() { SetCursor(previous); }
};

// A copy of the path in a buffer that the file layer may rewrite; false when it does not fit.
bool path_buffer(char (&out)[PATH_BUF_SIZE], const char* path) {
    const std::size_t n = std::strlen(path);
    if (n >= PATH_BUF_SIZE) return false;
    std::memcpy(out, path, n + 1);
    return true;
}

}  // namespace

MetafilePict wmf_load_resource(const char* name) { return name ? load_resource(name) : 0; }

MetafilePict wmf_load_resource_id(int id) { return load_resource(MAKEINTRESOURCE(static_cast<UINT>(id))); }

MetafilePict wmf_file_load(HWND owner, const char* path) {
    char name[PATH_BUF_SIZE];
    if (!path || !*path || !path_buffer(name, path)) return 0;
    WaitCursor wait;
    const FileHandle file = file_open(owner, name, FM_READ | FM_BINARY);
    if (!file) return 0;
    BYTE header[WMF_PLACEABLE_HEADER_SIZE] = {};
    const std::uint64_t size = file_size(file);
    MetafilePict picture = 0;
    if (size > WMF_PLACEABLE_HEADER_SIZE && size <= 0xFFFFFFFFu &&
        file_read(file, header, WMF_PLACEABLE_HEADER_SIZE) == WMF_PLACEABLE_HEADER_SIZE &&
        wmf_placeable_size(header, nullptr, nullptr)) {
        std::vector<BYTE> bits(static_cast<std::size_t>(size - WMF_PLACEABLE_HEADER_SIZE));
        if (file_read(file, bits.data(), static_cast<DWORD>(bits.size())) == bits.size())
            picture = picture_of(header, bits.data(), static_cast<DWORD>(bits.size()));
    }
    file_close(file);
    return picture;
}

int wmf_file_save(HWND owner, MetafilePict picture, const char* path) {
    char name[PATH_BUF_SIZE];
    if (!picture || !path || !*path || !path_buffer(name, path)) return 0;
    const auto* rec = static_cast<const MetafilePictRecord*>(GlobalLock(picture));
    if (!rec) return 0;
    const MetafilePictRecord pict = *rec;
    GlobalUnlock(picture);
    WaitCursor wait;
    std::vector<BYTE> bits(GetMetaFileBitsEx(pict.hmf, 0, nullptr));
    if (bits.size() < 2 || GetMetaFileBitsEx(pict.hmf, static_cast<UINT>(bits.size()), bits.data()) != bits.size())
        return 0;
    bits[0] = static_cast<BYTE>(kDiskMetafile);
    bits[1] = 0;
    BYTE header[WMF_PLACEABLE_HEADER_SIZE];
    wmf_placeable_header(header, pict.x_ext, pict.y_ext);
    const FileHandle file = file_open(owner, name, FM_CREATE | FM_BINARY);
    if (!file) return 0;
    const bool written = file_write(file, header, WMF_PLACEABLE_HEADER_SIZE) &&
                         file_write(file, bits.data(), static_cast<DWORD>(bits.size())) && file_flush(file);
    file_close(file);
    // A cut file would read back as a different picture: it is removed.
    if (!written) file_delete(owner, name, 0);
    return written ? 1 : 0;
}
