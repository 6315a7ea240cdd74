#include "platform/kernel/resource.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/kernel/memory.h"

namespace {

using Bytes = std::shared_ptr<const std::vector<unsigned char>>;

struct Entry {
    Bytes data;
};

// Loaded-resource handles live in their own range, apart from global-memory handles.
constexpr HGLOBAL kLoadedBase = 0xC0000000;

struct Registry {
    std::deque<Entry> entries;              // HRSRC = index + 1
    std::map<std::string, std::size_t> by_key;
    std::map<UINT, std::string> strings;
    std::vector<Bytes> retired;             // replaced data, kept for pointers handed out
};

Registry& registry() {
    static Registry r;
    return r;
}

std::string number_key(unsigned id) { return "#" + std::to_string(id); }

// The canonical text of a type or name: "#<number>" or the name in upper case.
std::string canonical(LPCSTR text, WORD id) {
    if (!text) return number_key(id);
    if (IS_INTRESOURCE(text)) return number_key(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(text)));
    if (text[0] == '#' && text[1]) {
        unsigned value = 0;
        const char* p = text + 1;
        for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + static_cast<unsigned>(*p - '0');
        if (!*p) return number_key(value & 0xFFFF);
    }
    std::string upper(text);
    for (char& c : upper) c = char_upper(c);
    return upper;
}

std::string key_of(const std::string& type, const std::string& name) { return type + '\x01' + name; }

bool is_program(HMODULE module) { return module == 0 || module == PLATFORM_INSTANCE; }

const Entry* entry_of(HRSRC resource) {
    auto& entries = registry().entries;
    if (resource == 0 || resource > entries.size()) return nullptr;
    return &entries[resource - 1];
}

}  // namespace

void platform_register_resources(const PlatformResource* items, std::size_t count) {
    Registry& r = registry();
    for (std::size_t i = 0; i < count; ++i) {
        const PlatformResource& item = items[i];
        const auto* bytes = static_cast<const unsigned char*>(item.data);
        auto data = std::make_shared<const std::vector<unsigned char>>(bytes, bytes + (bytes ? item.size : 0));
        std::string key = key_of(canonical(item.type_name, item.type_id), canonical(item.name, item.id));
        auto found = r.by_key.find(key);
        if (found != r.by_key.end()) {
            Entry& e = r.entries[found->second];
            r.retired.push_back(std::move(e.data));
            e.data = std::move(data);
        } else {
            r.by_key.emplace(std::move(key), r.entries.size());
            r.entries.push_back(Entry{std::move(data)});
        }
    }
}

void platform_register_strings(const PlatformString* items, std::size_t count) {
    auto& strings = registry().strings;
    for (std::size_t i = 0; i < count; ++i)
        strings[items[i].id] = std::string(items[i].text ? items[i].text : "", items[i].text ? items[i].length : 0);
}

void platform_clear_resources() {
    Registry& r = registry();
    for (Entry& e : r.entries) r.retired.push_back(std::move(e.data));
    r.entries.clear();
    r.by_key.clear();
    r.strings.clear();
}

HMODULE GetModuleHandleA(LPCSTR name) {
    if (!name) return PLATFORM_INSTANCE;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
}

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    if (!is_program(instance)) return 0;
    const auto& strings = registry().strings;
    auto it = strings.find(id);
    if (it == strings.end()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    std::size_t n = std::min<std::size_t>(it->second.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, it->second.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    if (!is_program(module) || !name || !type) return 0;
    const Registry& r = registry();
    auto it = r.by_key.find(key_of(canonical(type, 0), canonical(name, 0)));
    if (it == r.by_key.end()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    return static_cast<HRSRC>(it->second + 1);
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    if (!is_program(module) || !entry_of(resource)) return 0;
    return kLoadedBase | resource;
}

void* LockResource(HGLOBAL loaded) {
    if ((loaded & kLoadedBase) != kLoadedBase) return nullptr;
    const Entry* e = entry_of(loaded & ~kLoadedBase);
    if (!e) return nullptr;
    static const unsigned char empty[1] = {0};
    const void* bytes = e->data->empty() ? empty : e->data->data();
    return const_cast<void*>(bytes);  // read-only, as resource data is
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    const Entry* e = is_program(module) ? entry_of(resource) : nullptr;
    return e ? static_cast<DWORD>(e->data->size()) : 0;
}

BOOL FreeResource(HGLOBAL /*loaded*/) { return FALSE; }
