// A table of every column type written by the PDM writer, compared byte for byte, and read back by
// the reader, into the writer's own columns and into a Dataset that learns its columns from the
// declarations.
#include <cstring>
#include <string>
#include <vector>

#include "framework/base/mem.h"
#include "framework/base/stream.h"
#include "framework/draw/picfield.h"
#include "model/dataset.h"
#include "model/pdm.h"
#include "model/support/model_env.h"
#include "platform/kernel/kernel.h"

namespace {

struct ColumnDef {
    const char* name;
    int type;
    int width;
};

// Every type, the blob codes under each of their numbers.
const ColumnDef kColumns[] = {
    {"@", CT_INT, 5},      {"NAME", CT_TEXT, 30}, {"SHRT", CT_SHORT, 0}, {"INTG", CT_INT, 0},
    {"LONG", CT_LONG, 0},  {"REAL", CT_REAL, 0},  {"CHAR", CT_CHAR, 0},  {"FLAG", CT_FLAG, 0},
    {"ORDR", CT_ORDER, 0}, {"DESC", CT_TXT, 0},   {"NOTE", 14, 0},       {"OPTS", 15, 0},
    {"LOGO", CT_BMP, 0},   {"PICT", CT_PIC, 0},   {"DATA", CT_BIN, 0},   {"MORE", 13, 0},
    {"REST", 16, 0},
};
constexpr int kCount = static_cast<int>(std::size(kColumns));

HGLOBAL block_of(const std::string& bytes) {
    HGLOBAL h = gmem_alloc(static_cast<DWORD>(bytes.size()));
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

HGLOBAL text_block(const std::string& text) { return block_of(text + '\0'); }

std::string bytes_of(HGLOBAL h) {
    if (h == 0) return "<none>";
    const auto* p = static_cast<const char*>(GlobalLock(h));
    std::string s(p, GlobalSize(h));
    GlobalUnlock(h);
    return s;
}

std::string text_of(HGLOBAL h) {
    std::string s = bytes_of(h);
    return h == 0 ? s : s.substr(0, s.find('\0'));
}

// A 1-bit 8 x 2 bitmap: info header, two colours, two rows of 4 bytes.
std::string small_dib() {
    std::string dib(40 + 8 + 8, '\0');
    auto put32 = [&](int at, std::uint32_t v) { std::memcpy(&dib[static_cast<size_t>(at)], &v, 4); };
    auto put16 = [&](int at, std::uint16_t v) { std::memcpy(&dib[static_cast<size_t>(at)], &v, 2); };
    put32(0, 40);
    put32(4, 8);
    put32(8, 2);
    put16(12, 1);
    put16(14, 1);
    put32(20, 8);
    dib[40 + 4] = '\xff';
    dib[40 + 5] = '\xff';
    dib[40 + 6] = '\xff';
    dib[48] = '\xa5';
    dib[52] = '\x5a';
    return dib;
}

// A text that exercises the continuation marks: a line break, a 500-letter line cut at 240 and a
// line cut before a break character, accented letters for the OEM conversion.
std::string long_text() {
    std::string text = "Premi\xE8re ligne\r\n";
    text += std::string(500, 'a');
    text += "\r\n";
    text += std::string(230, 'b') + " cut here after the blank";
    return text;
}

std::string bin_bytes(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(i * 7 + 3);
    return s;
}

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (unsigned char c : bytes) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

// The file the writer must produce for the two rows, line by line as the format lays them out.
std::string expected_file() {
    std::vector<std::string> lines = {
        "/BEGIN_TABLE KUVALL",
        "@       N5", "NAME    A30", "SHRT    N6", "INTG    N8", "LONG    N12", "REAL    N20,2", "CHAR    A1",
        "FLAG    N1", "ORDR    N8", "DESC    TXT", "NOTE    TXT", "OPTS    TXT", "LOGO    BMP", "PICT    PIC",
        "DATA    BIN", "MORE    BIN", "REST    BIN",
        "/BEGIN_DATA KUVALL",
        // First row: single-line values in OEM, numbers whole.
        "2", "Caf\x82 cr\x8Ame", "-12345", "-2000000000", "2147483647", "3.250000", "\x87", "*", "42",
        // A line break ends a line with one backslash, a cut at 240 with two; the cut falls before
        // the last blank of the line, which begins the next one.
        "Premi\x8Are ligne\\", std::string(240, 'a') + "\\\\", std::string(240, 'a') + "\\\\",
        std::string(20, 'a') + "\\", std::string(230, 'b') + " cut here\\\\", " after the blank",
        // An empty line inside a text is a lone backslash; 240 characters fit one line.
        "one\\", "\\", "three", std::string(240, 'c'),
        // The bitmap file header (BM, file size 70, pixels at 62), then the packed DIB.
        "424d46000000000000003e000000\\",
        "28000000080000000200000001000100000000000800000000000000000000000000000000000000"
        "00000000ffffff00a50000005a000000",
        // The placeable header: box (0, 0, 720, 360) at 720 per inch, checksum 0x5679; the bits.
        "d7cdc69a000000000000d0026801d002000000007956\\",
        hex(bin_bytes(300).substr(0, 120)) + "\\", hex(bin_bytes(300).substr(120, 120)) + "\\",
        hex(bin_bytes(300).substr(240)),
        // 121 bytes take a second line, 120 bytes one line.
        hex(bin_bytes(121).substr(0, 120)) + "\\", hex(bin_bytes(121).substr(120)), hex(bin_bytes(120)),
        hex(bin_bytes(1)),
        // Second row: cleared values; a blank character and a false flag are one blank, absent blobs
        // empty lines.
        "0", "", "0", "0", "0", "0.000000", " ", " ", "0", "", "", "", "", "", "", "", "",
        "/END_TABLE KUVALL", ""};
    std::string s;
    for (const std::string& line : lines) s += line + "\r\n";
    return s;
}

class ModelPdmRoundTrip : public ModelEnv {
protected:
    std::vector<DatasetColumn> columns() {
        std::vector<DatasetColumn> cols(kCount);
        for (int i = 0; i < kCount; ++i) ds_column_fill(cols.data(), i, kColumns[i].name, kColumns[i].type, kColumns[i].width);
        return cols;
    }

    void fill_row(DatasetRow* row) {
        ds_row_set_int(row, 0, 2);
        ds_row_set_text(row, 1, "Caf\xE9 cr\xE8me");
        ds_row_set_short(row, 2, -12345);
        ds_row_set_int(row, 3, -2000000000);
        ds_row_set_long(row, 4, 2147483647);
        ds_row_set_real(row, 5, 3.25f);
        ds_row_set_char(row, 6, '\xE7');
        ds_row_set_flag(row, 7, 1);
        ds_row_set_int(row, 8, 42);
        ds_row_set_int(row, 9, static_cast<std::int32_t>(text_block(long_text())));
        ds_row_set_int(row, 10, static_cast<std::int32_t>(text_block("one\r\n\r\nthree")));
        ds_row_set_int(row, 11, static_cast<std::int32_t>(text_block(std::string(240, 'c'))));
        ds_row_set_int(row, 12, static_cast<std::int32_t>(block_of(small_dib())));
        const std::string bits = bin_bytes(300);
        HMETAFILE hmf = wmf_metafile_from_bits(bits.data(), static_cast<DWORD>(bits.size()));
        ds_row_set_int(row, 13, static_cast<std::int32_t>(wmf_make_picture(hmf, 2540, 1270)));
        ds_row_set_int(row, 14, static_cast<std::int32_t>(block_of(bin_bytes(121))));
        ds_row_set_int(row, 15, static_cast<std::int32_t>(block_of(bin_bytes(120))));
        ds_row_set_int(row, 16, static_cast<std::int32_t>(block_of(bin_bytes(1))));
    }

    std::string write(Dataset* ds) {
        Stream* out = create("all.pdm");
        pdm_write_begin_table(out, "KUVALL");
        pdm_write_field_decls(out, ds);
        pdm_write_begin_data(out, "KUVALL");
        DatasetRow* row = ds_row_new(ds);
        fill_row(row);
        EXPECT_EQ(pdm_write_row(out, row), 1);
        ds_row_free_values(row);
        ds_row_clear(row);  // the second row: every value cleared, blobs absent
        EXPECT_EQ(pdm_write_row(out, row), 1);
        ds_row_free(row);
        pdm_write_end_table(out, "KUVALL");
        EXPECT_EQ(stream_close(out), 1);
        return read_file("all.pdm");
    }

    // Reads the table back into the Dataset; answers the two rows.
    std::vector<DatasetRow*> read(Dataset* ds) {
        Stream* in = open_text("all.pdm", read_file("all.pdm"));
        char name[PDM_NAME_BUF];
        EXPECT_EQ(pdm_next_table(in, name), 1);
        EXPECT_EQ(pdm_read_field_decls(in, name, ds), kCount);
        std::vector<DatasetRow*> rows;
        for (;;) {
            DatasetRow* row = ds_row_new(ds);
            if (!pdm_read_row(in, name, row)) {
                ds_row_free(row);
                break;
            }
            rows.push_back(row);
        }
        stream_close(in);
        return rows;
    }

    // Compares the values of the first row as the writer put them.
    void check_first(DatasetRow* row) {
        char buf[64];
        ds_row_get_text(row, 1, buf, -1);
        EXPECT_STREQ(buf, "Caf\xE9 cr\xE8me");
        EXPECT_EQ(ds_row_get_int(row, 2), -12345);
        EXPECT_EQ(ds_row_get_int(row, 3), -2000000000);
        EXPECT_EQ(ds_row_get_int(row, 4), 2147483647);
        EXPECT_EQ(ds_row_get_int(row, 8), 42);
        EXPECT_EQ(text_of(ds_row_get_handle(row, 9)), long_text());
        EXPECT_EQ(text_of(ds_row_get_handle(row, 10)), "one\r\n\r\nthree");
        EXPECT_EQ(text_of(ds_row_get_handle(row, 11)), std::string(240, 'c'));
        EXPECT_EQ(bytes_of(ds_row_get_handle(row, 12)), small_dib());
        HGLOBAL pic = ds_row_get_handle(row, 13);
        ASSERT_NE(pic, 0u);
        const auto* rec = static_cast<const MetafilePictRecord*>(GlobalLock(pic));
        EXPECT_EQ(rec->mm, MM_ANISOTROPIC_MODE);
        EXPECT_EQ(rec->x_ext, 2540);
        EXPECT_EQ(rec->y_ext, 1270);
        DWORD size = 0;
        const BYTE* bits = wmf_metafile_bits(rec->hmf, &size);
        ASSERT_NE(bits, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bits), size), bin_bytes(300));
        wmf_metafile_unlock(rec->hmf);
        GlobalUnlock(pic);
        EXPECT_EQ(bytes_of(ds_row_get_handle(row, 14)), bin_bytes(121));
        EXPECT_EQ(bytes_of(ds_row_get_handle(row, 15)), bin_bytes(120));
        EXPECT_EQ(bytes_of(ds_row_get_handle(row, 16)), bin_bytes(1));
    }

    void check_second(DatasetRow* row) {
        for (int i = 9; i < kCount; ++i) EXPECT_EQ(ds_row_get_handle(row, i), 0u) << kColumns[i].name;
        EXPECT_EQ(ds_row_get_int(row, 3), 0);
    }

    void free_rows(std::vector<DatasetRow*>& rows) {
        for (DatasetRow* row : rows) {
            ds_row_free_values(row);
            ds_row_free(row);
        }
    }
};

TEST_F(ModelPdmRoundTrip, EveryTypeReadsBackIntoTheWritersColumns) {
    std::vector<DatasetColumn> cols = columns();
    Dataset* ds = ds_create(cols.data(), kCount);
    EXPECT_EQ(write(ds), expected_file());
    const size_t before = platform_global_block_count();
    std::vector<DatasetRow*> rows = read(ds);
    ASSERT_EQ(rows.size(), 2u);
    check_first(rows[0]);
    EXPECT_FLOAT_EQ(ds_row_get_real(rows[0], 5), 3.25f);
    EXPECT_EQ(static_cast<unsigned char>(ds_row_values(rows[0])[ds_column(ds, 6)->offset]), 0xE7u);
    int flag = 0;
    ds_row_get_flag(rows[0], 7, &flag);
    EXPECT_EQ(flag, 1);
    check_second(rows[1]);
    free_rows(rows);
    EXPECT_EQ(platform_global_block_count(), before);
    ds_destroy(ds);
}

TEST_F(ModelPdmRoundTrip, ColumnsLearntFromTheDeclarationsKeepTheValues) {
    std::vector<DatasetColumn> cols = columns();
    Dataset* writer = ds_create(cols.data(), kCount);
    write(writer);
    ds_destroy(writer);
    Dataset* ds = ds_create(nullptr, 0);
    std::vector<DatasetRow*> rows = read(ds);
    ASSERT_EQ(ds_column_count(ds), kCount);
    // Text columns keep their width, numbers become long integers, blobs their kind.
    const int learnt[kCount] = {CT_LONG, CT_TEXT, CT_LONG, CT_LONG, CT_LONG, CT_LONG, CT_TEXT, CT_LONG, CT_LONG,
                                CT_TXT,  CT_TXT,  CT_TXT,  CT_BMP,  CT_PIC,  CT_BIN,  CT_BIN,  CT_BIN};
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(ds_column(ds, i)->type, learnt[i]) << kColumns[i].name;
    EXPECT_EQ(ds_column(ds, 1)->width, 30);
    ASSERT_EQ(rows.size(), 2u);
    check_first(rows[0]);
    check_second(rows[1]);
    free_rows(rows);
    ds_destroy(ds);
}

}  // namespace
