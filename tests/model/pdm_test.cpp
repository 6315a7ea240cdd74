// The PDM text table format: declarations, value encodings, table heads and ends, and the
// reader's handling of declarations it does not expect.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/mem.h"
#include "framework/base/stream.h"
#include "model/dataset.h"
#include "model/pdm.h"
#include "model/support/model_env.h"
#include "platform/kernel/kernel.h"

namespace {

class ModelPdm : public ModelEnv {
protected:
    void TearDown() override {
        close_table();
        ModelEnv::TearDown();
    }

    // Frees what open_table made, so that a test can open another table.
    void close_table() {
        if (row != nullptr) ds_row_free(row);
        row = nullptr;
        ds_destroy(ds);
        ds = nullptr;
        stream_close(file);
        file = nullptr;
    }

    // Writes the table of the Dataset with the rows filled by fill(row, index), answers the bytes.
    template <typename Fill>
    std::string write_table(Dataset* table, int rows, Fill fill) {
        Stream* out = create("out.pdm");
        EXPECT_NE(out, nullptr);
        pdm_write_begin_table(out, "T");
        pdm_write_field_decls(out, table);
        pdm_write_begin_data(out, "T");
        DatasetRow* r = ds_row_new(table);
        for (int i = 0; i < rows; ++i) {
            ds_row_clear(r);
            fill(r, i);
            EXPECT_EQ(pdm_write_row(out, r), 1);
        }
        ds_row_free_values(r);
        ds_row_free(r);
        pdm_write_end_table(out, "T");
        EXPECT_EQ(stream_close(out), 1);
        return read_file("out.pdm");
    }

    // Opens the text and reads the first table's declarations into a Dataset of the columns given.
    int open_table(const std::string& text, std::initializer_list<DatasetColumn> columns = {}) {
        file = open_text("in.pdm", text);
        EXPECT_NE(file, nullptr);
        char name[PDM_NAME_BUF];
        EXPECT_EQ(pdm_next_table(file, name), 1);
        table_name = name;
        std::vector<DatasetColumn> cols(columns);
        ds = ds_create(cols.data(), static_cast<int>(cols.size()));
        int n = pdm_read_field_decls(file, name, ds);
        row = ds_row_new(ds);
        return n;
    }

    std::string cell(int column) {
        char buf[600];
        ds_row_get_text(row, column, buf, -1);
        return buf;
    }

    std::string global_text(HGLOBAL h) {
        if (h == 0) return "<none>";
        std::string s(static_cast<const char*>(GlobalLock(h)));
        GlobalUnlock(h);
        return s;
    }

    static DatasetColumn col(const char* name, int type, int width) {
        DatasetColumn c{};
        ds_column_fill(&c, 0, name, type, width);
        return c;
    }

    Dataset* ds = nullptr;
    DatasetRow* row = nullptr;
    Stream* file = nullptr;
    std::string table_name;
};

TEST_F(ModelPdm, DeclarationsNameTheTypeWord) {
    struct Case {
        DatasetColumn column;
        const char* line;
    } cases[] = {
        {col("@", CT_INT, 5), "@       N5"},        {col("NAME", CT_TEXT, 30), "NAME    A30"},
        {col("PRICE", CT_REAL, 0), "PRICE   N20,2"}, {col("X", CT_CHAR, 0), "X       A1"},
        {col("DESC", CT_TXT, 0), "DESC    TXT"},     {col("NOTE", 15, 0), "NOTE    TXT"},
        {col("LOGO", CT_BMP, 0), "LOGO    BMP"},     {col("PICT", CT_PIC, 0), "PICT    PIC"},
        {col("DATA", 13, 0), "DATA    BIN"},         {col("F", CT_FLAG, 0), "F       N1"},
        {col("NUMR", CT_ORDER, 0), "NUMR    N8"},    {col("LONGNAME", CT_LONG, 0), "LONGNAMEN12"},
    };
    for (Case& c : cases) {
        ds_column_normalize(&c.column);
        char line[64];
        pdm_field_decl_text(&c.column, line, sizeof line);
        EXPECT_STREQ(line, c.line);
    }
}

TEST_F(ModelPdm, ValuesAreWrittenInTheirEncodings) {
    DatasetColumn cols[] = {col("@", CT_INT, 5),    col("C", CT_CHAR, 0), col("T", CT_TEXT, 10),
                            col("N", CT_INT, 3),    col("R", CT_REAL, 0), col("D", CT_TXT, 0),
                            col("B", CT_BIN, 0),    col("P", CT_PIC, 0)};
    ds = ds_create(cols, 8);
    std::string bytes = write_table(ds, 1, [](DatasetRow* r, int) {
        ds_row_set_int(r, 0, 2);
        ds_row_set_char(r, 1, ' ');
        ds_row_set_text(r, 2, "a\r\nb");
        ds_row_set_int(r, 3, 1234567);  // wider than its declaration N3
        ds_row_set_real(r, 4, 2.5f);
        HGLOBAL text = gmem_alloc(16);
        std::strcpy(static_cast<char*>(GlobalLock(text)), "ab\r\ncd");
        GlobalUnlock(text);
        ds_row_set_int(r, 5, static_cast<std::int32_t>(text));
    });
    EXPECT_EQ(bytes,
              "/BEGIN_TABLE T\r\n"
              "@       N5\r\nC       A1\r\nT       A10\r\nN       N3\r\nR       N20,2\r\n"
              "D       TXT\r\nB       BIN\r\nP       PIC\r\n"
              "/BEGIN_DATA T\r\n"
              "2\r\n \r\na  b\r\n1234567\r\n2.500000\r\nab\\\r\ncd\r\n\r\n\r\n"
              "/END_TABLE T\r\n\r\n");
}

TEST_F(ModelPdm, ColumnsAddedAfterARowWasMadeAreWrittenCleared) {
    DatasetColumn cols[] = {col("@", CT_INT, 5)};
    ds = ds_create(cols, 1);
    row = ds_row_new(ds);
    ds_row_set_int(row, 0, 3);
    for (DatasetColumn extra : {col("N", CT_LONG, 0), col("T", CT_TEXT, 8), col("D", CT_TXT, 0), col("B", CT_BIN, 0),
                                col("P", CT_PIC, 0)}) {
        ASSERT_EQ(ds_add_column(ds, &extra), 1);
    }
    Stream* out = create("late.pdm");
    ASSERT_EQ(pdm_write_row(out, row), 1);
    stream_close(out);
    // Numbers as 0, texts and absent blobs as empty lines: a reader finds no value in them.
    EXPECT_EQ(read_file("late.pdm"), "3\r\n0\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(ModelPdm, LongTextsAndBinaryBlocksTakeSeveralLines) {
    DatasetColumn cols[] = {col("@", CT_INT, 5), col("D", CT_TXT, 0), col("B", CT_BIN, 0)};
    ds = ds_create(cols, 3);
    std::string bytes = write_table(ds, 1, [](DatasetRow* r, int) {
        HGLOBAL text = gmem_alloc(501);
        std::memset(GlobalLock(text), 'x', 500);
        GlobalUnlock(text);
        ds_row_set_int(r, 1, static_cast<std::int32_t>(text));
        HGLOBAL data = gmem_alloc(121);
        std::memset(GlobalLock(data), 0xab, 121);
        GlobalUnlock(data);
        ds_row_set_int(r, 2, static_cast<std::int32_t>(data));
    });
    const std::string x240(240, 'x');
    std::string hex;
    for (int i = 0; i < 120; ++i) hex += "ab";
    const std::string data = "0\r\n" + x240 + "\\\\\r\n" + x240 + "\\\\\r\n" + std::string(20, 'x') + "\r\n" + hex +
                             "\\\r\nab\r\n";
    EXPECT_NE(bytes.find("/BEGIN_DATA T\r\n" + data + "/END_TABLE T"), std::string::npos);
}

TEST_F(ModelPdm, HeaderIsWrittenInOemAndReadsBack) {
    Stream* out = create("head.pdm");
    ASSERT_EQ(pdm_write_header(out, "Mod\xE8le", "7.0", "Andr\xE9"), 1);
    EXPECT_EQ(pdm_write_header(out, nullptr, "7.0", "x"), 0);
    stream_close(out);
    EXPECT_EQ(read_file("head.pdm"),
              "/BEGIN_TABLE KUVHEAD\r\nNAME A30\r\nVERS A8\r\nUSER A30\r\n/BEGIN_DATA KUVHEAD\r\n"
              "Mod\x8Ale\r\n7.0\r\nAndr\x82\r\n/END_TABLE KUVHEAD\r\n\r\n");
    ASSERT_EQ(open_table(read_file("head.pdm"), {col("NAME", CT_TEXT, 30), col("VERS", CT_TEXT, 8),
                                                 col("USER", CT_TEXT, 30)}),
              3);
    EXPECT_EQ(table_name, "KUVHEAD");
    ASSERT_EQ(pdm_read_row(file, "KUVHEAD", row), 1);
    EXPECT_EQ(cell(0), "Mod\xE8le");
    EXPECT_EQ(cell(2), "Andr\xE9");
    EXPECT_EQ(pdm_read_row(file, "KUVHEAD", row), 0);
}

TEST_F(ModelPdm, DeclarationsBindKnownColumnsAndAddUnknownOnes) {
    const std::string text =
        "/begin_table kuvtest\r\n"
        "NAME A30\r\n"
        "\r\n"
        "@       N5\r\n"
        "COMMENT TXT\r\n"
        "PRICE   N20,2\r\n"
        "LONGNAME8N8\r\n"
        "WHAT    D8\r\n"
        "/BEGIN_DATA KUVTEST\r\n"
        "  Orders   \r\n"
        "3\r\n"
        "first\\\r\nsecond\r\n"
        "12.50\r\n"
        "77\r\n"
        "whatever\r\n"
        "/END_TABLE KUVTEST\r\n";
    ASSERT_EQ(open_table(text, {col("@", CT_INT, 5), col("NAME", CT_TEXT, 30), col("SKIP", CT_INT, 5)}), 6);
    EXPECT_EQ(table_name, "KUVTEST");
    EXPECT_EQ(ds->file_columns, 6);
    struct Expect {
        const char* name;
        int type, link;
    } expect[] = {{"@", CT_INT, 2},          {"NAME", CT_TEXT, 1},         {"SKIP", CT_INT, 0},
                  {"COMMENT", CT_TXT, 3},    {"PRICE", CT_LONG, 4},        {"LONGNAME8N8", CT_TEXT, 5},
                  {"WHAT", CT_TEXT, 6}};
    ASSERT_EQ(ds_column_count(ds), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_STREQ(ds_column(ds, i)->name, expect[i].name);
        EXPECT_EQ(ds_column(ds, i)->type, expect[i].type) << expect[i].name;
        EXPECT_EQ(ds_column(ds, i)->link, expect[i].link) << expect[i].name;
        EXPECT_EQ(ds_column_in_file(ds, i), expect[i].link != 0 ? 1 : 0);
    }
    ds_row_free(row);
    row = ds_row_new(ds);  // the added columns widen the rows
    ASSERT_EQ(pdm_read_row(file, "KUVTEST", row), 1);
    EXPECT_EQ(cell(1), "  Orders");
    EXPECT_EQ(cell(0), "3");
    EXPECT_EQ(cell(2), "0");
    EXPECT_EQ(global_text(ds_row_get_handle(row, 3)), "first\r\nsecond");
    EXPECT_EQ(cell(4), "12");
    EXPECT_EQ(cell(5), "");  // a text column of width 0 keeps nothing
    EXPECT_EQ(pdm_read_row(file, "KUVTEST", row), 0);
    ds_row_free_values(row);
}

TEST_F(ModelPdm, LaterDeclarationOfANameWins) {
    const std::string text =
        "/BEGIN_TABLE T\nA N5\nB N5\nA N5\n/BEGIN_DATA T\n1\n2\n3\n4\n5\n6\n/END_TABLE T\n";
    ASSERT_EQ(open_table(text, {col("A", CT_INT, 5), col("B", CT_INT, 5)}), 3);
    ASSERT_EQ(pdm_read_row(file, "T", row), 1);
    EXPECT_EQ(cell(0), "3");
    EXPECT_EQ(cell(1), "2");
    ASSERT_EQ(pdm_read_row(file, "T", row), 1);
    EXPECT_EQ(cell(0), "6");
    EXPECT_EQ(cell(1), "5");
    EXPECT_EQ(pdm_read_row(file, "T", row), 0);
}

// No line gives a value longer than PDM_LINE_MAX characters: a wider declaration of a column the
// table lacks takes no more room than that, however wide, and its values read as any other.
// Columns that no row could hold together fail the declarations, after the allocation box.
TEST_F(ModelPdm, WideDeclarationsTakeTheRoomOfALineAndTooManyFailTheTable) {
    const std::string text = "/BEGIN_TABLE T\nA N5\nHUGE A2147483647\nWIDE A10000000\nB A4\n/BEGIN_DATA T\n1\n" +
                             std::string(600, 'h') + "\nwide\nbee\n/END_TABLE T\n";
    ASSERT_EQ(open_table(text, {col("A", CT_INT, 5)}), 4);
    ASSERT_EQ(ds_column_count(ds), 4);
    EXPECT_EQ(ds_column(ds, 1)->width, PDM_LINE_MAX);
    EXPECT_EQ(ds->record_length, 4 + 2 * PDM_LINE_MAX + 4);
    EXPECT_TRUE(log().empty());
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(pdm_read_row(file, "T", row), 1);
    EXPECT_EQ(cell(0), "1");
    EXPECT_EQ(cell(1), std::string(PDM_LINE_MAX, 'h'));
    EXPECT_EQ(cell(2), "wide");
    EXPECT_EQ(cell(3), "bee");
    EXPECT_EQ(pdm_read_row(file, "T", row), 0);
    EXPECT_EQ(pdm_table_failed(file), 0);
    close_table();

    // 2100 columns of a full line each pass the largest record (1 MiB).
    script("answer ok\n");
    std::string many = "/BEGIN_TABLE T\n";
    for (int i = 0; i < 2100; ++i) many += "C" + std::to_string(i) + " A511\n";
    many += "/BEGIN_DATA T\n/END_TABLE T\n";
    EXPECT_EQ(open_table(many), 0);
    EXPECT_EQ(pdm_table_failed(file), 1);
    ASSERT_FALSE(log().empty());
    EXPECT_NE(log().back().find("Can't allocate enough memory !!!"), std::string::npos);
}

TEST_F(ModelPdm, SingleLineValuesEndTheTableAndMultiLineOnesDoNot) {
    const std::string text =
        "/BEGIN_TABLE T\n@ N5\nD TXT\nC A1\n/BEGIN_DATA T\n"
        "1\n/END_TABLE is text here\n \n"
        "2\n\n/END_TABLE inside a text value\n"
        "/END_TABLE T\n";
    ASSERT_EQ(open_table(text, {col("@", CT_INT, 5), col("D", CT_TXT, 0), col("C", CT_CHAR, 0)}), 3);
    ASSERT_EQ(pdm_read_row(file, "T", row), 1);
    EXPECT_EQ(global_text(ds_row_get_handle(row, 1)), "/END_TABLE is text here");
    EXPECT_EQ(ds_row_values(row)[ds_column(ds, 2)->offset], 0);  // a blank reads as a zero character
    ds_row_free_values(row);
    ASSERT_EQ(pdm_read_row(file, "T", row), 0);  // the C value "/END_TABLE..." ends the table
    EXPECT_EQ(ds_row_get_handle(row, 1), 0u);    // an empty TXT line is no value
}

TEST_F(ModelPdm, ValuesReadTheSameWhereverTheReadBufferEnds) {
    // Rows of varying length, so that the ends of the 64 KiB read buffer fall at every place of a
    // row: inside a value, between CR and LF, right after a line end.
    std::string text = "/BEGIN_TABLE T\r\n@ N8\r\nB N5\r\nR N20,2\r\nS A12\r\nC A1\r\nP N5\r\nD TXT\r\n/BEGIN_DATA T\r\n";
    // Multi-line texts: none, one line, two lines joined by a continuation mark, a blank line.
    const auto text_of = [](int i) -> std::string {
        switch (i % 4) {
        case 0: return "";
        case 1: return "text " + std::to_string(i);
        case 2: return "a\\\r\nb";
        default: return " ";
        }
    };
    const auto read_text_of = [](int i) -> std::string {
        switch (i % 4) {
        case 1: return "text " + std::to_string(i);
        case 2: return "a\r\nb";
        default: return "<none>";
        }
    };
    constexpr int kRows = 6000;
    for (int i = 0; i < kRows; ++i) {
        text += "  " + std::to_string(i) + " \r\n";  // blanks around a number
        text += "   \r\n";                           // a blank number line is 0, not the next line's number
        text += std::to_string(i) + ".5\r\n";
        text += "\x84" + std::string(static_cast<size_t>(i % 13), 'x') + "\r\n";  // OEM text, cut at 12
        text += "\x82\r\n";                         // OEM character
        text += "\r\n";                              // an empty number line is 0 as well
        text += text_of(i) + "\r\n";
    }
    text += "/END_TABLE T\r\n";
    ASSERT_EQ(open_table(text, {col("@", CT_LONG, 8), col("B", CT_INT, 5), col("R", CT_REAL, 0), col("S", CT_TEXT, 12),
                                col("C", CT_CHAR, 0), col("P", CT_SHORT, 5), col("D", CT_TXT, 0)}),
              7);
    for (int i = 0; i < kRows; ++i) {
        ASSERT_EQ(pdm_read_row(file, "T", row), 1) << i;
        ASSERT_EQ(ds_row_get_int(row, 0), i);
        ASSERT_EQ(ds_row_get_int(row, 1), 0) << i;
        ASSERT_EQ(ds_row_get_real(row, 2), static_cast<float>(i) + 0.5f) << i;
        const int xs = i % 13 < 11 ? i % 13 : 11;
        ASSERT_EQ(cell(3), "\xE4" + std::string(static_cast<size_t>(xs), 'x')) << i;
        ASSERT_EQ(static_cast<char>(ds_row_values(row)[ds_column(ds, 4)->offset]), '\xE9') << i;
        ASSERT_EQ(ds_row_get_short(row, 5), 0) << i;
        ASSERT_EQ(global_text(ds_row_get_handle(row, 6)), read_text_of(i)) << i;
        ds_row_free_values(row);
    }
    EXPECT_EQ(pdm_read_row(file, "T", row), 0);
}

TEST_F(ModelPdm, TextsReadIntoFieldsAreTheRowsTextsUpToTheirFirstNul) {
    // Texts of every length up to past the columns' widths and the fields: plain, with an OEM
    // character, and with a NUL character first, inside or last, so that texts of whole words of
    // eight characters and of a few more are both measured.
    std::vector<std::string> values;
    for (int n = 0; n <= 40; ++n) {
        std::string plain;
        for (int i = 0; i < n; ++i) plain += static_cast<char>('a' + i % 26);
        values.push_back(plain);
        if (n == 0) continue;
        std::string oem = plain;
        oem[static_cast<size_t>(n / 2)] = '\x84';
        values.push_back(oem);
        for (int at : {0, n / 2, n - 1}) {
            std::string with_nul = plain;
            with_nul[static_cast<size_t>(at)] = '\0';
            values.push_back(with_nul);
        }
    }
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < values.size(); ++i) rows.push_back({values[i], values[values.size() - 1 - i]});
    const std::string text = pdm_table("T", {"S A30", "L A80"}, rows);
    struct Record {
        char s[13];
        char l[81];
    };
    const PdmTextField fields[] = {{0, offsetof(Record, s), sizeof(Record::s)},
                                   {1, offsetof(Record, l), sizeof(Record::l)}};
    const auto columns = {col("S", CT_TEXT, 30), col("L", CT_TEXT, 80)};

    // The texts as the row holds them, cut at the fields...
    std::vector<std::pair<std::string, std::string>> expected;
    ASSERT_EQ(open_table(text, columns), 2);
    while (pdm_read_row(file, "T", row)) {
        char s[sizeof(Record::s)];
        char l[sizeof(Record::l)];
        ds_row_get_text(row, 0, s, sizeof s - 1);
        ds_row_get_text(row, 1, l, sizeof l - 1);
        expected.emplace_back(s, l);
    }
    ASSERT_EQ(expected.size(), rows.size());
    ds_row_free(row);
    row = nullptr;
    ds_destroy(ds);
    stream_close(file);

    // ...and as the fields take them, the rest of each field left zero.
    ASSERT_EQ(open_table(text, columns), 2);
    const auto field = [](const char* f, std::size_t size) { return std::string(f, size); };
    const auto padded = [](const std::string& s, std::size_t size) { return s + std::string(size - s.size(), '\0'); };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        Record record{};
        ASSERT_EQ(pdm_read_row_into(file, "T", row, &record, fields), 1) << i;
        EXPECT_EQ(field(record.s, sizeof record.s), padded(expected[i].first, sizeof record.s)) << i;
        EXPECT_EQ(field(record.l, sizeof record.l), padded(expected[i].second, sizeof record.l)) << i;
    }
    Record last{};
    EXPECT_EQ(pdm_read_row_into(file, "T", row, &last, fields), 0);
}

// A value line longer than a line's room (511 characters) is read whole to its line end and cut to
// its column, so no later value of its row or table moves; a multi-line text keeps a long line
// whole, its continuation mark included. Both line ends, and lengths around the room.
TEST_F(ModelPdm, LongValuesAreCutToTheirColumnAndMoveNothing) {
    for (const char* eol : {"\r\n", "\n"}) {
        for (const std::size_t length : {510u, 511u, 512u, 600u, 100000u}) {
            SCOPED_TRACE(std::to_string(length) + (eol[0] == '\r' ? " CR LF" : " LF"));
            const std::string value(length, 'v');
            const std::string e = eol;
            std::string text = "/BEGIN_TABLE T" + e + "@ N5" + e + "S A80" + e + "X A2000" + e + "D TXT" + e +
                               "N N8" + e + "/BEGIN_DATA T" + e;
            for (int r = 1; r <= 2; ++r) {
                text += std::to_string(r) + e + value + e + value + e + value + "\\" + e + "tail" + e +
                        std::to_string(10 * r) + e;
            }
            text += "/END_TABLE T" + e;
            ASSERT_EQ(open_table(text, {col("@", CT_INT, 5), col("S", CT_TEXT, 80), col("D", CT_TXT, 0),
                                        col("N", CT_LONG, 8)}),
                      5);
            for (int r = 1; r <= 2; ++r) {
                ASSERT_EQ(pdm_read_row(file, "T", row), 1);
                EXPECT_EQ(ds_row_get_int(row, 0), r);
                EXPECT_EQ(cell(1), std::string(80, 'v'));
                EXPECT_EQ(global_text(ds_row_get_handle(row, 2)), value + "\r\ntail");
                EXPECT_EQ(ds_row_get_int(row, 3), 10 * r);
                EXPECT_EQ(cell(4), std::string(std::min<std::size_t>(length, PDM_LINE_MAX), 'v'));  // the unknown A2000
                ds_row_free_values(row);
            }
            EXPECT_EQ(pdm_read_row(file, "T", row), 0);
            EXPECT_EQ(pdm_table_failed(file), 0);
            close_table();
        }
    }
}

// A table that ends before its end line fails (pdm_table_failed), wherever it ends; one that ends
// with its end line, even as the file's last bytes, does not. A structure line among the
// declarations is a table that lost its data head.
TEST_F(ModelPdm, TablesCutBeforeTheirEndFail) {
    const std::string head = "/BEGIN_TABLE T\r\n@ N5\r\nD TXT\r\nS A10\r\n";
    const struct {
        const char* what;
        std::string text;
        int declared;
        int rows;  // rows read whole before the end
        int failed;
    } cases[] = {
        {"whole", head + "/BEGIN_DATA T\r\n1\r\nt\r\ns\r\n/END_TABLE T\r\n\r\n", 3, 1, 0},
        {"end line without line end", head + "/BEGIN_DATA T\r\n1\r\nt\r\ns\r\n/END_TABLE T", 3, 1, 0},
        {"cut inside a row", head + "/BEGIN_DATA T\r\n1\r\nt\r\n", 3, 0, 1},
        {"cut between rows", head + "/BEGIN_DATA T\r\n1\r\nt\r\ns\r\n", 3, 1, 1},
        {"cut right after the data head", head + "/BEGIN_DATA T\r\n", 3, 0, 1},
        {"cut inside a multi-line value", head + "/BEGIN_DATA T\r\n1\r\nfirst\\\r\nsecond\\\r\n", 3, 0, 1},
        {"cut at the byte 26", head + "/BEGIN_DATA T\r\n1\r\nt\r\ns\r\n\x1a/END_TABLE T\r\n", 3, 1, 1},
        {"cut among the declarations", head, 0, 0, 1},
        {"no data head", head + "1\r\nt\r\ns\r\n/END_TABLE T\r\n", 0, 0, 1},
        {"the next table's head", head + "/BEGIN_TABLE U\r\nA N5\r\n/BEGIN_DATA U\r\n/END_TABLE U\r\n", 0, 0, 1},
        {"an end line in lower case", head + "/end_table T\r\n", 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(open_table(c.text, {col("@", CT_INT, 5), col("D", CT_TXT, 0), col("S", CT_TEXT, 10)}), c.declared);
        int rows = 0;
        while (pdm_read_row(file, "T", row) == 1) {
            ++rows;
            ds_row_free_values(row);
        }
        ds_row_free_values(row);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(pdm_table_failed(file), c.failed);
        close_table();
    }
}

// A damaged table whose rows are all read as declarations (its data head lost) costs no more
// than its lines: each name is looked up once, each column added without copying the others. The
// table is large enough that a walk over the earlier declarations per line would not end in any
// test's time.
TEST_F(ModelPdm, ManyDeclarationsAreReadInTimeThatFollowsTheirNumber) {
    std::string text = "/BEGIN_TABLE KUVCOLN\r\n@ N5\r\n";
    constexpr int kLines = 300000;
    text.reserve(static_cast<std::size_t>(kLines) * 12);
    for (int i = 0; i < kLines; ++i) text += "C" + std::to_string(i) + "\r\n";
    text += "/END_TABLE KUVCOLN\r\n";
    EXPECT_EQ(open_table(text, {col("@", CT_INT, 5)}), 0);
    EXPECT_EQ(pdm_table_failed(file), 1);
    EXPECT_EQ(ds_column_count(ds), kLines + 1);

    // One line of 40 MB among the declarations is one declaration, read once.
    close_table();
    text = "/BEGIN_TABLE T\r\nA N5\r\n" + std::string(40u << 20, 'L') + "\r\nB N5\r\n/BEGIN_DATA T\r\n1\r\n\r\n2\r\n/END_TABLE T\r\n";
    ASSERT_EQ(open_table(text, {col("A", CT_INT, 5), col("B", CT_INT, 5)}), 3);
    ASSERT_EQ(pdm_read_row(file, "T", row), 1);
    EXPECT_EQ(ds_row_get_int(row, 0), 1);
    EXPECT_EQ(ds_row_get_int(row, 1), 2);
}

TEST_F(ModelPdm, TablesWithoutDeclarationsHaveNoRows) {
    ASSERT_EQ(open_table("/BEGIN_TABLE T\n/BEGIN_DATA T\n1\n/END_TABLE T\n/BEGIN_TABLE U\n", {col("A", CT_INT, 5)}), 0);
    EXPECT_EQ(pdm_read_row(file, "T", row), 0);
    char name[PDM_NAME_BUF];
    ASSERT_EQ(pdm_next_table(file, name), 1);
    EXPECT_STREQ(name, "U");
    EXPECT_EQ(pdm_read_field_decls(file, name, ds), 0);  // the end of the file before any data head
    EXPECT_EQ(pdm_read_row(file, name, row), 0);
}

TEST_F(ModelPdm, NumbersWiderThanTheirColumnReadWhole) {
    DatasetColumn cols[] = {col("@", CT_INT, 5), col("ID", CT_LONG, 8), col("R", CT_INT, 1)};
    ds = ds_create(cols, 3);
    std::string bytes = write_table(ds, 1, [](DatasetRow* r, int) {
        ds_row_set_long(r, 1, 123456789);
        ds_row_set_int(r, 2, 12);
    });
    ds_destroy(ds);
    ds = nullptr;
    ASSERT_EQ(open_table(bytes, {col("@", CT_INT, 5), col("ID", CT_LONG, 8), col("R", CT_INT, 1)}), 3);
    ASSERT_EQ(pdm_read_row(file, "T", row), 1);
    EXPECT_EQ(ds_row_get_int(row, 1), 123456789);
    EXPECT_EQ(ds_row_get_int(row, 2), 12);
}

TEST_F(ModelPdm, TablesAreFoundSkippedAndPutBack) {
    const std::string text =
        "/BEGIN_TABLE ONE\nA N5\n/BEGIN_DATA ONE\n1\n2\n/END_TABLE ONE\n"
        "/BEGIN_TABLE  two \nA N5\n/BEGIN_DATA TWO\n3\n/END_TABLE TWO\n\n"
        "/BEGIN_TABLE THREE\nA N5\n/BEGIN_DATA THREE\n/END_TABLE THREE\n";
    file = open_text("t.pdm", text);
    char name[PDM_NAME_BUF];
    ASSERT_EQ(pdm_next_table(file, name), 1);
    EXPECT_STREQ(name, "ONE");
    ASSERT_EQ(pdm_next_table(file, name), 1);  // ONE skipped by asking for the next table
    EXPECT_STREQ(name, "TWO");
    pdm_unread_table(file);
    ASSERT_EQ(pdm_next_table(file, name), 1);
    EXPECT_STREQ(name, "TWO");
    EXPECT_EQ(pdm_find_table(file, "THREE"), 1);
    EXPECT_EQ(pdm_next_table(file, name), 0);
    stream_seek(file, 0);
    EXPECT_EQ(pdm_find_table(file, "three"), 0);  // names are given upper-cased
}

TEST_F(ModelPdm, FlagsReadBackAsWritten) {
    DatasetColumn cols[] = {col("@", CT_INT, 5), col("F", CT_FLAG, 0), col("G", CT_FLAG, 0)};
    ds = ds_create(cols, 3);
    std::string bytes = write_table(ds, 1, [](DatasetRow* r, int) {
        ds_row_set_flag(r, 1, 1);
        ds_row_set_flag(r, 2, 0);
    });
    ds_destroy(ds);
    ds = nullptr;
    ASSERT_EQ(open_table(bytes, {col("@", CT_INT, 5), col("F", CT_FLAG, 0), col("G", CT_FLAG, 0)}), 3);
    ASSERT_EQ(pdm_read_row(file, "T", row), 1);
    int f = 0, g = 1;
    ds_row_get_flag(row, 1, &f);
    ds_row_get_flag(row, 2, &g);
    EXPECT_EQ(f, 1);
    EXPECT_EQ(g, 0);
}

TEST_F(ModelPdm, DeletedRowsAreDroppedWithTheirValues) {
    DatasetColumn cols[] = {col("@", CT_INT, 5), col("D", CT_TXT, 0)};
    ds = ds_create(cols, 2);
    row = ds_row_new(ds);
    const std::size_t before = platform_global_block_count();
    struct Case {
        int state, dropped, dropped16;
    } cases[] = {{5, 1, 1}, {4, 0, 1}, {1, 0, 0}, {0, 0, 0}, {0x10004, 0, 1}, {0x50001, 0, 0}};
    for (const Case& c : cases) {
        ds_row_set_int(row, 0, c.state);
        ds_row_set_int(row, 1, static_cast<std::int32_t>(gmem_alloc(8)));
        EXPECT_EQ(ds_row_drop_if_deleted(row, 0), c.dropped) << c.state;
        if (!c.dropped) {
            EXPECT_EQ(ds_row_drop_if_deleted16(row, 0), c.dropped16) << c.state;
        }
        if (!c.dropped && !c.dropped16) ds_row_free_values(row);
        EXPECT_EQ(platform_global_block_count(), before) << c.state;
    }
    EXPECT_EQ(ds_row_drop_if_deleted(nullptr, 0), 1);
}

}  // namespace
