// The model of a generator run as its writers walk it: the run's one index of the objects (the
// tables, references, domains and columns in list order, the objects of each owner, references by
// parent table, couples by reference and by child column), and the extended attributes looked up
// with the answers of whether the model defines them kept. The run's writer makes one when the
// model is read and hands it to the writers that need it; a test that calls one writer directly
// makes one for its model the same way. Nothing is kept outside it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/gen/kit/model_index.h"
#include "app/pdmodel/pdmodel.h"
#include "framework/base/text_map.h"

// An attribute that a writer asks for, by class and name: a dozen of them are asked for each
// column, and most models define none of them. The run keeps its answer of whether the model
// defines it by the address of this object: the writers keep their names as constants, which
// outlive every run.
class AttrName {
public:
    constexpr AttrName(std::int32_t class_id, const char* name) : class_id_(class_id), name_(name) {}
    std::int32_t class_id() const { return class_id_; }
    const char* name() const { return name_; }

private:
    std::int32_t class_id_;
    const char* name_;
};

class GenRunModel {
public:
    // The index of the loaded list, for the model read into it (null: no attributes are found).
    explicit GenRunModel(PdmModel* model) : model_(model), index_(GenModelIndex::build()) {}
    GenRunModel(const GenRunModel&) = delete;
    GenRunModel& operator=(const GenRunModel&) = delete;

    PdmModel* model() const { return model_; }
    const GenModelIndex& index() const { return index_; }

    // The column couples of the reference, in the list order of its reference couples.
    std::vector<PdmColumnCouple*> couples_of(const PdmReference* reference) const;

    // Whether the store defines the attribute for the class; answers are kept for the store, so
    // that asking for an attribute that the model never defines costs no search of its definitions.
    bool xattr_defined(ExtAttrStore* store, std::int32_t class_id, const char* name) const;

    // The attribute of the object (constants mapped) when found.
    std::optional<std::string> xattr(std::int32_t class_id, const char* name, const ModelObject* object) const {
        return value(class_id, name, object, 1);
    }
    // The same as stored (constants not replaced).
    std::optional<std::string> xattr_stored(std::int32_t class_id, const char* name, const ModelObject* object) const {
        return value(class_id, name, object, 0);
    }
    // The attribute expanded when found and the expansion made something.
    std::optional<std::string> xattr_expanded(std::int32_t class_id, const char* name, const ModelObject* object) const;
    // 1 when found and TRUE (any case); found and not TRUE gives false with found set.
    bool xattr_true(std::int32_t class_id, const char* name, const ModelObject* object, bool* found = nullptr) const;

    // The same through a kept name.
    std::optional<std::string> xattr(const AttrName& name, const ModelObject* object) const;
    std::optional<std::string> xattr_expanded(const AttrName& name, const ModelObject* object) const;
    bool xattr_true(const AttrName& name, const ModelObject* object, bool* found = nullptr) const;

private:
    std::optional<std::string> value(std::int32_t class_id, const char* name, const ModelObject* object,
                                     int map_constants) const;
    // The attribute read from the store, its definition known.
    std::optional<std::string> read(std::int32_t class_id, const char* name, const ModelObject* object,
                                    int map_constants) const;
    // Empties the answers when the store or its number of definitions is not the one they were
    // found in.
    void check_store(const ExtAttrStore* store) const;
    bool is_defined(ExtAttrStore* store, std::int32_t class_id, const char* name) const;
    // Whether the model's store leaves the attribute undefined: then there is neither a value nor
    // a default, and nothing else need be done.
    bool surely_undefined(std::int32_t class_id, const char* name) const;
    bool surely_undefined(const AttrName& name) const;

    PdmModel* model_;
    GenModelIndex index_;

    // Whether the model defines each attribute the writers ask for, by class and name: most
    // columns are asked for a dozen attributes that most models never define, and each question
    // would otherwise search the definitions by name several times. Emptied when the store or its
    // number of definitions is not the one the answers were found in.
    using DefinedNames = TextMap<bool>;
    // The names asked for are nearly always the writers' literals: the last answers are also kept
    // by the name's address (checked against the name itself), which spares the hashing of the name.
    struct RecentAnswer {
        std::int32_t class_id;
        const char* address;
        std::string name;
        bool defined;
    };
    struct DefinedAttributes {
        const ExtAttrStore* store = nullptr;
        int definitions = 0;
        std::unordered_map<std::int32_t, DefinedNames> of_class;
        std::vector<RecentAnswer> recent;
        std::vector<std::pair<const AttrName*, bool>> named;  // the answers for the kept names
    };
    mutable DefinedAttributes defined_;
};
