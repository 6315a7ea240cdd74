// Template variables, placeholder expansion and string resources.
#include "framework/base/tmpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "framework/base/mem.h"
#include "framework/base/support/base_env.h"
#include "platform/kernel/kernel.h"

namespace {

// A text returned by the module, freed at the end of the scope; null reads as "(null)".
struct Owned {
    char* p;
    explicit Owned(char* text) : p(text) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { mem_free(p); }
    std::string str() const { return p ? std::string(p) : std::string("(null)"); }
};

std::string expand(const char* text) { return Owned(tmpl_expand(text)).str(); }

// The same expansion through a TemplateText made for the text.
std::string expand_parsed(const TemplateText& parsed) {
    std::string out = "stale";
    return parsed.expand(out) ? out : std::string("(null)");
}
std::string expand_parsed(const char* text) { return expand_parsed(TemplateText(text)); }

void set_text(const char* name, const char* value) { ASSERT_EQ(tmpl_set_var(name, TV_TEXT, value), 1); }

class TmplTest : public BaseEnv {
protected:
    void SetUp() override {
        BaseEnv::SetUp();
        tmpl_clear_vars();
    }
    void TearDown() override {
        tmpl_clear_vars();
        BaseEnv::TearDown();
    }
};

TEST_F(TmplTest, VariablesByTypeAndName) {
    EXPECT_EQ(tmpl_find_var("X"), nullptr);  // nothing set yet

    const std::int16_t s = -12;
    const std::int32_t i = 123456;
    const float f = 1.5f;
    const double d = -2.25;
    const char c = 'Q';
    ASSERT_EQ(tmpl_set_var("S", TV_SHORT, &s), 1);
    ASSERT_EQ(tmpl_set_var("I", TV_INT, &i), 1);
    ASSERT_EQ(tmpl_set_var("L", TV_LONG, &i), 1);
    ASSERT_EQ(tmpl_set_var("I6", TV_INT32, &i), 1);
    ASSERT_EQ(tmpl_set_var("F", TV_FLOAT, &f), 1);
    ASSERT_EQ(tmpl_set_var("D", TV_DOUBLE, &d), 1);
    ASSERT_EQ(tmpl_set_var("C", TV_CHAR, &c), 1);
    set_text("T", "text");
    const struct {
        const char* name;
        const char* text;
    } cases[] = {{"S", "-12"}, {"I", "123456"}, {"L", "123456"}, {"I6", "123456"},
                 {"F", "1.500000"}, {"D", "-2.250000"}, {"C", "Q"}, {"T", "text"}};
    for (const auto& k : cases) EXPECT_EQ(Owned(tmpl_var_text(k.name)).str(), k.text) << k.name;
    EXPECT_EQ(Owned(tmpl_var_text("nope")).str(), "(null)");

    int type = -1;
    EXPECT_EQ(*static_cast<std::int32_t*>(tmpl_var_value("i", &type)), 123456);
    EXPECT_EQ(type, TV_INT);
    EXPECT_EQ(tmpl_var_value("nope", &type), nullptr);
    EXPECT_EQ(type, 0);

    // Refusals leave an existing row as it was.
    EXPECT_EQ(tmpl_set_var("T", 9, "x"), 0);
    EXPECT_EQ(tmpl_set_var("T", 0, "x"), 0);
    EXPECT_EQ(tmpl_set_var(nullptr, TV_TEXT, "x"), 0);
    EXPECT_EQ(tmpl_set_var("T", TV_TEXT, nullptr), 0);
    EXPECT_EQ(Owned(tmpl_var_text("T")).str(), "text");
}

TEST_F(TmplTest, NamesAreCaseInsensitiveAndCutAt20) {
    set_text("abc", "1");
    TemplateVar* row = tmpl_find_var("abc");
    set_text("ABC", "2");
    EXPECT_EQ(tmpl_find_var("Abc"), row);  // one variable, overwritten in place
    EXPECT_EQ(Owned(tmpl_var_text("abc")).str(), "2");

    set_text("ABCDEFGHIJKLMNOPQRSTUVWXY", "long");  // 25 characters
    const TemplateVar* v = tmpl_find_var("abcdefghijklmnopqrst");
    ASSERT_NE(v, nullptr);
    EXPECT_STREQ(v->name, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(tmpl_find_var("ABCDEFGHIJKLMNOPQRSTzzz"), v);

    // Rows keep their address while the table grows.
    for (int n = 0; n < 200; ++n) set_text(("V" + std::to_string(n)).c_str(), "x");
    EXPECT_EQ(tmpl_find_var("abc"), row);
}

// The rows found by name against a plain map of the names as lookups compare them (the first 20
// characters, ASCII letters in lower case, other codes as they are): random names of 1 to 26
// characters in mixed case, accented capitals among them, set and asked for over several
// thousand rows and across clears.
TEST_F(TmplTest, RowsByNameAgreeWithAPlainMap) {
    const auto key_of = [](std::string name) {
        name.resize(std::min<std::size_t>(name.size(), 20));
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return name;
    };
    const std::string letters = "aAbBzZ_9\xC9\xE9";  // E acute and e acute are different names
    std::mt19937 random(7);
    std::map<std::string, TemplateVar*> plain;
    for (int step = 0; step < 30000; ++step) {
        if (step % 10000 == 9999) {
            tmpl_clear_vars();
            plain.clear();
        }
        std::string name(1 + random() % 26, 'x');
        for (char& c : name) c = letters[random() % letters.size()];
        const auto expected = plain.find(key_of(name));
        if (random() % 2 == 0) {
            set_text(name.c_str(), "v");
            TemplateVar* row = tmpl_find_var(name.c_str());
            ASSERT_NE(row, nullptr) << name;
            if (expected != plain.end()) {
                ASSERT_EQ(row, expected->second) << name;
            }
            plain[key_of(name)] = row;
        } else {
            ASSERT_EQ(tmpl_find_var(name.c_str()), expected != plain.end() ? expected->second : nullptr) << name;
        }
    }
}

// A name asked for again at the same address may be another name by then (a reused buffer), and a
// row found there before may be gone after a clear.
TEST_F(TmplTest, NamesInAReusedBufferFindTheirOwnRows) {
    char name[32] = "FIRST";
    set_text(name, "1");
    std::strcpy(name, "SECOND");
    set_text(name, "2");
    EXPECT_EQ(Owned(tmpl_var_text("FIRST")).str(), "1");
    std::strcpy(name, "second");  // the same row by another spelling
    set_text(name, "3");
    EXPECT_EQ(Owned(tmpl_var_text("SECOND")).str(), "3");
    std::strcpy(name, "FIRST");
    EXPECT_EQ(Owned(tmpl_var_text(name)).str(), "1");

    tmpl_clear_vars();
    EXPECT_EQ(tmpl_find_var(name), nullptr);
    set_text(name, "4");
    EXPECT_EQ(Owned(tmpl_var_text("first")).str(), "4");
}

// A value replaces the whole former one: a shorter text leaves nothing of a longer one, and a
// number set after a text reads as that number alone.
TEST_F(TmplTest, ValuesReplaceLongerOnes) {
    const TemplateText line("[%T%]");
    set_text("T", "a longer text");
    set_text("T", "short");
    EXPECT_EQ(expand_parsed(line), "[short]");
    EXPECT_EQ(expand("[%.20J:T%]"), "[short               ]");
    const std::int16_t s = 7;
    ASSERT_EQ(tmpl_set_var("T", TV_SHORT, &s), 1);
    int type = 0;
    EXPECT_EQ(*static_cast<std::int32_t*>(tmpl_var_value("T", &type)), 7);
    EXPECT_EQ(expand_parsed(line), "[7]");
    set_text("T", "");
    EXPECT_EQ(expand_parsed(line), "[]");
    EXPECT_EQ(expand_parsed(TemplateText("[%?T%]")), "");
    set_text("T", "back");
    EXPECT_EQ(expand_parsed(line), "[back]");
}

TEST_F(TmplTest, TextValueHoldsAtMost160) {
    const std::string value(200, 'v');
    set_text("BIG", value.c_str());
    EXPECT_EQ(Owned(tmpl_var_text("BIG")).str(), std::string(160, 'v'));
}

TEST_F(TmplTest, ExpansionTable) {
    set_text("X", " ab ");
    set_text("c", "1");
    set_text("LONG", "abcdefghij");
    set_text("ACC", "\xE9t\xE9");
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"[%X%]", "[ ab ]"},
        {"[%x%]", "[ ab ]"},
        {"[%.5J:X%]", "[ab   ]"},
        {"[%.1:X%]", "[a]"},
        {"[%.'U:X%]", "['AB']"},
        {"[%.\"T:X%]", "[\"ab\"]"},
        {"[%.T:X%]", "[ab]"},
        {"[%.3.8J:X%]", "[ab      ]"},   // the last width counts
        {"[%.8J.3:LONG%]", "[abc]"},       // cut to the width, not padded
        {"[%.40J:X%]", "[ab                            ]"},  // width at most 30
        {"[%.0J:X%]", "[ab]"},             // width 0 is none
        {"[%.U:ACC%]", "[ETE]"},
        {"[%.UL:LONG%]", "[abcdefghij]"},  // the last of U and L wins
        {"[%.LU:LONG%]", "[ABCDEFGHIJ]"},
        {"[%.5J%]", "[]"},                 // options without a name match nothing
        {"[%Y%]", "[]"},
        {"100%%", "100%"},
        {"%%%", "%%"},
        {"%X", "%X"},
        {"abc%DEF", "abc%DEF"},
        {"%a b%c%", "%a b1"},
        {"50% of %c%", "50% of 1"},
        {"%c%%c%", "11"},
        {"", ""},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(expand(k.in), k.out) << k.in;
        EXPECT_EQ(expand_parsed(k.in), k.out) << k.in;
    }
    EXPECT_EQ(tmpl_expand(nullptr), nullptr);
}

TEST_F(TmplTest, OptionalVariablesEmptyTheWholeResult) {
    set_text("X", "x");
    set_text("E", "");
    EXPECT_EQ(expand("[%?Y%]"), "");
    EXPECT_EQ(tmpl_expand_complete(), 0);
    EXPECT_EQ(expand("a %X% b %?E% c"), "");
    EXPECT_EQ(tmpl_expand_complete(), 0);
    EXPECT_EQ(expand("[%.?5J:Y%] rest"), "");
    EXPECT_EQ(expand("[%?X%]"), "[x]");
    EXPECT_EQ(tmpl_expand_complete(), 1);
    EXPECT_EQ(expand_parsed("a %X% b %?E% c"), "");
    EXPECT_EQ(tmpl_expand_complete(), 0);
    EXPECT_EQ(expand_parsed("[%?X%]"), "[x]");
    EXPECT_EQ(tmpl_expand_complete(), 1);
}

TEST_F(TmplTest, OnlyUnknownPlaceholdersGiveNull) {
    EXPECT_EQ(tmpl_expand("%UNKNOWN%"), nullptr);
    EXPECT_EQ(tmpl_expand("%A%%B%"), nullptr);
    EXPECT_EQ(expand_parsed("%A%%B%"), "(null)");
}

// A parsed text and a kept name keep the rows they found only while those rows are the table's:
// a name unknown at first is found once set, and a clear makes both look again.
TEST_F(TmplTest, ParsedTextsAndKeptNamesFollowTheTable) {
    const TemplateText line("<%A%|%.3U:B%|%N%>");
    const TemplateName a("a");
    const std::int32_t n = 42;
    EXPECT_EQ(expand_parsed(line), "<||>");
    ASSERT_EQ(a.set(TV_TEXT, "one"), 1);
    EXPECT_EQ(expand_parsed(line), "<one||>");
    set_text("B", "bcde");
    ASSERT_EQ(tmpl_set_var("N", TV_LONG, &n), 1);
    EXPECT_EQ(expand_parsed(line), "<one|BCD|42>");
    ASSERT_EQ(a.set(TV_TEXT, "two"), 1);
    EXPECT_EQ(Owned(tmpl_var_text("A")).str(), "two");

    tmpl_clear_vars();
    EXPECT_EQ(expand_parsed(line), "<||>");
    for (int k = 0; k < 100; ++k) set_text(("F" + std::to_string(k)).c_str(), "x");  // other rows first
    ASSERT_EQ(a.set(TV_TEXT, "three"), 1);
    EXPECT_EQ(Owned(tmpl_var_text("A")).str(), "three");
    EXPECT_EQ(expand_parsed(line), "<three||>");
    EXPECT_EQ(a.set(TV_TEXT, nullptr), 0);
    EXPECT_EQ(TemplateName(nullptr).set(TV_TEXT, "x"), 0);
}

TEST_F(TmplTest, LongNamesAreCopiedThrough) {
    set_text("ABCDEFGHIJKLMNOPQRST", "twenty");
    // 21 characters without a closing '%' within 20: copied through, every character included.
    EXPECT_EQ(expand("<%ABCDEFGHIJKLMNOPQRSTU%>"), "<%ABCDEFGHIJKLMNOPQRSTU%>");
    EXPECT_EQ(expand("<%ABCDEFGHIJKLMNOPQRSTUVWXYZ"), "<%ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(expand("<%ABCDEFGHIJKLMNOPQRST%>"), "<twenty>");
}

TEST_F(TmplTest, ValuesAreNeverExpandedAgain) {
    set_text("INNER", "boom");
    set_text("OUTER", "[%INNER%] 100%%");
    EXPECT_EQ(expand("%OUTER%"), "[%INNER%] 100%%");
}

TEST_F(TmplTest, LongResultsAndValues) {
    set_text("V", std::string(160, 'v').c_str());
    std::string in, want;
    for (int n = 0; n < 20; ++n) {
        in += "line %V% ";
        want += "line " + std::string(160, 'v') + " ";
    }
    EXPECT_EQ(expand(in.c_str()), want);
    const std::string plain(3000, 'p');
    EXPECT_EQ(expand(plain.c_str()), plain);
}

TEST_F(TmplTest, ExpandFlushMovesThePiece) {
    char* result = nullptr;
    char piece[512] = "abc";
    EXPECT_EQ(tmpl_expand_flush(&result, piece, 10, 0), 0);  // far from full
    EXPECT_STREQ(piece, "abc");
    EXPECT_EQ(tmpl_expand_flush(&result, piece, 10, 1), 1);
    EXPECT_STREQ(piece, "");
    EXPECT_STREQ(result, "abc");
    std::memset(piece, 'z', 486);
    piece[486] = '\0';
    EXPECT_EQ(tmpl_expand_flush(&result, piece, 10, 0), 1);  // 486 = 496 - 10
    EXPECT_EQ(std::strlen(result), 489u);
    mem_free(result);
}

TEST_F(TmplTest, StringResources) {
    tmpl_set_var("@PROG", TV_TEXT, "Morvanta / Quorlink");
    EXPECT_EQ(Owned(res_load_string(20013)).str(), "MVQLK.INI");
    EXPECT_EQ(Owned(res_load_string(20008)).str(), " %@PROG% - Confirmation ");
    EXPECT_EQ(Owned(res_load_expanded(20008)).str(), " Morvanta / Quorlink - Confirmation ");
    EXPECT_TRUE(log().empty());
}

// A resource expanded again follows the variables, and a resource given another text takes it.
TEST_F(TmplTest, ExpandedResourcesFollowTheirVariablesAndText) {
    const PlatformString first{31990, "<%R%>", 5};
    platform_register_strings(&first, 1);
    set_text("R", "one");
    EXPECT_EQ(Owned(res_load_expanded(31990)).str(), "<one>");
    set_text("R", "two");
    EXPECT_EQ(Owned(res_load_expanded(31990)).str(), "<two>");
    const PlatformString second{31990, "%R%!", 4};
    platform_register_strings(&second, 1);
    EXPECT_EQ(Owned(res_load_expanded(31990)).str(), "two!");
    const PlatformString unknown{31990, "%NOPE%", 6};  // expands to nothing: the text as it stands
    platform_register_strings(&unknown, 1);
    EXPECT_EQ(Owned(res_load_expanded(31990)).str(), "%NOPE%");
    const PlatformString optional{31990, "a%?NOPE%", 8};  // emptied by the optional variable
    platform_register_strings(&optional, 1);
    EXPECT_EQ(Owned(res_load_expanded(31990)).str(), "");
    EXPECT_EQ(tmpl_expand_complete(), 0);
    EXPECT_TRUE(log().empty());
}

TEST_F(TmplTest, LongStringGetsATerminator) {
    const char bytes[] = {'l', 'o', 'n', 'g'};  // stored without a terminator
    const PlatformResource res{"LONGSTRING", 0, nullptr, 42, bytes, sizeof bytes};
    platform_register_resources(&res, 1);
    EXPECT_EQ(Owned(res_load_long_string(42)).str(), "long");
    EXPECT_TRUE(log().empty());
}

TEST_F(TmplTest, MissingResourcesShowTheirNumber) {
    script("answer ok\nanswer ok\nanswer ok\n");
    EXPECT_EQ(res_load_string(31999), nullptr);
    EXPECT_EQ(res_load_expanded(31998), nullptr);
    EXPECT_EQ(res_load_long_string(77), nullptr);
    ASSERT_EQ(log().size(), 3u);
    EXPECT_EQ(log()[0], "box Error | String #31999 not found ! | ok");
    EXPECT_EQ(log()[1], "box Error | String #31998 not found ! | ok");
    EXPECT_EQ(log()[2], "box Error | Long String #77 not found ! | ok");
}

}  // namespace
