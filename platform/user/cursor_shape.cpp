// The shapes of the program's own cursors, read from its resources as a program loads them: a
// cursor group (RT_GROUP_CURSOR: a 6-byte directory, reserved 0, type 2, count, then 14-byte
// entries: width, height twice the cursor's, planes, bits, size of the image, 16-bit RT_CURSOR
// number) and its first image (RT_CURSOR: the hot spot x and y as 16-bit words, then a DIB whose
// height counts the colour image and the 1-bit mask below it, both rows bottom-up).
#include <cstring>

#include "platform/gdi/dib.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/resource.h"
#include "platform/user/backend.h"
#include "platform/user/internal.h"

namespace {

constexpr std::size_t kGroupHeader = 6;
constexpr std::size_t kGroupEntry = 14;
constexpr std::size_t kGroupIdOffset = 12;  // in an entry
constexpr std::size_t kHotspotBytes = 4;
constexpr WORD kCursorType = 2;

unsigned le16(const std::uint8_t* p) { return p[0] | p[1] << 8; }

bool resource_bytes(HINSTANCE instance, LPCSTR name, LPCSTR type, const std::uint8_t** bytes, DWORD* size) {
    HRSRC found = FindResourceA(instance, name, type);
    if (!found) return false;
    *bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, found)));
    *size = SizeofResource(instance, found);
    return *bytes != nullptr;
}

}  // namespace

namespace user {

std::shared_ptr<CursorShape> load_cursor_shape(HINSTANCE instance, LPCSTR name) {
    const std::uint8_t* group = nullptr;
    DWORD group_size = 0;
    if (!resource_bytes(instance, name, RT_GROUP_CURSOR, &group, &group_size)) return nullptr;
    if (group_size < kGroupHeader + kGroupEntry || le16(group) != 0 || le16(group + 2) != kCursorType ||
        le16(group + 4) == 0)
        return nullptr;
    const unsigned id = le16(group + kGroupHeader + kGroupIdOffset);
    const std::uint8_t* image = nullptr;
    DWORD image_size = 0;
    if (!resource_bytes(instance, MAKEINTRESOURCE(id), RT_CURSOR, &image, &image_size) || image_size <= kHotspotBytes)
        return nullptr;
    // The DIB's header counts both halves; the colour image is the first half of the rows.
    std::vector<std::uint8_t> dib(image + kHotspotBytes, image + image_size);
    DibLayout whole{};
    if (!gdi_dib_check(dib.data(), dib.size(), true, &whole) || whole.top_down || whole.height < 2 || whole.header_size < 40)
        return nullptr;
    const LONG height = whole.height / 2;
    LONG half = height;
    std::memcpy(dib.data() + 8, &half, sizeof half);  // biHeight
    DibLayout colour{};
    if (!gdi_dib_check(dib.data(), dib.size(), true, &colour)) return nullptr;
    const gdi::Surface pixels = gdi::dib_to_surface(dib.data(), colour);
    const std::size_t mask_row = ((static_cast<std::size_t>(colour.width) + 31) & ~std::size_t{31}) / 8;
    const std::size_t mask_at = colour.bits_offset + colour.image_size;
    if (mask_at + mask_row * static_cast<std::size_t>(height) > dib.size()) return nullptr;
    auto shape = std::make_shared<CursorShape>();
    shape->width = colour.width;
    shape->height = height;
    shape->hotspot = POINT{static_cast<LONG>(le16(image)), static_cast<LONG>(le16(image + 2))};
    shape->argb.resize(static_cast<std::size_t>(shape->width) * static_cast<std::size_t>(height));
    for (LONG y = 0; y < height; ++y) {
        const std::uint8_t* mask = dib.data() + mask_at + mask_row * static_cast<std::size_t>(height - 1 - y);
        for (LONG x = 0; x < colour.width; ++x) {
            const bool screen = (mask[x / 8] >> (7 - x % 8)) & 1;
            const std::uint32_t rgb = pixels.get(x, y);
            // A masked pixel with colour inverts the screen: shown black, as a desktop can't invert.
            std::uint32_t argb = 0xFF000000u | rgb;
            if (screen) argb = rgb ? 0xFF000000u : 0;
            shape->argb[static_cast<std::size_t>(y * colour.width + x)] = argb;
        }
    }
    return shape;
}

}  // namespace user
