#include "platform/gdi/surface.h"
#include "platform/kernel/filename.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace gdi {

Surface::Surface(int width, int height, std::uint32_t fill_colour)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_, fill_colour & 0xFFFFFF) {}

void Surface::fill(int x0, int y0, int x1, int y1, std::uint32_t rgb) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    rgb &= 0xFFFFFF;
    for (int y = y0; y < y1; ++y) fill_pixels(row(y) + x0, x1 - x0, rgb);
}

void Surface::resize(int width, int height, std::uint32_t fill_colour) {
    Surface next(width, height, fill_colour);
    const int w = std::min(width_, next.width_);
    const int h = std::min(height_, next.height_);
    for (int y = 0; y < h; ++y) std::copy(row(y), row(y) + w, next.row(y));
    *this = std::move(next);
}

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(platform_file_fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return false;
    return std::fclose(file.release()) == 0;
}

}  // namespace

std::vector<std::uint8_t> Surface::encode_bmp() const {
    const std::uint32_t stride = (static_cast<std::uint32_t>(width_) * 3 + 3) & ~3u;
    const std::uint32_t image_size = stride * static_cast<std::uint32_t>(height_);
    std::vector<std::uint8_t> out;
    out.reserve(54 + image_size);
    // BITMAPFILEHEADER
    out.push_back('B');
    out.push_back('M');
    put32(out, 54 + image_size);
    put32(out, 0);
    put32(out, 54);
    // BITMAPINFOHEADER: 24 bits, no compression, 96 dpi (3780 pixels per metre)
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width_));
    put32(out, static_cast<std::uint32_t>(height_));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, image_size);
    put32(out, 3780);
    put32(out, 3780);
    put32(out, 0);
    put32(out, 0);
    for (int y = height_ - 1; y >= 0; --y) {
        const std::uint32_t* src = row(y);
        for (int x = 0; x < width_; ++x) {
            out.push_back(static_cast<std::uint8_t>(src[x]));
            out.push_back(static_cast<std::uint8_t>(src[x] >> 8));
            out.push_back(static_cast<std::uint8_t>(src[x] >> 16));
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(width_) * 3; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

bool Surface::write_bmp(const std::string& path) const { return write_file(path, encode_bmp()); }
bool Surface::write_png(const std::string& path) const {
    const std::vector<std::uint8_t> bytes = encode_png();
    return !bytes.empty() && write_file(path, bytes);
}

}  // namespace gdi
