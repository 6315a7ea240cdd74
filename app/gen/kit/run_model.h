// The model of a generator run as its writers walk it: the objects of a class, the objects of an
// owner and the couples of a column, gathered once per run, and the extended attributes looked up
// with the answers of whether the model defines them kept. The run sets the model (set_model) and
// clears it when it ends; without one the walks read the loaded list each time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/pdmodel/pdmodel.h"

namespace gen {

PdmModel* model();
void set_model(PdmModel* model);
// Whether the store defines the attribute for the class; answers are kept for the store, so that
// asking for an attribute that the model never defines costs no search of its definitions.
bool xattr_defined(ExtAttrStore* store, std::int32_t class_id, const char* name);
// An attribute that a writer asks for, by class and name, which keeps whether the model defines
// it: a dozen of them are asked for each column, and most models define none of them.
class AttrName {
public:
    AttrName(std::int32_t class_id, const char* name) : class_id_(class_id), name_(name) {}
    std::int32_t class_id() const { return class_id_; }
    const char* name() const { return name_; }
    // xattr_defined for this name, kept until the store, its number of definitions or the
    // writers' model changes.
    bool defined_in(ExtAttrStore* store) const;

private:
    std::int32_t class_id_;
    const char* name_;
    mutable const ExtAttrStore* store_ = nullptr;
    mutable int definitions_ = -1;
    mutable unsigned model_generation_ = 0;
    mutable bool defined_ = false;
};

// The attribute of the object (constants mapped) when found.
std::optional<std::string> xattr(std::int32_t class_id, const char* name, const PdmObject* object);
// The attribute expanded when found and the expansion made something.
std::optional<std::string> xattr_expanded(std::int32_t class_id, const char* name, const PdmObject* object);
// 1 when found and TRUE (any case); found and not TRUE gives false with found set.
bool xattr_true(std::int32_t class_id, const char* name, const PdmObject* object, bool* found = nullptr);

// The same through a kept name.
std::optional<std::string> xattr(const AttrName& name, const PdmObject* object);
std::optional<std::string> xattr_expanded(const AttrName& name, const PdmObject* object);
bool xattr_true(const AttrName& name, const PdmObject* object, bool* found = nullptr);

// Every object of the class in list order; the list's cursor is kept.
std::vector<PdmObject*> objects_of(std::int32_t class_id);
template <typename T>
std::vector<T*> all_of(std::int32_t class_id) {
    const std::vector<PdmObject*> objects = objects_of(class_id);
    std::vector<T*> out;
    out.reserve(objects.size());
    for (PdmObject* o : objects) out.push_back(static_cast<T*>(o));
    return out;
}
std::vector<PdmColumn*> columns_of(const PdmTable* table);
std::vector<PdmIndex*> indexes_of(const PdmTable* table);
std::vector<PdmIndexColumn*> index_columns_of(const PdmIndex* index);
// The column couples of the reference, in the list order of its reference couples.
std::vector<PdmColumnCouple*> couples_of(const PdmReference* reference);
// The references whose parent is the table, in list order.
std::vector<PdmReference*> references_to(const PdmTable* parent);
// The first column couple in list order whose child is the column (by id); null for none or 0.
PdmColumnCouple* couple_of_child(std::int32_t column_id);

}  // namespace gen
