// The run's model: its objects by class and owner, and its extended attributes.
#include "app/gen/kit/run_model.h"

#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/gen/kit/template_text.h"
#include "model/xattr.h"

namespace gen {

namespace {

PdmModel* g_model = nullptr;

}  // namespace

PdmModel* model() { return g_model; }

namespace {

// Whether the model defines each attribute the writers ask for, by class and name: most columns
// are asked for a dozen attributes that most models never define, and each question would
// otherwise search the definitions by name several times. Emptied whenever the writers' model is
// set, and when the store or its number of definitions is not the one the answers were found in.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
using DefinedNames = std::unordered_map<std::string, bool, NameHash, std::equal_to<>>;
// The names asked for are nearly always the writers' literals: the last answers are also kept by
// the name's address (checked against the name itself), which spares the hashing of the name.
struct RecentAnswer {
    std::int32_t class_id;
    const char* address;
    std::string name;
    bool defined;
};
constexpr std::size_t kRecentAnswers = 32;

struct DefinedAttributes {
    const ExtAttrStore* store = nullptr;
    int definitions = 0;
    std::unordered_map<std::int32_t, DefinedNames> of_class;
    std::vector<RecentAnswer> recent;
};
DefinedAttributes g_defined;
// Counts the models set for the writers: the answers kept by AttrName hold for one.
unsigned g_model_generation = 1;

bool is_defined(ExtAttrStore* store, std::int32_t class_id, const char* name) {
    const int definitions = list_count(&store->definitions);
    if (g_defined.store != store || g_defined.definitions != definitions) {
        g_defined.of_class.clear();
        g_defined.recent.clear();
        g_defined.store = store;
        g_defined.definitions = definitions;
    }
    for (const RecentAnswer& answer : g_defined.recent)
        if (answer.address == name && answer.class_id == class_id && std::strcmp(answer.name.c_str(), name) == 0)
            return answer.defined;
    DefinedNames& names = g_defined.of_class[class_id];
    const std::string_view key(name);
    auto found = names.find(key);
    if (found == names.end()) found = names.emplace(key, xattr_def_find(store, class_id, name) != nullptr).first;
    if (g_defined.recent.size() < kRecentAnswers)
        g_defined.recent.push_back({class_id, name, found->first, found->second});
    return found->second;
}

}  // namespace

bool xattr_defined(ExtAttrStore* store, std::int32_t class_id, const char* name) {
    return store != nullptr && name != nullptr && is_defined(store, class_id, name);
}

bool AttrName::defined_in(ExtAttrStore* store) const {
    const int definitions = store->definitions.count;
    if (store_ != store || definitions_ != definitions || model_generation_ != g_model_generation) {
        defined_ = is_defined(store, class_id_, name_);
        store_ = store;
        definitions_ = definitions;
        model_generation_ = g_model_generation;
    }
    return defined_;
}

namespace {

// The attribute's value when the model defines it; defined answers whether the store does.
template <typename Defined>
std::optional<std::string> xattr_value(std::int32_t class_id, const char* name, const PdmObject* object,
                                       Defined defined) {
    if (g_model == nullptr || name == nullptr) return std::nullopt;
    // Without a definition there is neither a value nor a default.
    if (g_model->xattr != nullptr && !defined(g_model->xattr)) return std::nullopt;
    char out[XA_TEXT_MAX + 1] = {};
    if (!pdmodel_get_xattr(g_model->xattr, out, class_id, name, object, 1)) return std::nullopt;
    return std::string(out);
}

std::optional<std::string> expanded(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    return expand(*value);
}

bool is_true(const std::optional<std::string>& value, bool* found) {
    if (found != nullptr) *found = value.has_value();
    return value && equals_nocase(value->c_str(), "TRUE");
}

}  // namespace

std::optional<std::string> xattr(std::int32_t class_id, const char* name, const PdmObject* object) {
    return xattr_value(class_id, name, object,
                       [&](ExtAttrStore* store) { return is_defined(store, class_id, name); });
}

namespace {

// Whether the model's store leaves the attribute undefined: then there is neither a value nor a
// default, and nothing else need be done.
bool surely_undefined(const AttrName& name) {
    return g_model != nullptr && g_model->xattr != nullptr && !name.defined_in(g_model->xattr);
}

}  // namespace

std::optional<std::string> xattr(const AttrName& name, const PdmObject* object) {
    if (surely_undefined(name)) return std::nullopt;
    return xattr_value(name.class_id(), name.name(), object,
                       [&](ExtAttrStore* store) { return name.defined_in(store); });
}

std::optional<std::string> xattr_expanded(std::int32_t class_id, const char* name, const PdmObject* object) {
    return expanded(xattr(class_id, name, object));
}

std::optional<std::string> xattr_expanded(const AttrName& name, const PdmObject* object) {
    if (surely_undefined(name)) return std::nullopt;
    return expanded(xattr(name, object));
}

bool xattr_true(std::int32_t class_id, const char* name, const PdmObject* object, bool* found) {
    return is_true(xattr(class_id, name, object), found);
}

bool xattr_true(const AttrName& name, const PdmObject* object, bool* found) {
    if (surely_undefined(name)) {
        if (found != nullptr) *found = false;
        return false;
    }
    return is_true(xattr(name, object), found);
}

namespace {

// The objects of each class in list order, gathered for every class in one walk of the model per
// run: the writers ask for the references or tables of the model once per table, and a walk of the
// whole model for each question would make the run grow with the square of the model's size.
// Class 0 stands for every object. Emptied whenever the writers' model is set.
std::unordered_map<std::int32_t, std::vector<PdmObject*>> g_of_class;
bool g_of_class_ready = false;

// The list's entries are read without its cursor, which thus stays where the caller left it.
void gather_objects_of(std::int32_t class_id, std::vector<PdmObject*>& out) {
    const int count = pdmodel_object_count();
    for (int i = 0; i < count; ++i) {
        PdmObject* o = pdmodel_entry(i);
        if (o != nullptr && (class_id == 0 || o->class_id == class_id)) out.push_back(o);
    }
}

}  // namespace

namespace {

// The kept objects of the class (not 0) during a run, gathered at the first question.
const std::vector<PdmObject*>& class_objects(std::int32_t class_id) {
    if (!g_of_class_ready) {
        // The objects of a class mostly follow one another: the class's list is looked up again
        // only where the class changes.
        const int count = pdmodel_object_count();
        std::vector<PdmObject*>* of_class = nullptr;
        std::int32_t current = 0;
        for (int i = 0; i < count; ++i) {
            PdmObject* o = pdmodel_entry(i);
            if (o == nullptr) continue;
            if (of_class == nullptr || o->class_id != current) {
                current = o->class_id;
                of_class = &g_of_class[current];
            }
            of_class->push_back(o);
        }
        g_of_class_ready = true;
    }
    static const std::vector<PdmObject*> none;
    const auto found = g_of_class.find(class_id);
    return found != g_of_class.end() ? found->second : none;
}

}  // namespace

std::vector<PdmObject*> objects_of(std::int32_t class_id) {
    std::vector<PdmObject*> out;
    if (g_model == nullptr || class_id == 0) {  // no run, or every object: nothing is kept
        gather_objects_of(class_id, out);
        return out;
    }
    return class_objects(class_id);
}

namespace {

// The objects of each class grouped by their owner, gathered once per class and run: the writers
// ask for the columns and indexes of every table and the columns of every index. Emptied whenever
// the writers' model is set. Each class is grouped by one link only (a column by its table, a
// reference by its parent table, ...).
// The writers ask for the groups mostly in the order of their owners in the list, which is the
// order in which the groups were first met: the group after the one asked for last is tried
// before the owners are looked up. The members of every group are kept in one array, group after
// group, so that a model's hundred thousand columns cost no allocation per table.
struct OwnedGroups {
    std::vector<const void*> owners;      // the owner of each group
    std::vector<std::uint32_t> starts;    // group g is members[starts[g]] up to members[starts[g + 1]]
    std::vector<PdmObject*> members;      // each group in list order
    std::unordered_map<const void*, std::uint32_t> group_of;
    std::size_t next = 0;
};
std::unordered_map<std::int32_t, OwnedGroups> g_owned;

// Groups the objects by the owner that each names.
template <typename T, typename Owner>
void group_by_owner(const std::vector<PdmObject*>& objects, Owner* T::*link, OwnedGroups& groups) {
    // The objects of one owner mostly follow one another: the owner's group is looked up again
    // only where the owner changes.
    std::vector<std::uint32_t> group(objects.size());
    std::vector<std::uint32_t> sizes;
    const Owner* current = nullptr;
    std::uint32_t at = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Owner* owner = static_cast<T*>(objects[i])->*link;
        if (i == 0 || owner != current) {
            current = owner;
            const auto [found, added] = groups.group_of.emplace(owner, static_cast<std::uint32_t>(groups.owners.size()));
            if (added) {
                groups.owners.push_back(owner);
                sizes.push_back(0);
            }
            at = found->second;
        }
        group[i] = at;
        ++sizes[at];
    }
    groups.starts.assign(1, 0);
    for (const std::uint32_t size : sizes) groups.starts.push_back(groups.starts.back() + size);
    std::vector<std::uint32_t> fill(groups.starts.begin(), groups.starts.end() - 1);
    groups.members.resize(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) groups.members[fill[group[i]]++] = objects[i];
}

// The objects of the class whose link field names the owner, in list order.
template <typename T, typename Owner>
std::vector<T*> owned_by(std::int32_t class_id, Owner* T::*link, const Owner* owner) {
    std::vector<T*> out;
    if (g_model == nullptr) {  // no run: nothing is kept
        for (T* o : all_of<T>(class_id))
            if (o->*link == owner) out.push_back(o);
        return out;
    }
    auto found = g_owned.find(class_id);
    if (found == g_owned.end()) {
        found = g_owned.emplace(class_id, OwnedGroups{}).first;
        group_by_owner(class_objects(class_id), link, found->second);
    }
    OwnedGroups& groups = found->second;
    std::size_t at = groups.next;
    if (at >= groups.owners.size() || groups.owners[at] != owner) {
        const auto group = groups.group_of.find(owner);
        if (group == groups.group_of.end()) return out;
        at = group->second;
    }
    groups.next = at + 1;
    out.reserve(groups.starts[at + 1] - groups.starts[at]);
    for (std::uint32_t i = groups.starts[at]; i < groups.starts[at + 1]; ++i)
        out.push_back(static_cast<T*>(groups.members[i]));
    return out;
}

}  // namespace

std::vector<PdmColumn*> columns_of(const PdmTable* table) {
    return owned_by(PDM_CLASS_COLUMN, &PdmColumn::table, table);
}

std::vector<PdmIndex*> indexes_of(const PdmTable* table) { return owned_by(PDM_CLASS_INDEX, &PdmIndex::table, table); }

std::vector<PdmIndexColumn*> index_columns_of(const PdmIndex* index) {
    return owned_by(PDM_CLASS_INDEX_COLUMN, &PdmIndexColumn::index, index);
}

std::vector<PdmColumnCouple*> couples_of(const PdmReference* reference) {
    std::vector<PdmColumnCouple*> out;
    for (PdmReferenceCouple* rc : owned_by(PDM_CLASS_REFERENCE_COUPLE, &PdmReferenceCouple::reference, reference))
        if (rc->couple != nullptr) out.push_back(rc->couple);
    return out;
}

std::vector<PdmReference*> references_to(const PdmTable* parent) {
    return owned_by(PDM_CLASS_REFERENCE, &PdmReference::parent, parent);
}

namespace {

// The first column couple in list order of each child column, found once per run: a foreign
// column's validation asks for its couple.
std::unordered_map<std::int32_t, PdmColumnCouple*> g_couple_of_child;
bool g_couple_of_child_ready = false;

}  // namespace

PdmColumnCouple* couple_of_child(std::int32_t column_id) {
    if (column_id == 0) return nullptr;
    if (g_model == nullptr) {  // no run: nothing is kept
        for (PdmColumnCouple* c : all_of<PdmColumnCouple>(PDM_CLASS_COLUMN_COUPLE))
            if (c->child_id == column_id) return c;
        return nullptr;
    }
    if (!g_couple_of_child_ready) {
        for (PdmColumnCouple* c : all_of<PdmColumnCouple>(PDM_CLASS_COLUMN_COUPLE))
            g_couple_of_child.emplace(c->child_id, c);  // the first one stays
        g_couple_of_child_ready = true;
    }
    const auto found = g_couple_of_child.find(column_id);
    return found != g_couple_of_child.end() ? found->second : nullptr;
}

void set_model(PdmModel* m) {
    g_model = m;
    g_of_class.clear();
    g_of_class_ready = false;
    g_owned.clear();
    g_couple_of_child.clear();
    g_couple_of_child_ready = false;
    g_defined = {};
    ++g_model_generation;
}

}  // namespace gen
