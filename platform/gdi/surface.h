// A 32-bit RGB raster: the target of all drawing of the layer (window surfaces, memory bitmaps,
// printer pages). Pixels are 0x00RRGGBB, rows top-down, no padding.
#pragma once

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

namespace gdi {

// Sets n pixels from at to the pixel. wchar_t has the pixel's 4 bytes here, and the C library's
// wmemset stores wider runs than a loop does: window backgrounds are filled this way.
inline void fill_pixels(std::uint32_t* at, int n, std::uint32_t pixel) {
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
    if (n > 0) std::wmemset(reinterpret_cast<wchar_t*>(at), static_cast<wchar_t>(pixel), static_cast<std::size_t>(n));
}

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, std::uint32_t fill_colour = 0xFFFFFF);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Pixel access; reads outside answer 0, writes outside are ignored.
    std::uint32_t get(int x, int y) const { return contains(x, y) ? pixels_[index(x, y)] : 0; }
    void set(int x, int y, std::uint32_t rgb) {
        if (contains(x, y)) pixels_[index(x, y)] = rgb & 0xFFFFFF;
    }
    // Fills the half-open rectangle [x0, x1) x [y0, y1), cut to the surface.
    void fill(int x0, int y0, int x1, int y1, std::uint32_t rgb);
    void fill(std::uint32_t rgb) { fill(0, 0, width_, height_, rgb); }
    // Resizes; the kept area keeps its pixels, new pixels get the fill colour.
    void resize(int width, int height, std::uint32_t fill_colour = 0xFFFFFF);

    std::uint32_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const std::uint32_t* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }

    bool operator==(const Surface& other) const = default;

    // Image files: 24-bit bottom-up .BMP with the standard file and info headers; PNG (8-bit RGB,
    // written by libpng; empty when it fails). The writers answer true when the whole file was
    // written.
    std::vector<std::uint8_t> encode_bmp() const;
    std::vector<std::uint8_t> encode_png() const;
    bool write_bmp(const std::string& path) const;
    bool write_png(const std::string& path) const;

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace gdi
