// The resource compiler: reads a resource script and produces the C++ source that registers its
// resources with the platform layer (resources_install).
//
// Script syntax (see also the head of resources/mvqlk.rc):
//   // line comment            /* block comment */
//   #define NAME expression     a named number, usable wherever a number is expected
//   STRINGTABLE BEGIN id, "text" ... END
//                               (BEGIN/END or { }; the comma is optional; adjacent string
//                               literals are joined)
//   name TYPE "file"            the bytes of a file, its path relative to the script
//   name TYPE BEGIN data END    data: string literals (their bytes, no terminator added) and
//                               numbers (16-bit little-endian words; with an L suffix 32-bit),
//                               separated by optional commas
// A name is a number, an identifier (kept in upper case) or a string literal. TYPE is a statement
// keyword (BITMAP, RCDATA, ...), a number, or any other identifier or string: a custom type such
// as LONGSTRING, whose resource is raw data as above. The memory options PRELOAD, LOADONCALL,
// MOVEABLE, FIXED, PURE, IMPURE and DISCARDABLE may follow the type and are ignored.
// Numbers: decimal, 0x hexadecimal, an optional L suffix; expressions with + - | & ~ and ( ).
// Strings: the file is UTF-8 and every character must exist in code page 1252 (the texts are
// stored in CP1252); escapes \n \r \t \a \b \f \v \\ \" \' \? \0, \ooo (octal) and \xhh give the
// byte itself, "" inside a string is one quote.
//
// Statement kinds are looked up in a table of handlers (rc_statements.cpp; DIALOG, MENU and
// ACCELERATORS in rc_typed.h), so that further kinds are added as one handler each.
// name ICON "file.ico" makes an RT_ICON resource of each image of the file (numbered after the
// icons before) and the RT_GROUP_ICON resource name that lists them; name CURSOR "file.cur" the
// same with RT_CURSOR images (each beginning with its hot spot) and an RT_GROUP_CURSOR directory.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rc {

// A type or a name: a 16-bit number, or a text (names are kept in upper case).
struct ResourceId {
    bool is_name = false;
    std::uint16_t number = 0;
    std::string name;

    static ResourceId of(std::uint16_t n) { return ResourceId{false, n, {}}; }
    static ResourceId named(std::string n) { return ResourceId{true, 0, std::move(n)}; }
    std::string describe() const { return is_name ? name : std::to_string(number); }
    bool operator<(const ResourceId& o) const {
        if (is_name != o.is_name) return !is_name;  // numbers first
        return is_name ? name < o.name : number < o.number;
    }
    bool operator==(const ResourceId& o) const = default;
};

// Resource data that holds pointers (dialog, menu and accelerator templates, rc_typed.h): written
// into the output as C++ definitions and registered by the address of the defined constant.
struct TypedData {
    virtual ~TypedData() = default;
    // The definition of the constant named symbol (helpers it needs are named symbol + suffix).
    virtual std::string definition(const std::string& symbol) const = 0;
};

struct Resource {
    ResourceId type;
    ResourceId name;
    std::vector<std::uint8_t> data;
    int line = 0;  // where it was defined
    std::shared_ptr<const TypedData> typed;  // set instead of data for typed resources
};

struct CompiledResources {
    std::map<std::uint16_t, std::string> strings;  // CP1252 texts
    std::vector<Resource> resources;
    std::vector<std::string> dependencies;         // files read besides the script
};

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class TokenKind { End, Identifier, Number, String, Punct };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;        // identifier as written, punctuation, or the string's CP1252 bytes
    std::uint32_t value = 0; // numbers
    bool is_long = false;    // number with an L suffix
    int line = 0;
};

// Splits a script into tokens; a #define line becomes the tokens "#define", NAME and its
// expression followed by a Punct "\n" token (the only place where line ends count).
std::vector<Token> tokenize(std::string_view source);

// What a statement handler works with.
class Parser {
public:
    Parser(std::vector<Token> tokens, std::string base_dir);

    const Token& peek(std::size_t ahead = 0) const;
    Token next();
    bool at_end() const { return peek().kind == TokenKind::End; }
    bool accept_punct(std::string_view p);
    void expect_punct(std::string_view p);
    bool accept_keyword(std::string_view word);  // identifier, without regard to case
    void skip_memory_options();                  // PRELOAD, DISCARDABLE, ...: accepted and ignored
    bool accept_begin();                         // BEGIN or {
    void expect_begin();
    bool accept_end();                           // END or }
    bool peek_is_end() const;

    std::uint32_t number();                      // a number expression
    std::uint16_t word_number();                 // a number expression that must fit 16 bits
    std::string text();                          // one or more adjacent string literals
    ResourceId id();                             // number, identifier (upper-cased) or string
    std::vector<std::uint8_t> raw_data();        // BEGIN data END, or a file name
    std::vector<std::uint8_t> file_bytes(const std::string& relative);

    void define(const std::string& name, std::uint32_t value) { defines_[name] = value; }
    [[noreturn]] void fail(const std::string& message) const;
    [[noreturn]] void fail_at(int line, const std::string& message) const;
    int line() const { return peek().line; }

    CompiledResources& out() { return out_; }

private:
    std::uint32_t primary();
    std::uint32_t unary();
    std::uint32_t additive();
    std::uint32_t bitwise_and();

    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    std::string base_dir_;
    std::map<std::string, std::uint32_t> defines_;
    CompiledResources out_;
};

// A statement that stands alone (STRINGTABLE).
using TopStatement = std::function<void(Parser&)>;
// A statement of the form "name KIND ...": the handler reads what follows KIND.
using NamedStatement = std::function<void(Parser&, const ResourceId& name, int line)>;

struct StatementTable {
    std::map<std::string, TopStatement> top;     // keyword (upper case) -> handler
    std::map<std::string, NamedStatement> named; // kind keyword (upper case) -> handler
};
// The statement kinds the compiler knows.
const StatementTable& statements();

// Adds a resource; two of the same type and name are an error.
void add_resource(Parser& p, ResourceId type, ResourceId name, std::vector<std::uint8_t> data, int line);

// The text with a-z in upper case (names and keywords of scripts are ASCII).
std::string upper(std::string_view s);

// The standard names every script knows without defining them (window, dialog and control styles,
// button answers, virtual keys: rc_names.cpp).
const std::map<std::string, std::uint32_t>& standard_names();

// Compiles a script; throws Error with "script:line: message".
CompiledResources compile(std::string_view source, const std::string& base_dir, const std::string& script_name);

// A C++ string literal of any bytes.
std::string cpp_literal(std::string_view bytes);

// The C++ source that registers the compiled resources (defines resources_install).
std::string emit_cpp(const CompiledResources& resources, const std::string& script_name);

// A make-style dependency file: "target: script dependency...".
std::string emit_depfile(const std::string& target, const std::string& script, const CompiledResources& resources);

// Adds the resources of one script to those of the scripts before it; a string or resource id
// that an earlier script defined throws Error naming the script.
void merge(CompiledResources& all, CompiledResources&& part, const std::string& script);

}  // namespace rc
