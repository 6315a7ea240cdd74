// The extended attributes of a generator run's model, gathered once per attribute.
#include "app/gen/kit/attributes.h"

#include <algorithm>

#include "app/gen/kit/template_text.h"
#include "framework/base/str.h"
#include "model/xattr.h"

// Finds an object's value of an extended attribute without walking the attribute's values at each
// question. GenAttrs::attribute gathers them once per class and name into a vector, with an
// ObjectIndex from object address to place in it; the lookups then try the object's own value and
// fall back on the default. Map nodes do not move, so a handle stays valid while more attributes
// are added. The gathered values are pointers into the model, which must outlive their use, and
// values added to the model later are not seen.
void ObjectIndex::reserve(std::size_t count) {
    std::size_t slots = std::max<std::size_t>(16, slots_.size());
    while (slots < 2 * count) slots *= 2;
    if (slots > slots_.size()) grow(slots);
}

// An object already present keeps its first number. It must not be null, which marks a free slot.
// Growing before the probe keeps half the slots free, so the loop ends: 16 slots take 8 objects,
// and the ninth call doubles them to 32.
std::uint32_t ObjectIndex::emplace(const void* object, std::uint32_t number) {
    if (2 * (count_ + 1) > slots_.size()) grow(std::max<std::size_t>(16, 2 * slots_.size()));
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = slot_of(object, mask);
    for (; slots_[at].object != nullptr; at = (at + 1) & mask)
        if (slots_[at].object == object) return slots_[at].number;
    slots_[at] = {object, number};
    ++count_;
    return number;
}

// The number of slots must be a power of two, since the mask is slots - 1, and larger than the
// count. Every entry is placed afresh because its slot depends on the mask.
void ObjectIndex::grow(std::size_t slots) {
    std::vector<Slot> old(slots, Slot{});
    old.swap(slots_);
    const std::size_t mask = slots - 1;
    for (const Slot& slot : old) {
        if (slot.object == nullptr) continue;
        std::size_t at = slot_of(slot.object, mask);
        while (slots_[at].object != nullptr) at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

const GenAttrs::Attribute& GenAttrs::attribute(std::int32_t class_id, const std::string& name) {
    const auto key = std::make_pair(class_id, name);
    if (const auto found = attributes_.find(key); found != attributes_.end()) return found->second;
    // The entry is made before the checks, so an attribute that is not found is remembered too,
    // with a null definition, and not searched for again.
    Attribute& a = attributes_[key];
    ExtAttrStore* store = model_ != nullptr ? model_->xattr : nullptr;
    if (store == nullptr || name.empty()) return a;
    a.definition = xattr_def_find(store, class_id, name.c_str());
    if (a.definition == nullptr) return a;
    List* values = &a.definition->values;
    const int count = list_count(values);
    a.values.reserve(static_cast<std::size_t>(count));
    a.value_at.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto* v = static_cast<const ExtAttrValue*>(plist_at(values, i));
        if (v == nullptr || (v->state & XATTR_DELETED) != 0 || v->object == nullptr) continue;
        const auto next = static_cast<std::uint32_t>(a.values.size());
        // For a second value of the same object emplace answers the older number, not next, and
        // the value is dropped. The first live value wins, and the numbers stay equal to the
        // places in the vector.
        if (a.value_at.emplace(v->object, next) == next) a.values.push_back(v);
    }
    for (int m = 0; m < 2; ++m) {
        std::string text = m != 0 ? mapped_text(a.definition, a.definition->default_value) : a.definition->default_value;
        text.resize(std::min<std::size_t>(text.size(), XA_TEXT_MAX));
        str_trim(text.data());
        // str_trim shortens the characters in place, which the string does not notice, so its
        // length is taken again from the ending zero.
        text.resize(std::char_traits<char>::length(text.c_str()));
        if (!text.empty()) a.fallback[m] = text;
    }
    return a;
}

// A text that names no constant comes back unchanged. The model is used without a test, so a
// definition must have been found first.
std::string GenAttrs::mapped_text(const ExtAttrDefinition* definition, const char* text) const {
    char mapped[XA_TEXT_MAX + 1] = {};
    if (xattr_const_value_of_name(model_->xattr, mapped, text, definition->type_name)) return mapped;
    return text;
}

std::optional<std::string> GenAttrs::get(std::int32_t class_id, const std::string& name, const ModelObject* object,
                                         bool mapped) {
    return get(attribute(class_id, name), object, mapped);
}

std::optional<std::string> GenAttrs::get(const Attribute& a, const ModelObject* object, bool mapped) const {
    if (object == nullptr || a.definition == nullptr) return std::nullopt;
    if (const std::uint32_t own = a.value_at.find(object); own != ObjectIndex::kMissing)
        return mapped ? mapped_text(a.definition, a.values[own]->value) : std::string(a.values[own]->value);
    return a.fallback[mapped ? 1 : 0];
}

// An own value wins even when it is empty; the default serves only objects without an entry.
std::optional<std::string_view> GenAttrs::text(const Attribute& a, const ModelObject* object) const {
    if (object == nullptr || a.definition == nullptr) return std::nullopt;
    if (const std::uint32_t own = a.value_at.find(object); own != ObjectIndex::kMissing) return a.values[own]->value;
    if (a.fallback[0]) return std::string_view(*a.fallback[0]);
    return std::nullopt;
}

std::optional<std::string> GenAttrs::expanded(std::int32_t class_id, const std::string& name,
                                              const ModelObject* object, bool mapped) {
    const std::optional<std::string> value = get(class_id, name, object, mapped);
    if (!value) return std::nullopt;
    return gen::expand(*value);
}

bool GenAttrs::is_true(std::int32_t class_id, const std::string& name, const ModelObject* object) {
    // Asked for mapped, so a constant whose value is TRUE counts as well.
    const std::optional<std::string> value = get(class_id, name, object, true);
    return value && str_compare_nocase(value->c_str(), "TRUE") == 0;
}
