// PNG files of surfaces, written with libpng: 8-bit RGB, no interlace, default compression.
#include <png.h>

#include <csetjmp>

#include "platform/gdi/surface.h"

namespace gdi {

namespace {

void append(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

void no_flush(png_structp) {}

// libpng reports errors by a long jump back to the writer; warnings are of no use here.
void on_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void on_warning(png_structp, png_const_charp) {}

// Writes the rows (3 bytes a pixel, packed) into out; false when libpng fails. Nothing with a
// destructor lives in this frame, so that the long jump of an error skips no clean-up.
bool write_rows(std::vector<std::uint8_t>* out, png_bytep* rows, std::uint32_t width, std::uint32_t height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, append, no_flush);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> Surface::encode_png() const {
    if (empty()) return {};
    const std::size_t stride = static_cast<std::size_t>(width_) * 3;
    std::vector<std::uint8_t> pixels(stride * static_cast<std::size_t>(height_));
    std::vector<png_bytep> rows(static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* dst = pixels.data() + static_cast<std::size_t>(y) * stride;
        rows[static_cast<std::size_t>(y)] = dst;
        const std::uint32_t* src = row(y);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t p = src[x];
            *dst++ = static_cast<std::uint8_t>(p >> 16);
            *dst++ = static_cast<std::uint8_t>(p >> 8);
            *dst++ = static_cast<std::uint8_t>(p);
        }
    }
    std::vector<std::uint8_t> out;
    if (!write_rows(&out, rows.data(), static_cast<std::uint32_t>(width_), static_cast<std::uint32_t>(height_)))
        return {};
    return out;
}

}  // namespace gdi
