// Picture fields: the bitmap file header, the placeable metafile header and its checksum, and the
// BMP and PIC fields written and read back, also with header lines that fill their room.
#include "framework/draw/picfield.h"

#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/base/mem.h"
#include "framework/base/stream.h"
#include "framework/draw/support/blocks.h"
#include "framework/draw/support/temp_dir.h"
#include "platform/kernel/kernel.h"

namespace {

// A packed DIB: an info header of the size, bits per pixel and colours used, padded to the size.
std::vector<BYTE> dib(DWORD header_size, WORD bits, DWORD colours_used, std::size_t total) {
    std::vector<BYTE> d(total);
    for (std::size_t i = 0; i < total; ++i) d[i] = static_cast<BYTE>(i * 7);
    auto put32 = [&](std::size_t at, DWORD v) {
        for (int i = 0; i < 4; ++i) d[at + i] = static_cast<BYTE>(v >> (8 * i));
    };
    auto put16 = [&](std::size_t at, WORD v) {
        d[at] = static_cast<BYTE>(v);
        d[at + 1] = static_cast<BYTE>(v >> 8);
    };
    // A picture of one pixel; the bytes after its header keep their pattern.
    put32(0, header_size);
    if (header_size == 12) {
        put16(4, 1);
        put16(6, 1);
        put16(8, 1);
        put16(10, bits);
    } else {
        put32(4, 1);
        put32(8, 1);
        put16(12, 1);
        put16(14, bits);
        put32(16, 0);
        put32(32, colours_used);
    }
    return d;
}

DWORD get32(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<DWORD>(p[3]) << 24; }
int get16s(const BYTE* p) { return static_cast<SHORT>(p[0] | p[1] << 8); }

class PicFieldTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }
    Stream* open(int mode) {
        std::snprintf(name_, sizeof name_, "%s", dir_.file("f.pdm").c_str());
        return stream_open(0, name_, mode);
    }
    std::vector<std::string> lines() const {
        std::ifstream in(name_, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        const std::string bytes = s.str();
        std::vector<std::string> out;
        std::size_t start = 0, end;
        while ((end = bytes.find("\r\n", start)) != std::string::npos) {
            out.push_back(bytes.substr(start, end - start));
            start = end + 2;
        }
        EXPECT_EQ(start, bytes.size());
        return out;
    }
    TempDir dir_{"mvqlk-picfield"};
    char name_[1024];
};

TEST(PicHeaders, PlaceableHeaderChecksumAndSizes) {
    BYTE h[WMF_PLACEABLE_HEADER_SIZE];
    wmf_placeable_header(h, 2540, 1270);
    EXPECT_EQ(get32(h), WMF_PLACEABLE_KEY);
    EXPECT_EQ(get16s(h + 10), 720);
    EXPECT_EQ(get16s(h + 12), 360);
    EXPECT_EQ(get16s(h + 14), 720);
    EXPECT_EQ(h[20] | h[21] << 8, 0x5679);
    EXPECT_EQ(wmf_placeable_checksum(h), 0x5679);

    struct Case {
        LONG width, height, box_w, box_h, back_w, back_h;
    };
    const Case cases[] = {
        {2540, 1270, 720, 360, 2540, 1270},
        {100, 100, 28, 28, 98, 98},  // 28.35 + 0.5 truncated; 28 x 2540 / 720 truncated
        {0, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        wmf_placeable_header(h, c.width, c.height);
        EXPECT_EQ(get16s(h + 10), c.box_w);
        EXPECT_EQ(get16s(h + 12), c.box_h);
        LONG w = -1, hh = -1;
        ASSERT_EQ(wmf_placeable_size(h, &w, &hh), 1);
        EXPECT_EQ(w, c.back_w);
        EXPECT_EQ(hh, c.back_h);
    }
    h[14] = h[15] = 0;  // 0 units per inch: no size
    EXPECT_EQ(wmf_placeable_size(h, nullptr, nullptr), 0);
}

TEST(PicHeaders, BitmapFileHeader) {
    struct Case {
        DWORD header_size;
        WORD bits;
        DWORD colours_used;
        std::size_t total;
        DWORD offset;
    };
    const Case cases[] = {
        {40, 8, 0, 2000, 14 + 40 + 1024},
        {40, 8, 5, 2000, 14 + 40 + 20},
        {40, 1, 0, 100, 14 + 40 + 8},
        {40, 24, 0, 100, 14 + 40},
        {12, 4, 0, 100, 14 + 12 + 48},
        {108, 4, 3, 300, 14 + 108 + 12},  // colours used counts in longer info headers too
    };
    for (const Case& c : cases) {
        HGLOBAL d = block_of(dib(c.header_size, c.bits, c.colours_used, c.total));
        BYTE h[BMP_FILE_HEADER_SIZE];
        ASSERT_EQ(bmp_file_header_bytes(h, d), 1);
        EXPECT_EQ(h[0], 'B');
        EXPECT_EQ(h[1], 'M');
        EXPECT_EQ(get32(h + 2), c.total + 14);
        EXPECT_EQ(get32(h + 6), 0u);
        EXPECT_EQ(get32(h + 10), c.offset) << c.header_size << " " << c.bits;
        gmem_free(d);
    }
    BYTE h[BMP_FILE_HEADER_SIZE];
    // A DIB that fails the check has no file header: shorter than its header, rows past the block.
    for (const std::vector<BYTE>& bad : {std::vector<BYTE>{40, 0, 0, 0, 1}, dib(40, 8, 0, 40 + 1024 + 3)}) {
        HGLOBAL d = block_of(bad);
        EXPECT_EQ(bmp_file_header_bytes(h, d), 0);
        gmem_free(d);
    }
    EXPECT_EQ(bmp_file_header_bytes(h, 0), 0);
}

TEST_F(PicFieldTest, BitmapFieldLinesAndRoundTrip) {
    const std::vector<BYTE> bits = dib(40, 24, 0, 300);
    HGLOBAL d = block_of(bits);
    Stream* s = open(FM_CREATE);
    ASSERT_EQ(bmp_field_write(s, d), 1);
    stream_write_line("next", s, false, true);
    ASSERT_EQ(stream_close(s), 1);
    const auto l = lines();
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0], "424d3a0100000000000036000000\\");  // 314 bytes, rows at 54
    EXPECT_EQ(l[1].size(), 241u);
    EXPECT_EQ(l[1].back(), '\\');
    EXPECT_EQ(l[2].size(), 241u);
    EXPECT_EQ(l[3].size(), 120u);
    EXPECT_EQ(l[1].substr(0, 10), "2800000001");  // the header size 40, little-endian, then the rest
    EXPECT_EQ(l[4], "next");

    s = open(FM_READ);
    HGLOBAL back = bmp_field_read(s);
    ASSERT_NE(back, 0u);
    EXPECT_EQ(bytes_of(back), bits);
    char line[16];
    EXPECT_EQ(stream_read_line(s, line, 16, false), 4);
    stream_close(s);
    gmem_free(back);
    gmem_free(d);
}

TEST_F(PicFieldTest, MalformedBitmapFieldIsReadThroughAndDropped) {
    std::vector<BYTE> bad = dib(40, 24, 0, 300);
    bad[12] = 2;  // two planes
    Stream* s = open(FM_CREATE);
    HGLOBAL block = block_of(bad);
    EXPECT_EQ(bmp_field_write(s, block), 0);  // no field is written for it either
    gmem_free(block);
    stream_write_line("424d3a0100000000000036000000\\", s, false, true);
    ASSERT_EQ(stream_write_hex(s, bad.data(), static_cast<DWORD>(bad.size()), true), 1);
    stream_write_line("next", s, false, true);
    ASSERT_EQ(stream_close(s), 1);
    s = open(FM_READ);
    EXPECT_EQ(bmp_field_read(s), 0u);
    char line[16];
    EXPECT_EQ(stream_read_line(s, line, 16, false), 4);  // the field's lines are behind
    EXPECT_STREQ(line, "next");
    stream_close(s);
}

TEST_F(PicFieldTest, WrongHeadersLeaveTheHexLinesUnread) {
    Stream* s = open(FM_CREATE);
    stream_write_line("00112233445566778899aabbccdd\\", s, false, true);  // not "BM"
    stream_write_line("ffff", s, false, true);
    stream_write_line("00112233445566778899aabbccddeeff00112233445566\\", s, false, true);  // bad key
    stream_write_line("eeee", s, false, true);
    // The right key, but one digit short of the 22 header bytes: a lone last digit is no byte.
    stream_write_line("d7cdc69a000000000000d0026801d00200000000795\\", s, false, true);
    stream_write_line("dddd", s, false, true);
    stream_close(s);
    s = open(FM_READ);
    char line[16];
    EXPECT_EQ(bmp_field_read(s), 0u);
    EXPECT_EQ(stream_read_line(s, line, 16, false), 4);
    EXPECT_STREQ(line, "ffff");
    EXPECT_EQ(wmf_field_read(s), 0u);
    EXPECT_EQ(stream_read_line(s, line, 16, false), 4);
    EXPECT_STREQ(line, "eeee");
    EXPECT_EQ(wmf_field_read(s), 0u);
    EXPECT_EQ(stream_read_line(s, line, 16, false), 4);
    EXPECT_STREQ(line, "dddd");
    stream_close(s);
}

// A header line that fills its room (127 characters for a PIC field, 255 for a BMP field) or
// goes past it is one line all the same: its rest and its line end are passed over, and the
// field's bytes are those of the hex lines after it. Handed on, a line end alone would end the hex
// run empty, a rest ending in "\" would put its digits before the bytes, and a rest without one
// would end the run early; the value after the field stays in its place.
TEST_F(PicFieldTest, HeaderLinesThatFillTheirRoomAreReadAsOneLine) {
    const std::string pic_header = "d7cdc69a000000000000d0026801d002000000007956";
    const std::string bmp_header = "424d3a0100000000000036000000";
    const struct {
        bool bitmap;
        std::string line;
    } cases[] = {
        {false, pic_header + std::string(125 - pic_header.size(), '0') + "\\"},  // one short of the room
        {false, pic_header + std::string(126 - pic_header.size(), '0') + "\\"},  // the room, exactly
        {false, pic_header + std::string(127 - pic_header.size(), '0') + "\\"},
        {false, pic_header + std::string(1000, '0') + "\\"},
        {false, pic_header + std::string(82, '0') + "\\00"},  // "\" at the 127th character
        {false, pic_header + std::string(100, ' ') + "\\"},   // blanks past the room
        {true, bmp_header + std::string(254 - bmp_header.size(), '0') + "\\"},
        {true, bmp_header + std::string(255 - bmp_header.size(), '0') + "\\"},
        {true, bmp_header + std::string(226, '0') + "\\00"},  // "\" at the 255th character
    };
    const std::vector<BYTE> dib_bits = dib(40, 24, 0, 300);
    std::vector<BYTE> wmf_bits(250);
    for (std::size_t i = 0; i < wmf_bits.size(); ++i) wmf_bits[i] = static_cast<BYTE>(255 - i);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.size());
        const std::vector<BYTE>& bits = c.bitmap ? dib_bits : wmf_bits;
        Stream* s = open(FM_CREATE);
        ASSERT_EQ(stream_write_text(c.line.c_str(), c.line.size(), s, false, true), 1);
        ASSERT_EQ(stream_write_hex(s, bits.data(), static_cast<DWORD>(bits.size()), true), 1);
        stream_write_line("next", s, false, true);
        ASSERT_EQ(stream_close(s), 1);
        s = open(FM_READ);
        std::vector<BYTE> got;
        if (c.bitmap) {
            const PackedDib back = bmp_field_read(s);
            if (back != 0) {
                got = bytes_of(back);
                gmem_free(back);
            }
        } else if (const MetafilePict back = wmf_field_read(s)) {
            auto* rec = static_cast<MetafilePictRecord*>(GlobalLock(back));
            DWORD size = 0;
            const BYTE* p = wmf_metafile_bits(rec->hmf, &size);
            got.assign(p, p + size);
            wmf_metafile_unlock(rec->hmf);
            GlobalUnlock(back);
            wmf_free(back);
        }
        EXPECT_EQ(got, bits);
        char line[16];
        EXPECT_EQ(stream_read_line(s, line, 16, false), 4);
        EXPECT_STREQ(line, "next");
        stream_close(s);
    }
}

TEST_F(PicFieldTest, PictureFieldRoundTrip) {
    std::vector<BYTE> bits(250);
    for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<BYTE>(255 - i);
    MetafilePict pic = wmf_make_picture(wmf_metafile_from_bits(bits.data(), 250), 2540, 1270);
    ASSERT_NE(pic, 0u);
    MetafilePict empty = wmf_make_picture(0, 100, 100);  // a metafile without bits
    Stream* s = open(FM_CREATE);
    ASSERT_EQ(wmf_field_write(s, pic), 1);
    ASSERT_EQ(wmf_field_write(s, empty), 1);
    stream_write_line("next", s, false, true);
    ASSERT_EQ(stream_close(s), 1);
    const auto l = lines();
    ASSERT_EQ(l.size(), 7u);
    EXPECT_EQ(l[0], "d7cdc69a000000000000d0026801d002000000007956\\");
    EXPECT_EQ(l[1].size(), 241u);
    EXPECT_EQ(l[2].size(), 241u);
    EXPECT_EQ(l[3].size(), 20u);
    EXPECT_EQ(l[5], "");  // the empty run keeps the next value in its place
    EXPECT_EQ(l[6], "next");

    s = open(FM_READ);
    MetafilePict back = wmf_field_read(s);
    ASSERT_NE(back, 0u);
    auto* rec = static_cast<MetafilePictRecord*>(GlobalLock(back));
    EXPECT_EQ(rec->mm, 8);
    EXPECT_EQ(rec->x_ext, 2540);
    EXPECT_EQ(rec->y_ext, 1270);
    DWORD size = 0;
    const BYTE* got = wmf_metafile_bits(rec->hmf, &size);
    ASSERT_EQ(size, 250u);
    EXPECT_EQ(std::memcmp(got, bits.data(), 250), 0);
    wmf_metafile_unlock(rec->hmf);
    GlobalUnlock(back);
    EXPECT_EQ(wmf_field_read(s), 0u);  // no bits: no picture
    char line[16];
    EXPECT_EQ(stream_read_line(s, line, 16, false), 4);
    stream_close(s);

    // The single run of the RTF output.
    s = open(FM_CREATE);
    EXPECT_EQ(wmf_write_hex_bits(s, back, false), 1);
    stream_close(s);
    std::ifstream in(name_, std::ios::binary);
    std::string run((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(run.size(), 500u);
    EXPECT_EQ(run.substr(0, 4), "fffe");

    wmf_free(back);
    wmf_free(pic);
    wmf_free(empty);
    wmf_free(0);
    EXPECT_EQ(wmf_field_write(nullptr, pic), 0);
}

}  // namespace
