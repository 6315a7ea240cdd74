// What the ViewPoint generator's two halves share: the run's model (its index, built once for the
// run, and the VP_ attributes) and the names of its extended attributes, which are string
// resources.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/gen/kit/attributes.h"
#include "app/gen/kit/model_index.h"
#include "app/gen/kit/template_text.h"
#include "app/pdmodel/pdmodel.h"

struct ViewPointRun;

namespace vwp {

enum Attribute : int {
    MASTER_OF,      // table, mapped: the superviews the table is the root of
    COLUMN_ALIAS,   // column: the base of its alias, expanded
    COLUMN_LABEL,   // column: its label in the load file, expanded
    COLUMN_TITLE,   // column: its title in the load file, expanded
    HIDE_COLUMN,    // column, mapped: "TRUE" hides it
    TABLE_ALIAS,    // table: the base of its alias, expanded
    VIEWS_LIST,     // reference: the superviews in which it is followed
    ATTRIBUTE_COUNT,
};

// The run's model: the model index built once for the run, and the VP_ attributes.
struct RunModel {
    explicit RunModel(PdmModel* model);

    PdmModel* model;
    GenModelIndex index;
    GenAttrs attrs;
    const GenAttrs::Attribute* handles[ATTRIBUTE_COUNT];  // each in its class, found once

    // The value (constants mapped for MASTER_OF and HIDE_COLUMN) when present.
    std::optional<std::string> get(Attribute a, const PdmObject* object) const;
    // The value of an attribute whose constants are not mapped, in place.
    std::optional<std::string_view> text(Attribute a, const PdmObject* object) const {
        return attrs.text(*handles[a], object);
    }
    // The value expanded (the attribute's constants not mapped); nothing when absent or not
    // expanded. set_vars sets the template variables that the value may refer to: it is called
    // only when the value refers to any.
    template <typename SetVars>
    std::optional<std::string> expanded(Attribute a, const PdmObject* object, SetVars&& set_vars) const {
        const std::optional<std::string_view> value = text(a, object);
        if (!value) return std::nullopt;
        if (value->find('%') != std::string_view::npos) {
            set_vars();
            return gen::expand(std::string(*value));
        }
        return constant_expansion(*value);
    }
    // Whether an attribute has any value or default at all: most models give most objects none.
    bool defined(Attribute a) const { return handles[a]->definition != nullptr; }

    // The writers number the tables as the index does, from 1, so that 0 stands for no table
    // (null, or a table the list does not hold) and has a slot of its own in a list by table.
    std::uint32_t table_numbers() const { return static_cast<std::uint32_t>(index.table_count()) + 1; }
    std::uint32_t number_of(const PdmTable* table) const { return from_index(index.table_number(table)); }
    // A reference by its place in the index's references, with the numbers of its tables.
    struct Reference {
        PdmReference* reference;
        std::uint32_t parent, child;
    };
    Reference reference(std::size_t at) const {
        return {index.references[at], from_index(index.parent_number_at(at)), from_index(index.child_number_at(at))};
    }
    // What hangs from a table, in list order: its columns, and its references as parent or child
    // (a self-reference once) by their place in the index's references.
    std::span<PdmColumn* const> columns(std::uint32_t number) const { return index.columns_of_table(to_index(number)); }
    std::span<const int> references_of(std::uint32_t number) const { return index.references_of_table(to_index(number)); }

private:
    static std::uint32_t from_index(int number) { return static_cast<std::uint32_t>(number + 1); }
    static int to_index(std::uint32_t number) { return static_cast<int>(number) - 1; }
    // A text without placeholders expands the same way whatever the variables hold: each such
    // text is expanded once (most models give every table the same alias text, or none).
    const std::optional<std::string>& constant_expansion(std::string_view text) const;
    mutable std::unordered_map<std::string, std::optional<std::string>> constant_expansions_;
    // The text asked last and its expansion, looked at first.
    mutable std::string last_constant_;
    mutable const std::optional<std::string>* last_expansion_ = nullptr;
};

// A CR, LF or "|" inside a model text would end a row or a field of a load file early and let
// the text forge the rest: each becomes a blank. Every character as it stands but those.
using Cleaning = std::array<char, 256>;
constexpr Cleaning cleaning(bool field) {
    Cleaning clean{};
    for (int c = 0; c < 256; ++c) clean[static_cast<std::size_t>(c)] = static_cast<char>(c);
    clean['\r'] = clean['\n'] = ' ';
    if (field) clean['|'] = ' ';
    return clean;
}
inline constexpr Cleaning kLineClean = cleaning(false);
inline constexpr Cleaning kFieldClean = cleaning(true);

// The text cleaned as a field into out, which has room for it.
inline char* clean_field(char* out, std::string_view text) {
    const char* in = text.data();
    for (std::size_t i = 0, n = text.size(); i < n; ++i) out[i] = kFieldClean[static_cast<unsigned char>(in[i])];
    return out + text.size();
}

// What the alias rows need of a column record, taken when the record is made: writing the rows
// then reads these side by side instead of going over the model's columns again.
struct RecordFacts {
    std::uint32_t code_at;  // the code, then the name, in record_texts(), cleaned as fields
    std::uint8_t code_length;
    std::uint8_t name_length;
    bool primary;
    bool second_instance;  // a column of the join's other table, in its second instance
    std::int32_t number;
};
// By the record's place in gen_vwp_columns(run).
const std::vector<RecordFacts>& record_facts(const ViewPointRun& run);
const std::string& record_texts(const ViewPointRun& run);

// The model of the run, or null.
RunModel* model(const ViewPointRun& run);

// The template variables that the VP_ expansions see: TableCode, TableName and TableLabl of the
// table, ColumnCode, ColumnName and ColumnLabl of the column.
void set_table_vars(const PdmTable* table);
void set_column_vars(const PdmColumn* column);

}  // namespace vwp
