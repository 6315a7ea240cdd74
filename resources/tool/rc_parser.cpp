#include <fstream>
#include <iterator>

#include "resources/tool/rc.h"

namespace rc {

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

namespace {

bool is_memory_option(const Token& t) {
    static const char* const options[] = {"PRELOAD", "LOADONCALL", "MOVEABLE", "FIXED", "PURE", "IMPURE", "DISCARDABLE"};
    if (t.kind != TokenKind::Identifier) return false;
    std::string u = upper(t.text);
    for (const char* o : options)
        if (u == o) return true;
    return false;
}

}  // namespace

Parser::Parser(std::vector<Token> tokens, std::string base_dir)
    : tokens_(std::move(tokens)), base_dir_(std::move(base_dir)) {}

const Token& Parser::peek(std::size_t ahead) const {
    std::size_t i = std::min(pos_ + ahead, tokens_.size() - 1);
    return tokens_[i];
}

Token Parser::next() {
    Token t = peek();
    if (pos_ < tokens_.size() - 1) ++pos_;
    return t;
}

bool Parser::accept_punct(std::string_view p) {
    if (peek().kind == TokenKind::Punct && peek().text == p) {
        next();
        return true;
    }
    return false;
}

void Parser::expect_punct(std::string_view p) {
    if (!accept_punct(p)) fail(p == "\n" ? "unexpected text at the end of the #define" : "'" + std::string(p) + "' expected");
}

bool Parser::accept_keyword(std::string_view word) {
    if (peek().kind == TokenKind::Identifier && upper(peek().text) == upper(word)) {
        next();
        return true;
    }
    return false;
}

bool Parser::accept_begin() { return accept_keyword("BEGIN") || accept_punct("{"); }

void Parser::skip_memory_options() {
    while (is_memory_option(peek())) next();
}

void Parser::expect_begin() {
    skip_memory_options();
    if (!accept_begin()) fail("BEGIN or { expected");
}

bool Parser::peek_is_end() const {
    const Token& t = peek();
    return (t.kind == TokenKind::Identifier && upper(t.text) == "END") || (t.kind == TokenKind::Punct && t.text == "}");
}

bool Parser::accept_end() {
    if (!peek_is_end()) return false;
    next();
    return true;
}

std::uint32_t Parser::primary() {
    const Token& t = peek();
    if (t.kind == TokenKind::Number) return next().value;
    if (t.kind == TokenKind::Identifier) {
        auto it = defines_.find(t.text);
        if (it == defines_.end()) fail("unknown name " + t.text + " where a number is expected");
        next();
        return it->second;
    }
    if (accept_punct("(")) {
        std::uint32_t v = number();
        expect_punct(")");
        return v;
    }
    fail("number expected");
}

std::uint32_t Parser::unary() {
    if (accept_punct("-")) return 0u - unary();
    if (accept_punct("~")) return ~unary();
    return primary();
}

std::uint32_t Parser::additive() {
    std::uint32_t v = unary();
    for (;;) {
        if (accept_punct("+")) v += unary();
        else if (accept_punct("-")) v -= unary();
        else return v;
    }
}

std::uint32_t Parser::bitwise_and() {
    std::uint32_t v = additive();
    while (accept_punct("&")) v &= additive();
    return v;
}

std::uint32_t Parser::number() {
    std::uint32_t v = bitwise_and();
    while (accept_punct("|")) v |= bitwise_and();
    return v;
}

std::uint16_t Parser::word_number() {
    int at = line();
    std::uint32_t v = number();
    if (v > 0xFFFF) fail_at(at, "number " + std::to_string(v) + " does not fit 16 bits");
    return static_cast<std::uint16_t>(v);
}

std::string Parser::text() {
    if (peek().kind != TokenKind::String) fail("string expected");
    std::string s;
    while (peek().kind == TokenKind::String) s += next().text;
    return s;
}

ResourceId Parser::id() {
    const Token& t = peek();
    if (t.kind == TokenKind::Identifier && !defines_.contains(t.text)) return ResourceId::named(upper(next().text));
    if (t.kind == TokenKind::String) return ResourceId::named(upper(next().text));
    return ResourceId::of(word_number());
}

std::vector<std::uint8_t> Parser::raw_data() {
    skip_memory_options();
    if (peek().kind == TokenKind::String) return file_bytes(next().text);
    if (!accept_begin()) fail("a file name or BEGIN expected");
    std::vector<std::uint8_t> data;
    while (!accept_end()) {
        if (at_end()) fail("END expected");
        if (peek().kind == TokenKind::String) {
            for (char c : next().text) data.push_back(static_cast<std::uint8_t>(c));
        } else {
            bool is_long = peek().kind == TokenKind::Number && peek().is_long;
            std::uint32_t v = number();
            data.push_back(static_cast<std::uint8_t>(v));
            data.push_back(static_cast<std::uint8_t>(v >> 8));
            if (is_long) {
                data.push_back(static_cast<std::uint8_t>(v >> 16));
                data.push_back(static_cast<std::uint8_t>(v >> 24));
            }
        }
        accept_punct(",");
    }
    return data;
}

std::vector<std::uint8_t> Parser::file_bytes(const std::string& relative) {
    std::string path = !relative.empty() && relative.front() == '/' ? relative : base_dir_ + "/" + relative;
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read the file " + path);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    out_.dependencies.push_back(path);
    return bytes;
}

void Parser::fail(const std::string& message) const { fail_at(line(), message); }

void Parser::fail_at(int line, const std::string& message) const { throw Error(std::to_string(line) + ": " + message); }

void add_resource(Parser& p, ResourceId type, ResourceId name, std::vector<std::uint8_t> data, int line) {
    for (const Resource& r : p.out().resources)
        if (r.type == type && r.name == name)
            p.fail_at(line, "resource " + name.describe() + " of type " + type.describe() + " is defined twice (first on line " +
                                std::to_string(r.line) + ")");
    p.out().resources.push_back(Resource{std::move(type), std::move(name), std::move(data), line, nullptr});
}

CompiledResources compile(std::string_view source, const std::string& base_dir, const std::string& script_name) {
    try {
        Parser p(tokenize(source), base_dir);
        for (const auto& [name, value] : standard_names()) p.define(name, value);
        const StatementTable& table = statements();
        while (!p.at_end()) {
            const Token& t = p.peek();
            if (t.kind == TokenKind::Identifier && t.text == "#define") {
                p.next();
                if (p.peek().kind != TokenKind::Identifier) p.fail("#define needs a name");
                std::string name = p.next().text;
                p.define(name, p.number());
                p.expect_punct("\n");
                continue;
            }
            if (t.kind == TokenKind::Identifier) {
                auto top = table.top.find(upper(t.text));
                if (top != table.top.end()) {
                    p.next();
                    top->second(p);
                    continue;
                }
            }
            int line = t.line;
            ResourceId name = p.id();
            Token kind = p.next();
            if (kind.kind == TokenKind::Identifier) {
                auto named = table.named.find(upper(kind.text));
                if (named != table.named.end()) {
                    named->second(p, name, line);
                    continue;
                }
                add_resource(p, ResourceId::named(upper(kind.text)), std::move(name), p.raw_data(), line);
            } else if (kind.kind == TokenKind::Number) {
                if (kind.value > 0xFFFF) p.fail_at(kind.line, "resource type numbers have 16 bits");
                add_resource(p, ResourceId::of(static_cast<std::uint16_t>(kind.value)), std::move(name), p.raw_data(), line);
            } else if (kind.kind == TokenKind::String) {
                add_resource(p, ResourceId::named(upper(kind.text)), std::move(name), p.raw_data(), line);
            } else {
                p.fail_at(kind.line, "resource type expected after the name " + name.describe());
            }
        }
        return std::move(p.out());
    } catch (const Error& e) {
        throw Error(script_name + ":" + e.what());
    }
}

}  // namespace rc
