// The golden model of the ObjectView and ViewPoint generators.
#include "app/support/tools_model.h"

// Builds the model by hand: tables and columns first, then the references, couples and indexes
// that join them, then attribute values. Rows are tied together by plain numeric ids, so
// renumbering a table or column means changing the couples, indexes and attribute values that name
// it.
ModelText tools_model() {
    using Column = ModelText::Column;
    ModelText m;
    m.tables.emplace_back(1, "DEPT", "Dept's staff", "Department");
    m.tables.emplace_back(2, "EMP", "Employee", "");
    m.tables.emplace_back(3, "CODES", "Codes", "");
    m.columns = {
        Column(1, 1, "DEPT_ID", "INTEGER"),
        Column(2, 1, "DNAME", "VARCHAR", 40),
        Column(3, 1, "BUDGET", "DECIMAL", 10),
        Column(4, 2, "EMP_ID", "INTEGER"),
        Column(5, 2, "DEPT_ID", "INTEGER"),
        Column(6, 2, "BOSS_ID", "INTEGER"),
        Column(7, 2, "STATUS", "CHAR", 1).with_values("A\tActive\\\nR\tRetired\\\n"),
        Column(8, 2, "ACTIVE", "CHAR", 1),
        Column(9, 2, "NOTE", "TEXT"),
        Column(10, 2, "SALARY", "NUMBER", 10, 2).with_bounds("1", "9999"),
        Column(11, 2, "ALT_DEPT", "INTEGER"),
        Column(12, 3, "C1", "CHAR", 4),
    };
    // These subscripts are positions from 0, not ids: columns[3] is column 4, EMP_ID. Inserting a
    // column earlier in the list would move the key flags, the name and the bounds to other
    // columns.
    m.columns[0].primary = 1;
    m.columns[3].primary = 1;
    m.columns[6].name = "Emp's status";
    // The empty upper bound leaves BUDGET with a lower limit alone, whereas SALARY has both.
    m.columns[2].with_bounds("0", "");
    // The fields are id, parent, child, update rule, delete rule and mandatory. Reference 1 has
    // nonzero rules and is mandatory; the other two have 0 throughout.
    m.references = {{1, 1, 2, 1, 1, 1}, {2, 1, 2, 0, 0, 0}, {3, 2, 2, 0, 0, 0}};
    // Couple 2 joins DEPT_ID of table 1 to ALT_DEPT, column 11, and couple 3 joins EMP_ID to
    // BOSS_ID inside EMP.
    m.couples = {{1, 1, 1, 5}, {2, 2, 1, 11}, {3, 3, 4, 6}};
    m.indexes = {{1, 1, "DEPT_PK", 1, 1, {{1, 1}}}, {2, 1, "DNAME_UK", 0, 1, {{2, 1}}}, {3, 2, "EMP_PK", 1, 1, {{4, 1}}}};
    // The number in each pair is a table id here and a column id in the next helper. The default
    // is empty, so a table not listed has no value of its own.
    const auto table = [&](const char* name, std::vector<std::pair<int, std::string>> values) {
        m.attributes.push_back({name, PDM_CLASS_TABLE, "", std::move(values)});
    };
    const auto column = [&](const char* name, std::vector<std::pair<int, std::string>> values) {
        m.attributes.push_back({name, PDM_CLASS_COLUMN, "", std::move(values)});
    };
    table("OV_WindowType", {{1, "mdi child"}, {2, "POPUP"}});
    table("OV_WindowAttribute", {{2, "THICK FRAME"}});
    table("OV_Caption", {{1, "TRUE"}});
    table("OV_Minimize", {{2, "TRUE"}});
    table("OV_Maximize", {{2, "true"}});
    table("OV_Width", {{1, "800"}});
    table("OV_Height", {{2, "tall"}});
    table("OV_WindowColor", {{2, "255 0 0"}});
    table("OV_WindowTitle", {{1, "All of '%TableName%'"}});
    // Column 11 is absent, so ALT_DEPT has no object type set.
    column("OV_ObjectType", {{1, "data field"}, {2, "edit box"}, {3, "data field"}, {4, "input box"},
                             {5, "combo box"}, {6, "list box"}, {7, "radio button"}, {8, "check box"},
                             {9, "push button"}, {10, "input box"}, {12, "data field"}});
    column("OV_BorderStyle", {{1, "raised"}, {2, "flat"}, {3, "sunken"}});
    column("OV_Border", {{2, "TRUE"}});
    column("OV_WithEditBox", {{5, "TRUE"}});
    column("OV_Sort", {{5, "TRUE"}, {6, "TRUE"}});
    column("OV_ControlExp", {{4, "%ColumnCode% > 0"}});
    column("OV_HelpMessage", {{4, "Number of '%ColumnName%'"}});
    column("OV_TextFont", {{8, "Times New Roman,10,BI"}});
    column("OV_TextColor", {{8, "0 0 255"}});
    column("OV_HorzAlign", {{1, "RIGHT"}});
    column("OV_VertAlign", {{1, "center"}});
    column("OV_ObjectColor", {{2, "0x00FF00"}});
    table("VP_MasterOf", {{1, "Staff;;Budget"}, {2, "Staff"}});
    table("VP_TableAlias", {{2, "E_%TableCode%"}});
    // Neither helper covers the reference class, so this one is added directly, and its numbers
    // are reference ids. The second value differs from the others in case alone.
    m.attributes.push_back({"VP_ViewsList", PDM_CLASS_REFERENCE, "", {{1, "Staff"}, {2, "STAFF"}, {3, "Staff"}}});
    column("VP_HideColumn", {{3, "true"}});
    column("VP_ColumnLabel", {{4, "Number of %ColumnName%"}});
    return m;
}
