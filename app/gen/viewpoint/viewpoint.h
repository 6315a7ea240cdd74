// The ViewPoint generator: SuperView load files, one for every superview that the tables name in
// their VP_ extended attributes, written into a chosen work directory.
//
// There is no menu command: the modelling tool reaches it through batch mode (module VWP,
// command 11052). One run (gen_vwp_run) opens and reads the model with its extended attributes
// and writes the load files (gen_vwp_write_superviews), replacing existing ones without a
// question; it ends with "Generation completed" or "Generation terminated with error".
//
// A superview has a root table (the first table whose VP_MasterOf names it) and the tables that
// the references lead to, breadth first, where a reference's VP_ViewsList names the superview.
// Tables, joins and columns get short aliases (at most 20 characters) unique where ViewPoint needs
// them; a table's and a column's alias is kept in its work name. Tables and columns that take part
// are lower-cased in the model (code, name, work name).
//
// The load files are made by joining the work directory and the superview's file name: the
// program's current directory is never changed, and a file name made from a superview's name
// never leaves the directory.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/path.h"
#include "platform/types.h"
#include "platform/user/constants.h"

struct PdmColumn;
struct PdmModel;
struct PdmReference;
struct PdmTable;

inline constexpr int VWP_PATH_MAX = static_cast<int>(PATH_BUF_SIZE) - 1;  // a path field: used whole or refused
inline constexpr int VWP_OWNER_MAX = 40;   // characters of the owner
inline constexpr std::size_t VWP_NAME_MAX = 80;       // characters of a superview's name
inline constexpr std::size_t VWP_FILE_NAME_MAX = 8;   // characters of a load file's name
inline constexpr std::size_t VWP_ALIAS_MAX = 20;      // characters of an alias
inline constexpr std::int32_t VWP_ROOT_JOIN = -200;   // the join id of the root table

struct ViewPointOptions {
    char model_file[PATH_BUF_SIZE];
    char directory[PATH_BUF_SIZE];  // where the load files go
    char owner[VWP_OWNER_MAX + 1];     // the superviews owner, in every row
};

inline constexpr UINT IDS_VWP_COMPLETED = 19502;   // "Generation completed"
inline constexpr UINT IDS_VWP_TERMINATED = 19503;  // "Generation terminated with error"

struct SuperViewEntry {
    std::string name;       // as the table gave it, at most 80 characters
    std::string file_name;  // at most 8 characters, unique without regard to case
    PdmTable* root;
};

struct SuperViewJoin {
    std::int32_t id;         // program-wide, from 1
    std::int32_t parent_id;  // the join that reached the other table; VWP_ROOT_JOIN for the root
    PdmTable* joined;        // the table this join adds
    PdmReference* reference;
    std::int32_t processed;  // 1 once the joins leading away from the joined table are made
    std::string cardinality;  // "1" or "0": the joined table is the parent (mandatory or not); "n"
    std::string alias;       // set when the join hangs from a second instance of the other table
};

struct SuperViewColumn {
    std::string alias;  // unique among the superview's columns without regard to case
    PdmColumn* column;
    std::int32_t join_id;
};

// ---- Dialog 19500 and the run (vwp_dialog.cpp, vwp_run.cpp) ----

// Runs the dialog; 1 when it ended with OK, -1 when it could not be made, else 0.
INT_PTR gen_vwp_open_dialog(HWND parent);
LRESULT gen_vwp_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
int gen_vwp_start(HWND parent);
// 1 when every load file was written completely.
int gen_vwp_run(HWND parent, const ViewPointOptions* options);

// ---- Superviews, joins and aliases (vwp_superview.cpp) ----

namespace vwp {
struct RunState;
}

// One run's model and the lists made from it: every step below works on the run it is given, and
// nothing outlives the run.
struct ViewPointRun {
    ViewPointRun();
    ~ViewPointRun();
    ViewPointRun(const ViewPointRun&) = delete;
    ViewPointRun& operator=(const ViewPointRun&) = delete;

    std::unique_ptr<vwp::RunState> state;
};

// Makes the model the run's: its tables, columns, references and attributes are gathered once,
// and the names taken are forgotten. Null forgets the model.
void gen_vwp_set_model(ViewPointRun& run, PdmModel* model);

// The lists of the run's current superviews.
const std::vector<SuperViewEntry>& gen_vwp_superviews(const ViewPointRun& run);
const std::deque<SuperViewJoin>& gen_vwp_joins(const ViewPointRun& run);
const std::vector<SuperViewColumn>& gen_vwp_columns(const ViewPointRun& run);
void gen_vwp_clear_lists(ViewPointRun& run);

// Fills the superview list from the tables' VP_MasterOf. 1; 0 without a model.
int gen_vwp_collect_superviews(ViewPointRun& run, HWND parent);
// Builds the join list of the superview. 1; 0 without a model.
int gen_vwp_build_joins(ViewPointRun& run, HWND parent, const SuperViewEntry& superview);
// Fills the column list of the superview from its root and join list. 1; 0 without a model.
int gen_vwp_collect_columns(ViewPointRun& run, HWND parent, const SuperViewEntry& superview);
// The join with the id, or null.
const SuperViewJoin* gen_vwp_find_join(const ViewPointRun& run, std::int32_t id);
// 1 and the alias of the first record of the column under the join id, else 0 (out unchanged).
int gen_vwp_column_alias_in_join(const ViewPointRun& run, const PdmColumn* column, std::int32_t join_id, std::string* out);
// 1 when the name is one of the ";"-separated items of the list, compared without regard to case.
int gen_vwp_in_views_list(const std::string& name, const std::string& list);
// The other table of a join: the reference's table on the other side from the joined table.
PdmTable* gen_vwp_other_table(const SuperViewJoin& join);

// ---- Load files (vwp_write.cpp) ----

// Writes a load file for every superview of the run's model; 1 when all were written, 0 without
// a model, when the directory is not one, or at the first file that cannot be created or
// written. The lists are emptied at the end.
int gen_vwp_write_superviews(ViewPointRun& run, HWND parent, const ViewPointOptions* options);
