// Test environment of the Progress generator: the application's environment with the current
// directory moved to a folder of its own (trigger and include files are made there), the
// program-wide include counter reset, and helpers to run the generator and read what it wrote.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "app/gen/kit/run_model.h"
#include "app/gen/progress/progress.h"
#include "app/support/app_env.h"

struct Stream;

// A small model written as PDM text: add rows, then text() gives the whole file.
struct ModelText {
    struct Column {
        Column(int id_, int table_, std::string code_, std::string type_ = "INTEGER", int length_ = 0,
               int precision_ = 0)
            : id(id_), table(table_), code(std::move(code_)), type(std::move(type_)), length(length_),
              precision(precision_) {}
        Column& with_format(std::string f) { return format = std::move(f), *this; }
        Column& with_bounds(std::string lo, std::string hi) { return low = std::move(lo), high = std::move(hi), *this; }
        Column& with_initial(std::string v) { return initial = std::move(v), *this; }
        Column& with_values(std::string v) { return values = std::move(v), *this; }
        int id;
        int table;
        std::string code;
        std::string type;
        int length;
        int precision;
        std::string format, low, high, initial;
        int no_modify = 0;
        std::string values;  // lines separated by "\\\n" (continued text)
        int primary = 0, foreign = 0, mandatory = 0, number = 1;
        std::string name = "";  // the CODE when empty
        std::string label = "";
    };
    struct Reference {
        int id, parent, child, update_rule, delete_rule, mandatory;
    };
    struct Couple {
        int id, reference, parent_column, child_column;
    };
    struct Index {
        int id, table;
        std::string code;
        int primary, unique;
        std::vector<std::pair<int, int>> columns;  // column id, ascending
    };
    struct Attribute {
        std::string name;
        int class_id;
        std::string default_value;
        std::vector<std::pair<int, std::string>> values;  // object id, value
    };
    struct Domain {
        int id;
        std::string code;
        std::string type = "CHAR";
        int length = 0, precision = 0;
        std::string low = "", high = "";
        std::string values = "";  // lines separated by "\\\n" (continued text)
        std::string name = "";    // the CODE when empty
    };
    std::vector<std::tuple<int, std::string, std::string, std::string>> tables;  // id, code, name, label
    std::map<int, int> records;  // NBRC by table id (0 when absent)
    std::vector<Domain> domains;
    std::vector<Column> columns;
    std::vector<Reference> references;
    std::vector<Couple> couples;
    std::vector<Index> indexes;
    std::vector<Attribute> attributes;

    std::string text() const;
};

class ProgressEnv : public AppEnv {
protected:
    void SetUp() override;
    void TearDown() override;

    // Options for the model file and out/<df>.
    ProgressOptions options(const std::string& model_file, bool integrity, bool version7,
                            const std::string& df = "model.df") const;
    // Every file of the output folder by name.
    std::map<std::string, std::string> outputs() const;
    // Reads the model written as text and makes the writers' run model for it.
    void load(const ModelText& m);
    // The run model of the model loaded last, for the writers called directly.
    const GenRunModel& run_model() const { return *run_model_; }
    // What the writer wrote to a fresh stream; its answer is expected to be the given one.
    std::string capture(const std::function<int(Stream*)>& write, int expected = 1);
    template <typename T>
    T* object(std::int32_t class_id, int id) {
        return static_cast<T*>(pdmodel_find_by_id(id, class_id));
    }

    std::string out_dir;

private:
    std::string saved_cwd_;
    std::optional<GenRunModel> run_model_;
};

// The bytes of a file ("" when it cannot be read).
std::string read_bytes(const std::string& path);

// The lines joined, each followed by CR LF.
std::string crlf(const std::vector<std::string>& lines);
