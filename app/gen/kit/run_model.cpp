// The run's model: its index, and its extended attributes.
#include "app/gen/kit/run_model.h"

#include <cstring>

#include "app/gen/kit/template_text.h"
#include "model/xattr.h"

namespace {

// Answers attribute questions in two steps: whether the model's store defines the name for the
// class, from kept answers where there are some, and then the read of the value itself. Plain
// names go through value() and AttrName constants through their own xattr(), and both ask
// surely_undefined() before they share read(). The kept answers are in defined_, which const
// methods change, so two threads must not ask one object at the same time. check_store() has to
// run before a kept answer is used.
constexpr std::size_t kRecentAnswers = 32;  // names kept by address; the names asked for later are hashed

// An absent attribute and an expansion that made nothing both come back as nullopt, so callers
// cannot tell them apart.
std::optional<std::string> expanded(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    return gen::expand(*value);
}

// found reports that a value was read, not that it is true: a value of "FALSE" returns false with
// found true, an absent one returns false with found false.
bool is_true(const std::optional<std::string>& value, bool* found) {
    if (found != nullptr) *found = value.has_value();
    return value && gen::equals_nocase(value->c_str(), "TRUE");
}

}  // namespace

std::vector<PdmColumnCouple*> GenRunModel::couples_of(const PdmReference* reference) const {
    std::vector<PdmColumnCouple*> out;
    // Reference couples without a column couple are left out, so the result can be shorter than
    // the index's list and its positions need not match.
    for (const PdmReferenceCouple* rc : index_.couples_of(reference))
        if (rc->couple != nullptr) out.push_back(rc->couple);
    return out;
}

void GenRunModel::check_store(const ExtAttrStore* store) const {
    const int definitions = store->definitions.count;
    // A definition added to the same store changes the count, say from 12 to 13, and this drops
    // the earlier "not defined" answers that may no longer hold.
    if (defined_.store != store || defined_.definitions != definitions) {
        defined_.of_class.clear();
        defined_.recent.clear();
        defined_.named.clear();
        defined_.store = store;
        defined_.definitions = definitions;
    }
}

bool GenRunModel::is_defined(ExtAttrStore* store, std::int32_t class_id, const char* name) const {
    check_store(store);
    // The address alone proves nothing, as a caller's buffer can hold another name later; the
    // copied name is therefore compared too, but only once address and class agree.
    for (const RecentAnswer& answer : defined_.recent)
        if (answer.address == name && answer.class_id == class_id && std::strcmp(answer.name.c_str(), name) == 0)
            return answer.defined;
    DefinedNames& names = defined_.of_class[class_id];
    const std::string_view key(name);
    auto found = names.find(key);
    // Negative answers are kept as well, so an undefined name costs one search of the definitions
    // and not one for each object.
    if (found == names.end()) found = names.emplace(key, xattr_def_find(store, class_id, name) != nullptr).first;
    if (defined_.recent.size() < kRecentAnswers)
        defined_.recent.push_back({class_id, name, found->first, found->second});
    return found->second;
}

bool GenRunModel::xattr_defined(ExtAttrStore* store, std::int32_t class_id, const char* name) const {
    return store != nullptr && name != nullptr && is_defined(store, class_id, name);
}

bool GenRunModel::surely_undefined(std::int32_t class_id, const char* name) const {
    // False means defined or not known: with no store to ask, the caller goes on to its read.
    return model_ != nullptr && model_->xattr != nullptr && name != nullptr &&
           !is_defined(model_->xattr, class_id, name);
}

bool GenRunModel::surely_undefined(const AttrName& name) const {
    if (model_ == nullptr || model_->xattr == nullptr) return false;
    check_store(model_->xattr);
    // Only the address of the AttrName is compared here, never its text, so a temporary AttrName
    // must not be passed: another made later at the same address would get its answer.
    for (const auto& [asked, defined] : defined_.named)
        if (asked == &name) return !defined;
    const bool defined = is_defined(model_->xattr, name.class_id(), name.name());
    defined_.named.emplace_back(&name, defined);
    return !defined;
}

std::optional<std::string> GenRunModel::value(std::int32_t class_id, const char* name, const ModelObject* object,
                                              int map_constants) const {
    // read() uses model_ without a test of its own, so the null model has to be turned away here.
    if (model_ == nullptr || name == nullptr) return std::nullopt;
    // Without a definition there is neither a value nor a default.
    if (surely_undefined(class_id, name)) return std::nullopt;
    return read(class_id, name, object, map_constants);
}

std::optional<std::string> GenRunModel::read(std::int32_t class_id, const char* name, const ModelObject* object,
                                             int map_constants) const {
    // An attribute that is found but empty gives an empty string, which stays distinct from the
    // nullopt of one not found.
    char out[XA_TEXT_MAX + 1] = {};
    if (!pdmodel_get_xattr(model_->xattr, out, class_id, name, object, map_constants)) return std::nullopt;
    return std::string(out);
}

std::optional<std::string> GenRunModel::xattr_expanded(std::int32_t class_id, const char* name,
                                                       const ModelObject* object) const {
    return expanded(xattr(class_id, name, object));
}

bool GenRunModel::xattr_true(std::int32_t class_id, const char* name, const ModelObject* object, bool* found) const {
    return is_true(xattr(class_id, name, object), found);
}

std::optional<std::string> GenRunModel::xattr(const AttrName& name, const ModelObject* object) const {
    if (model_ == nullptr || name.name() == nullptr || surely_undefined(name)) return std::nullopt;
    return read(name.class_id(), name.name(), object, 1);
}

std::optional<std::string> GenRunModel::xattr_expanded(const AttrName& name, const ModelObject* object) const {
    return expanded(xattr(name, object));
}

bool GenRunModel::xattr_true(const AttrName& name, const ModelObject* object, bool* found) const {
    return is_true(xattr(name, object), found);
}
