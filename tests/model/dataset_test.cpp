// Datasets: column normalisation, cell texts and numbers, flags, row order, removed rows, blob
// ownership and memory failures.
#include <cstring>
#include <string>
#include <vector>

#include "framework/base/mem.h"
#include "model/dataset.h"
#include "model/support/model_env.h"
#include "platform/kernel/kernel.h"

namespace {

class ModelDataset : public ModelEnv {
protected:
    // A Dataset of one column of the type and width, and one row of it.
    DatasetRow* one_cell(int type, int width) {
        DatasetColumn col{};
        ds_column_fill(&col, 0, "C", type, width);
        ds = ds_create(&col, 1);
        return ds_row_new(ds);
    }
    void TearDown() override {
        for (DatasetRow* row : loose) ds_row_free(row);
        ds_destroy(ds);
        ModelEnv::TearDown();
    }
    std::string text(DatasetRow* row, int column = 0, int max = -1) {
        char buf[1100];
        EXPECT_EQ(ds_row_get_text(row, column, buf, max), 1);
        return buf;
    }
    Dataset* ds = nullptr;
    std::vector<DatasetRow*> loose;
};

TEST_F(ModelDataset, ColumnsAreNormalisedByType) {
    struct Case {
        int type, width, size, width_after;
    } cases[] = {
        {CT_TEXT, 0, 1, 0},  {CT_TEXT, 30, 30, 30}, {CT_SHORT, 0, 2, 6}, {CT_INT, 0, 4, 8},
        {CT_INT, 5, 4, 5},   {CT_LONG, 0, 4, 12},   {CT_REAL, 0, 4, 20}, {CT_CHAR, 0, 1, 1},
        {CT_FLAG, 0, 1, 1},  {CT_ORDER, 0, 4, 8},   {CT_TXT, 0, 4, 8},   {14, 0, 4, 8},
        {CT_BMP, 0, 4, 8},   {CT_PIC, 0, 4, 8},     {CT_BIN, 0, 4, 8},   {16, 0, 4, 8},
        {0, 0, 4, 8},        {99, 0, 4, 8},
    };
    for (const Case& c : cases) {
        DatasetColumn col{};
        ds_column_fill(&col, 0, "a-name-longer-than-thirty-characters", c.type, c.width);
        ds_column_normalize(&col);
        EXPECT_EQ(col.size, c.size) << "type " << c.type;
        EXPECT_EQ(col.width, c.width_after) << "type " << c.type;
        EXPECT_EQ(std::strlen(col.name), 30u);
    }
}

TEST_F(ModelDataset, OffsetsAreRunningSumsWithoutAlignment) {
    DatasetColumn cols[4]{};
    ds_column_fill(cols, 0, "T", CT_TEXT, 3);
    ds_column_fill(cols, 1, "S", CT_SHORT, 0);
    ds_column_fill(cols, 2, "C", CT_CHAR, 0);
    ds_column_fill(cols, 3, "I", CT_INT, 0);
    cols[0].display_width = 10;
    cols[2].display_width = 4;
    ds = ds_create(cols, 4);
    ASSERT_NE(ds, nullptr);
    const int offsets[] = {0, 3, 5, 6};
    const int display[] = {0, 10, 10, 14};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ds_column(ds, i)->offset, offsets[i]);
        EXPECT_EQ(cols[i].offset, offsets[i]);  // the caller's array is updated too
        EXPECT_EQ(ds_column(ds, i)->display_offset, display[i]);
    }
    EXPECT_EQ(ds->record_length, 10);
    DatasetColumn extra{};
    ds_column_fill(&extra, 0, "X", CT_LONG, 0);
    ASSERT_EQ(ds_add_column(ds, &extra), 1);
    EXPECT_EQ(extra.offset, 10);
    EXPECT_EQ(extra.display_offset, 14);
    EXPECT_EQ(ds->record_length, 14);
}

TEST_F(ModelDataset, CellTextsFollowTheColumnType) {
    struct Case {
        int type, width;
        std::string in, out;
    } cases[] = {
        {CT_TEXT, 0, "abc", ""},
        {CT_TEXT, 30, std::string(30, 'x'), std::string(30, 'x')},
        {CT_TEXT, 30, std::string(35, 'y'), std::string(30, 'y')},
        {CT_INT, 0, "123456789", "12345678"},
        {CT_INT, 0, "-1234567", "-1234567"},
        {CT_INT, 0, std::string(20, ' ') + "5", "0"},
        {CT_INT, 0, "  +42abc", "42"},
        {CT_LONG, 0, "x", "0"},
        {CT_SHORT, 0, "-300", "-300"},
        {CT_REAL, 0, "1.5", "1.500000"},
        {CT_REAL, 0, "-2.5e2", "-250.000000"},
        {CT_CHAR, 0, "xyz", "x"},
        {CT_ORDER, 0, "7", "7"},
        {CT_TXT, 0, "not parsed", ""},
        {CT_BIN, 0, "not parsed", ""},
    };
    for (const Case& c : cases) {
        DatasetRow* row = one_cell(c.type, c.width);
        EXPECT_EQ(ds_row_set_text(row, 0, c.in.c_str()), 1);
        EXPECT_EQ(text(row), c.out) << "type " << c.type << " from '" << c.in << "'";
        ds_row_free(row);
        ds_destroy(ds);
        ds = nullptr;
    }
}

TEST_F(ModelDataset, FullTextCellHasNoTerminatorAndMaxCuts) {
    DatasetColumn cols[2]{};
    ds_column_fill(cols, 0, "A", CT_TEXT, 4);
    ds_column_fill(cols, 1, "B", CT_TEXT, 4);
    ds = ds_create(cols, 2);
    DatasetRow* row = ds_row_new(ds);
    loose.push_back(row);
    ds_row_set_text(row, 0, "abcd");
    ds_row_set_text(row, 1, "ef");
    EXPECT_EQ(std::memcmp(ds_row_values(row), "abcdef\0\0", 8), 0);
    EXPECT_EQ(text(row, 0), "abcd");
    EXPECT_EQ(text(row, 0, 2), "ab");
}

TEST_F(ModelDataset, FlagCellsUseTheDatasetCharacters) {
    DatasetRow* row = one_cell(CT_FLAG, 0);
    loose.push_back(row);
    int flag = -1;
    EXPECT_EQ(text(row), " ");  // cleared to the false character
    struct Case {
        const char* in;
        int expected;
    } cases[] = {{"*", 1}, {"yes", 0}, {"", 0}, {"**", 1}};
    for (const Case& c : cases) {
        ds_row_set_text(row, 0, c.in);
        ds_row_get_flag(row, 0, &flag);
        EXPECT_EQ(flag, c.expected) << c.in;
    }
    ds_row_set_char(row, 0, 'x');
    ds_row_get_flag(row, 0, &flag);
    EXPECT_EQ(flag, 0);
    ds->true_char = '1';
    ds->false_char = '0';
    ds_row_set_flag(row, 0, 1);
    EXPECT_EQ(text(row), "1");
    ds_row_set_flag(row, 0, 0);
    EXPECT_EQ(text(row), "0");
}

class ModelDatasetOrder : public ModelDataset {
protected:
    void make(std::initializer_list<const char*> names) {
        DatasetColumn cols[2]{};
        ds_column_fill(cols, 0, "NAME", CT_TEXT, 10);
        ds_column_fill(cols, 1, "ORD", CT_ORDER, 0);
        cols[1].link = 2;
        ds = ds_create(cols, 2);
        ds->sort_column = 0;
        for (const char* name : names) {
            DatasetRow* row = ds_row_new(ds);
            ds_row_set_text(row, 0, name);
            ds_append_row(ds, row);
        }
        ds_renumber(ds, 0);
        for (int i = 0; i < ds_row_count(ds); ++i) ds_row(ds, i)->flags = 0;
    }
    std::string order() {
        std::string s;
        for (int i = 0; i < ds_row_count(ds); ++i) {
            s += text(ds_row(ds, i), 0);
            s += "=" + text(ds_row(ds, i), 1) + " ";
        }
        return s;
    }
};

TEST_F(ModelDatasetOrder, SortOrdersTextsWithoutCaseAndRenumbers) {
    make({"b", "A", "c"});
    ds_set_current(ds, 0);
    EXPECT_EQ(ds_sort(ds), 0);
    EXPECT_EQ(order(), "A=1 b=2 c=3 ");
    EXPECT_EQ(ds_current(ds), 1);  // the current row moved with its row
    EXPECT_EQ(ds_row(ds, 0)->flags & ROW_CHANGED, ROW_CHANGED);
    EXPECT_EQ(ds_row(ds, 2)->flags & ROW_CHANGED, 0);
}

TEST_F(ModelDatasetOrder, SortedRowsStayAndNumbersSortAsTexts) {
    make({"A", "b", "c"});
    EXPECT_EQ(ds_sort(ds), -1);
    EXPECT_EQ(order(), "A=1 b=2 c=3 ");
    EXPECT_EQ(ds_row(ds, 0)->flags, 0);
    ds_destroy(ds);
    make({"9", "10"});
    EXPECT_EQ(ds_sort(ds), 0);
    EXPECT_EQ(order(), "10=1 9=2 ");
    ds->sort_column = 5;
    EXPECT_EQ(ds_sort(ds), -1);
}

TEST_F(ModelDatasetOrder, RowsMoveSwapInsertAndRemove) {
    make({"a", "b", "c", "d"});
    EXPECT_EQ(ds_swap_rows(ds, 1, 1), 0);
    EXPECT_EQ(ds_swap_rows(ds, 0, 9), 0);
    EXPECT_EQ(ds_swap_rows(ds, 0, 3), 1);
    EXPECT_EQ(ds_move_row(ds, 0, 2), 1);  // d taken out, inserted at 2 of [b c a]
    DatasetRow* row = ds_row_new(ds);
    ds_row_set_text(row, 0, "e");
    EXPECT_EQ(ds_insert_row(ds, -1, row), 1);
    std::string names;
    for (int i = 0; i < ds_row_count(ds); ++i) names += text(ds_row(ds, i), 0);
    EXPECT_EQ(names, "bcdae");
    DatasetRow* removed = ds_row(ds, 1);
    EXPECT_EQ(ds_remove_row(ds, 1), 1);
    EXPECT_EQ(ds_remove_row(ds, 7), 0);
    EXPECT_EQ(ds_row_count(ds), 4);
    ASSERT_EQ(ds_removed_count(ds), 1);
    EXPECT_EQ(ds_removed_row(ds, 0), removed);
    EXPECT_EQ(text(ds_removed_row(ds, 0), 0), "c");
    ds_free_removed(ds);
    EXPECT_EQ(ds_removed_count(ds), 0);
    EXPECT_EQ(ds_row_count(ds), 4);
}

TEST_F(ModelDataset, BlobValuesBelongToWhoeverTakesThem) {
    DatasetColumn cols[2]{};
    ds_column_fill(cols, 0, "DESC", CT_TXT, 0);
    ds_column_fill(cols, 1, "DATA", CT_BIN, 0);
    ds = ds_create(cols, 2);
    const std::size_t before = platform_global_block_count();
    DatasetRow* row = ds_row_new(ds);
    ds_append_row(ds, row);
    ds_row_set_int(row, 0, static_cast<std::int32_t>(gmem_alloc(16)));
    ds_row_set_int(row, 1, static_cast<std::int32_t>(gmem_alloc(16)));
    const HGLOBAL text_block = ds_row_get_handle(row, 0);
    const HGLOBAL data_block = ds_row_get_handle(row, 1);
    ds_free_rows(ds);  // the row goes, its blocks stay
    EXPECT_EQ(platform_global_block_count(), before + 2);
    row = ds_row_new(ds);
    ds_row_set_int(row, 0, static_cast<std::int32_t>(text_block));
    ds_row_set_int(row, 1, static_cast<std::int32_t>(data_block));
    ds_row_free_values(row);
    ds_row_free(row);
    EXPECT_EQ(platform_global_block_count(), before);
}

TEST_F(ModelDataset, MemoryFailuresAreReported) {
    ds = static_cast<Dataset*>(mem_alloc(sizeof(Dataset)));
    ASSERT_EQ(ds_init(ds, 1), 1);
    DatasetColumn col{};
    ds_column_fill(&col, 0, "A", CT_INT, 0);
    ASSERT_EQ(ds_add_column(ds, &col), 1);
    script("answer ok\nanswer ok\nanswer ok\n");
    platform_set_alloc_failure([](std::size_t) { return true; });
    DatasetColumn second{};
    ds_column_fill(&second, 0, "B", CT_INT, 0);
    EXPECT_EQ(ds_add_column(ds, &second), 0);
    EXPECT_EQ(ds_column_count(ds), 1);
    EXPECT_EQ(ds->record_length, 4);
    platform_set_alloc_failure(nullptr);
    DatasetRow* row = ds_row_new(ds);
    ASSERT_NE(row, nullptr);
    platform_set_alloc_failure([](std::size_t) { return true; });
    EXPECT_EQ(ds_append_row(ds, row), 0);
    EXPECT_EQ(ds_insert_row(ds, 0, row), 0);
    platform_set_alloc_failure(nullptr);
    EXPECT_EQ(ds_row_count(ds), 0);
    ds_row_free(row);
}

TEST_F(ModelDataset, LongNumbersAreParsedAndClampedToTheirRange) {
    struct Case {
        const char* text;
        int max_chars;
        std::int32_t value;
    } cases[] = {
        {"0", -1, 0},
        {"999999999", -1, 999999999},
        {"1000000000", -1, 1000000000},
        {"2147483647", -1, INT32_MAX},
        {"2147483648", -1, INT32_MAX},
        {"-2147483648", -1, INT32_MIN},
        {"-2147483649", -1, INT32_MIN},
        {"123456789012345678901234567890", -1, INT32_MAX},
        {"-000000000000000000042", -1, -42},
        {" \t+17x5", -1, 17},
        {"\r\n-8", -1, -8},
        {"", -1, 0},
        {"   ", -1, 0},
        {"-", -1, 0},
        {"x12", -1, 0},
        {"12345", 3, 123},
        {"  -98765", 5, -98},
        {"2147483648", 10, INT32_MAX},
        {"77", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ds_parse_long(c.text, c.max_chars), c.value) << '"' << c.text << "\" " << c.max_chars;
    }
    EXPECT_EQ(ds_parse_long(nullptr, -1), 0);
}

TEST_F(ModelDataset, RowsMadeBeforeAColumnWasAddedRefuseIt) {
    DatasetRow* row = one_cell(CT_INT, 0);
    loose.push_back(row);
    DatasetColumn col{};
    ds_column_fill(&col, 0, "LATE", CT_TEXT, 40);
    ASSERT_EQ(ds_add_column(ds, &col), 1);
    char buf[64];
    EXPECT_EQ(ds_row_set_text(row, 1, "beyond the row"), 0);
    EXPECT_EQ(ds_row_get_text(row, 1, buf, -1), 0);
    EXPECT_EQ(ds_row_set_int(row, 0, 5), 1);
}

}  // namespace
