// MENU and ACCELERATORS statements: menu templates and accelerator tables (platform/user/user.h).
#include <cstdio>

#include "platform/user/constants.h"
#include "resources/tool/rc_typed.h"

namespace rc {

namespace {

constexpr std::uint16_t kMenuType = 4;         // RT_MENU
constexpr std::uint16_t kAcceleratorType = 9;  // RT_ACCELERATOR

// Item options, separated by commas or blanks.
std::uint32_t menu_options(Parser& p) {
    static constexpr std::pair<const char*, std::uint32_t> options[] = {
        {"GRAYED", MF_GRAYED},       {"INACTIVE", MF_DISABLED},         {"CHECKED", MF_CHECKED},
        {"MENUBREAK", MF_MENUBREAK}, {"MENUBARBREAK", MF_MENUBARBREAK}, {"HELP", MF_HELP},
    };
    std::uint32_t flags = 0;
    for (;;) {
        const bool comma = p.peek().kind == TokenKind::Punct && p.peek().text == ",";
        const Token& word = p.peek(comma ? 1 : 0);
        bool found = false;
        for (const auto& [name, flag] : options) {
            if (word.kind != TokenKind::Identifier) break;
            if (upper(word.text) == name) {
                if (comma) p.next();
                p.next();
                flags |= flag;
                found = true;
                break;
            }
        }
        if (!found) {
            if (comma) p.fail("a menu item option (GRAYED, INACTIVE, CHECKED, MENUBREAK, MENUBARBREAK, HELP) expected");
            return flags;
        }
    }
}

// One level of a menu: BEGIN items END. MF_END goes on the level's last item.
void menu_level(Parser& p, std::vector<MenuItemData>& items) {
    const int begin_line = p.line();
    p.expect_begin();
    std::size_t last = items.size();
    bool any = false;
    while (!p.accept_end()) {
        if (p.at_end()) p.fail("END of the menu expected");
        const int at = p.line();
        if (p.accept_keyword("MENUITEM")) {
            MenuItemData item;
            if (p.accept_keyword("SEPARATOR")) {
                item.flags = MF_SEPARATOR;
            } else {
                item.text = TemplateText{true, p.text()};
                p.expect_punct(",");
                const std::uint32_t id = p.number();
                if (id > 0xFFFF) p.fail_at(at, "menu id " + std::to_string(id) + " does not fit 16 bits");
                item.id = id;
                item.flags = menu_options(p);
            }
            last = items.size();
            items.push_back(std::move(item));
        } else if (p.accept_keyword("POPUP")) {
            MenuItemData item;
            item.text = TemplateText{true, p.text()};
            item.flags = MF_POPUP | menu_options(p);
            last = items.size();
            items.push_back(std::move(item));
            if (p.peek_is_end()) p.fail("BEGIN of the popup expected");
            menu_level(p, items);
        } else {
            p.fail_at(at, "MENUITEM, POPUP or END expected");
        }
        any = true;
    }
    if (!any) p.fail_at(begin_line, "a menu or popup needs at least one item");
    items[last].flags |= MF_END;
}

// An accelerator's event: a character, "^X" for Ctrl+X, or a number.
struct Event {
    bool is_char = false;
    bool control_char = false;
    std::uint32_t code = 0;
};

Event accelerator_event(Parser& p) {
    Event e;
    if (p.peek().kind != TokenKind::String) {
        e.code = p.number();
        return e;
    }
    const int at = p.line();
    const std::string s = p.text();
    e.is_char = true;
    if (s.size() == 2 && s[0] == '^') {
        const char c = s[1];
        const char u = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (u < 'A' || u > 'Z') p.fail_at(at, "^ must be followed by a letter");
        e.control_char = true;
        e.code = static_cast<std::uint32_t>(u - 'A' + 1);
        return e;
    }
    if (s.size() != 1) p.fail_at(at, "an accelerator key is one character (or ^ and a letter)");
    e.code = static_cast<unsigned char>(s[0]);
    return e;
}

}  // namespace

void menu_statement(Parser& p, const ResourceId& name, int line) {
    p.skip_memory_options();  // before the level, so that its errors name the line of its BEGIN
    auto m = std::make_shared<MenuData>();
    menu_level(p, m->items);
    add_typed_resource(p, kMenuType, name, std::move(m), line);
}

void accelerators_statement(Parser& p, const ResourceId& name, int line) {
    p.expect_begin();
    auto table = std::make_shared<AcceleratorData>();
    while (!p.accept_end()) {
        if (p.at_end()) p.fail("END of the accelerators expected");
        const int at = p.line();
        const Event event = accelerator_event(p);
        p.expect_punct(",");
        const std::uint32_t command = p.number();
        if (command > 0xFFFF) p.fail_at(at, "command " + std::to_string(command) + " does not fit 16 bits");
        std::uint8_t flags = 0;
        bool ascii = false;
        while (p.accept_punct(",")) {
            if (p.accept_keyword("VIRTKEY")) flags |= FVIRTKEY;
            else if (p.accept_keyword("ASCII")) ascii = true;
            else if (p.accept_keyword("NOINVERT")) flags |= FNOINVERT;
            else if (p.accept_keyword("ALT")) flags |= FALT;
            else if (p.accept_keyword("SHIFT")) flags |= FSHIFT;
            else if (p.accept_keyword("CONTROL")) flags |= FCONTROL;
            else p.fail("an accelerator option (ASCII, VIRTKEY, NOINVERT, ALT, SHIFT, CONTROL) expected");
        }
        const bool virt = flags & FVIRTKEY;
        if (virt && ascii) p.fail_at(at, "an accelerator is either ASCII or VIRTKEY");
        if (!virt && (flags & (FSHIFT | FCONTROL))) p.fail_at(at, "SHIFT and CONTROL need VIRTKEY");
        if (virt && event.control_char) p.fail_at(at, "a ^ key cannot be VIRTKEY");
        std::uint32_t key = event.code;
        if (virt && event.is_char && key >= 'a' && key <= 'z') key -= 'a' - 'A';
        if (key > 0xFFFF) p.fail_at(at, "key " + std::to_string(key) + " does not fit 16 bits");
        table->entries.push_back(AcceleratorEntry{flags, static_cast<std::uint16_t>(key), static_cast<std::uint16_t>(command)});
    }
    if (table->entries.empty()) p.fail("an accelerator table needs at least one entry");
    table->entries.back().flags |= FLASTACCEL;
    add_typed_resource(p, kAcceleratorType, name, std::move(table), line);
}

std::string MenuData::definition(const std::string& symbol) const {
    std::string out = "const MenuTemplateItem " + symbol + "[] = {\n";
    for (const MenuItemData& it : items) {
        out += "    {" + cpp_hex(it.flags) + ", " + std::to_string(it.id) + ", " + cpp_text(it.text) + "},\n";
    }
    return out + "};\n";
}

std::string AcceleratorData::definition(const std::string& symbol) const {
    std::string out = "const ACCEL " + symbol + "[] = {\n";
    for (const AcceleratorEntry& e : entries) {
        char flags[8];
        std::snprintf(flags, sizeof flags, "0x%02X", e.flags);
        out += "    {" + std::string(flags) + ", " + std::to_string(e.key) + ", " + std::to_string(e.command) + "},\n";
    }
    return out + "};\n";
}

}  // namespace rc
