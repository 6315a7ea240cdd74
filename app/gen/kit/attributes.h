// The extended attributes of a generator run's model, looked up by object in constant time.
//
// A lookup gives what pdmodel_get_xattr gives: the object's own value (blank or not), else the
// attribute's default trimmed when it is not empty, with constants' names replaced by their
// values when asked. The values of an attribute are gathered in one walk of its definition, the
// first time the attribute is asked for: a writer that asks every table and column for several
// attributes would otherwise search each attribute's values from the start at every question,
// and its run would grow with the square of the model.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/pdmodel/pdmodel.h"

struct ExtAttrDefinition;
struct ExtAttrValue;

// Objects (any addresses) to numbers, by open addressing: linear probing over a power-of-two
// number of slots kept at most half full. Made once per run and asked many times, without a
// node per object. Side by side, a std::unordered_map in its place made ViewPoint's run about
// 5 % slower; tests/app/kit_object_index_test.cpp checks the index against one.
class ObjectIndex {
public:
    static constexpr std::uint32_t kMissing = 0xFFFFFFFFu;
    // Room for count objects without growing.
    void reserve(std::size_t count);
    // The number of the object, given it when it had none.
    std::uint32_t emplace(const void* object, std::uint32_t number);
    // The number of the object; kMissing when it has none.
    std::uint32_t find(const void* object) const {
        if (slots_.empty() || object == nullptr) return kMissing;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = slot_of(object, mask);; at = (at + 1) & mask) {
            if (slots_[at].object == object) return slots_[at].number;
            if (slots_[at].object == nullptr) return kMissing;
        }
    }

private:
    struct Slot {
        const void* object = nullptr;
        std::uint32_t number = 0;
    };
    static std::size_t slot_of(const void* object, std::size_t mask) {
        const auto bits = reinterpret_cast<std::uintptr_t>(object);
        return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ULL >> 32) & mask;
    }
    void grow(std::size_t slots);

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

class GenAttrs {
public:
    explicit GenAttrs(const PdmModel* model) : model_(model) {}
    GenAttrs(const GenAttrs&) = delete;
    GenAttrs& operator=(const GenAttrs&) = delete;

    // The value of the attribute for the object when it has one or a default.
    std::optional<std::string> get(std::int32_t class_id, const std::string& name, const ModelObject* object,
                                   bool mapped);
    // The value passed through the template expansion; nothing when absent or not expanded.
    std::optional<std::string> expanded(std::int32_t class_id, const std::string& name, const ModelObject* object,
                                        bool mapped);
    // 1 when the value is "TRUE" in any case.
    bool is_true(std::int32_t class_id, const std::string& name, const ModelObject* object);

    // One attribute, for a writer that asks for it many times: found once, then asked by handle.
    struct Attribute {
        ExtAttrDefinition* definition = nullptr;
        ObjectIndex value_at;                     // each object's first value, by its place in values
        std::vector<const ExtAttrValue*> values;
        std::optional<std::string> fallback[2];  // the default, plain and mapped
    };
    // The handle lives as long as this object.
    const Attribute& attribute(std::int32_t class_id, const std::string& name);
    std::optional<std::string> get(const Attribute& attribute, const ModelObject* object, bool mapped) const;
    // What get(attribute, object, false) gives, in place: valid while this object and the model live.
    std::optional<std::string_view> text(const Attribute& attribute, const ModelObject* object) const;

private:
    std::string mapped_text(const ExtAttrDefinition* definition, const char* text) const;

    const PdmModel* model_;
    std::map<std::pair<std::int32_t, std::string>, Attribute> attributes_;
};
