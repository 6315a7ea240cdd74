#include <cctype>
#include <string>

#include "platform/kernel/cp1252.h"
#include "resources/tool/rc.h"

namespace rc {

namespace {

class Lexer {
public:
    explicit Lexer(std::string_view src) : src_(src) {}

    std::vector<Token> run() {
        std::vector<Token> tokens;
        bool in_define = false;
        bool line_start = true;
        while (true) {
            skip_space_and_comments(in_define, tokens, line_start);
            if (pos_ >= src_.size()) break;
            char c = src_[pos_];
            if (c == '#') {
                if (!line_start) fail("'#' must begin a line");
                ++pos_;
                std::string word = identifier();
                if (word != "define") fail("unknown directive #" + word + " (only #define is known)");
                tokens.push_back(Token{TokenKind::Identifier, "#define", 0, false, line_});
                in_define = true;
                line_start = false;
                continue;
            }
            line_start = false;
            if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                int line = line_;
                tokens.push_back(Token{TokenKind::Identifier, identifier(), 0, false, line});
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                tokens.push_back(number());
            } else if (c == '"') {
                tokens.push_back(string_literal());
            } else if (std::string_view("{},|&+-~()").find(c) != std::string_view::npos) {
                tokens.push_back(Token{TokenKind::Punct, std::string(1, c), 0, false, line_});
                ++pos_;
            } else {
                fail(std::string("unexpected character '") + c + "'");
            }
        }
        if (in_define) tokens.push_back(Token{TokenKind::Punct, "\n", 0, false, line_});
        tokens.push_back(Token{TokenKind::End, "", 0, false, line_});
        return tokens;
    }

private:
    [[noreturn]] void fail(const std::string& message) const {
        throw Error(std::to_string(line_) + ": " + message);
    }

    void skip_space_and_comments(bool& in_define, std::vector<Token>& tokens, bool& line_start) {
        while (pos_ < src_.size()) {
            char c = src_[pos_];
            if (c == '\n') {
                if (in_define) {
                    tokens.push_back(Token{TokenKind::Punct, "\n", 0, false, line_});
                    in_define = false;
                }
                ++line_;
                ++pos_;
                line_start = true;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++pos_;
            } else if (src_.substr(pos_, 2) == "//") {
                while (pos_ < src_.size() && src_[pos_] != '\n') ++pos_;
            } else if (src_.substr(pos_, 2) == "/*") {
                std::size_t end = src_.find("*/", pos_ + 2);
                if (end == std::string_view::npos) fail("unterminated comment");
                for (std::size_t i = pos_; i < end; ++i)
                    if (src_[i] == '\n') ++line_;
                pos_ = end + 2;
            } else {
                return;
            }
        }
    }

    std::string identifier() {
        std::size_t start = pos_;
        while (pos_ < src_.size() && (std::isalnum(static_cast<unsigned char>(src_[pos_])) || src_[pos_] == '_')) ++pos_;
        return std::string(src_.substr(start, pos_ - start));
    }

    Token number() {
        Token t{TokenKind::Number, "", 0, false, line_};
        std::uint64_t value = 0;
        int base = 10;
        if (src_.substr(pos_, 2) == "0x" || src_.substr(pos_, 2) == "0X") {
            base = 16;
            pos_ += 2;
        }
        std::size_t digits = 0;
        while (pos_ < src_.size()) {
            int d = digit_value(src_[pos_], base);
            if (d < 0) break;
            value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
            if (value > 0xFFFFFFFFull) fail("number too large");
            ++pos_;
            ++digits;
        }
        if (digits == 0) fail("hexadecimal number without digits");
        if (pos_ < src_.size() && (src_[pos_] == 'L' || src_[pos_] == 'l')) {
            t.is_long = true;
            ++pos_;
        }
        if (pos_ < src_.size() && (std::isalnum(static_cast<unsigned char>(src_[pos_])) || src_[pos_] == '_'))
            fail("malformed number");
        t.value = static_cast<std::uint32_t>(value);
        return t;
    }

    static int digit_value(char c, int base) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        return d < base ? d : -1;
    }

    Token string_literal() {
        Token t{TokenKind::String, "", 0, false, line_};
        ++pos_;  // opening quote
        while (true) {
            if (pos_ >= src_.size() || src_[pos_] == '\n') fail("unterminated string");
            char c = src_[pos_];
            if (c == '"') {
                if (pos_ + 1 < src_.size() && src_[pos_ + 1] == '"') {  // "" is one quote
                    t.text += '"';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return t;
            }
            if (c == '\\') {
                escape(t.text);
                continue;
            }
            char32_t u = 0;
            if (!cp1252::utf8_decode(src_, pos_, u)) fail("the script is not valid UTF-8");
            int code = cp1252::from_unicode(u);
            if (code < 0) fail("a character of this string has no code in code page 1252");
            t.text += static_cast<char>(code);
        }
    }

    void escape(std::string& out) {
        ++pos_;  // backslash
        if (pos_ >= src_.size()) fail("unterminated string");
        char c = src_[pos_++];
        switch (c) {
        case 'n': out += '\n'; return;
        case 'r': out += '\r'; return;
        case 't': out += '\t'; return;
        case 'a': out += '\a'; return;
        case 'b': out += '\b'; return;
        case 'f': out += '\f'; return;
        case 'v': out += '\v'; return;
        case '\\': case '"': case '\'': case '?': out += c; return;
        case 'x': {
            unsigned value = 0;
            int digits = 0;
            while (digits < 2 && pos_ < src_.size() && digit_value(src_[pos_], 16) >= 0) {
                value = value * 16 + static_cast<unsigned>(digit_value(src_[pos_++], 16));
                ++digits;
            }
            if (digits == 0) fail("\\x without hexadecimal digits");
            out += static_cast<char>(value);
            return;
        }
        default:
            if (c >= '0' && c <= '7') {
                unsigned value = static_cast<unsigned>(c - '0');
                for (int i = 0; i < 2 && pos_ < src_.size() && src_[pos_] >= '0' && src_[pos_] <= '7'; ++i)
                    value = value * 8 + static_cast<unsigned>(src_[pos_++] - '0');
                if (value > 0xFF) fail("octal escape above \\377");
                out += static_cast<char>(value);
                return;
            }
            fail(std::string("unknown escape \\") + c);
        }
    }

    std::string_view src_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace

std::vector<Token> tokenize(std::string_view source) { return Lexer(source).run(); }

}  // namespace rc
