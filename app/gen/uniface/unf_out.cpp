// What the Uniface writers share: the run's variables and its lookups of attributes and string
// resources (unf_common.h).
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <utility>

#include "app/gen/kit/template_text.h"
#include "app/gen/uniface/unf_common.h"
#include "framework/base/bytes.h"
#include "framework/base/mem.h"
#include "framework/base/stream.h"
#include "framework/base/str.h"

namespace unf {

// ---- RunVar ----

std::size_t RunVar::write_number(char* to) const {
    // A long variable keeps 32 bits of the value.
    return static_cast<std::size_t>(std::to_chars(to, to + kRoom, static_cast<std::int32_t>(number_)).ptr - to);
}

std::string RunVar::value() const {
    std::string value;
    for (std::size_t i = 0; i < count_; ++i) {
        const VarPart& part = parts_[i];
        value.append(part.text, strnlen(part.text, std::min(part.max, kTemplateTextMax - value.size())));
    }
    return value;
}

void RunVar::store() {
    if (!dirty_) return;
    dirty_ = false;
    if (is_number_) {
        name_.set(TV_LONG, &number_);
        return;
    }
    name_.set(TV_TEXT, value().c_str());
}

// ---- Lookups ----

namespace {

// The attributes' names, in the order of Un.
constexpr const char* kUnNames[] = {
    "UN_InDatabase", "UN_FieldDataPacking", "UN_DBMS", "UN_NumberOfOccMax", "UN_NumberOfOccMin", "UN_Update",
    "UN_FixedLengthOfOccurence", "UN_EntityFixedLength", "UN_DataType", "UN_DisplayEditPrompt", "UN_AutoJump",
    "UN_EntryFormat", "UN_FieldLengthMin", "UN_FieldLengthMax", "UN_Overstrike", "UN_DeleteControl",
    "UN_DeleteLeadingControl", "UN_DeleteLeadingSpaces", "UN_DeleteLeadingZeroes", "UN_DeleteTextControl",
    "UN_DeleteTrailingControl", "UN_BracketMatchCheck", "UN_CharactersAllowed", "UN_CheckDigitModulo",
    "UN_ReplaceSpaces", "UN_AllowedBold", "UN_AllowedItalic", "UN_AllowedUnderline", "UN_Alignment",
    "UN_CursorVideo", "UN_VideoBlink", "UN_VideoBorderLines", "UN_VideoBright", "UN_VideoInverse",
    "UN_VideoUnderline",
};
static_assert(std::size(kUnNames) == static_cast<std::size_t>(Un::count));

// The per-record variables' names, in the order of Var.
constexpr const char* kVarNames[] = {
    "@MODCODE", "@DOMNCODE", "@ENTTCODE", "@RLSHCODE", "@COLNCODE", "@INDXCODE", "TableName",
    "TableCode", "TableLabel", "ColumnName", "ColumnCode", "ColumnLabel", "@SEQNO", "Format",
};
static_assert(std::size(kVarNames) == static_cast<std::size_t>(Var::count));

const char* name_of(Un name) { return kUnNames[static_cast<int>(name)]; }

// The run variable that a placeholder names (compared as the variable table compares names:
// case ignored), or -1.
int var_named(std::string_view name) {
    for (int v = 0; v < static_cast<int>(Var::count); ++v) {
        const std::string_view known = kVarNames[v];
        if (known.size() == name.size() && str_compare_n_nocase(known.data(), name.data(), static_cast<int>(name.size())) == 0)
            return v;
    }
    return -1;
}

template <std::size_t... I>
std::array<RunVar, sizeof...(I)> make_vars(std::index_sequence<I...>) {
    return {RunVar(kVarNames[I])...};
}

}  // namespace

Lookups::Lookups(const PdmModel* model)
    : attrs_(model), vars_(make_vars(std::make_index_sequence<static_cast<std::size_t>(Var::count)>())) {
    constexpr std::int32_t kClassOfRow[kClasses] = {PDM_CLASS_TABLE, PDM_CLASS_COLUMN, PDM_CLASS_DOMAIN};
    for (int row = 0; row < kClasses; ++row) {
        for (int n = 0; n < static_cast<int>(Un::count); ++n) {
            handles_[row][n] = &attrs_.attribute(kClassOfRow[row], kUnNames[n]);
            any_[row] = any_[row] || handles_[row][n]->definition != nullptr;
        }
    }
    current_ = this;
}

Lookups::~Lookups() { current_ = nullptr; }

std::optional<std::string> Lookups::other_class(std::int32_t class_id, Un name, const PdmObject* object) const {
    return attrs_.get(class_id, name_of(name), object, true);
}

const TemplateText& Lookups::text_of(UINT id) {
    auto found = templates_.find(id);
    if (found == templates_.end()) {
        const MemPtr<> text(res_load_string(id));
        found = templates_.try_emplace(id, text ? text.get() : "").first;
    }
    return found->second;
}

const std::string& Lookups::resource(UINT id) {
    store_vars();
    const TemplateText& text = text_of(id);
    if (!text.expand(expansion_)) expansion_ = text.text();
    return expansion_;
}

// Only the plainest form is taken: literal runs without '%' and placeholders %NAME% whose name
// (at most 20 characters, no blank, no options) is a run variable. Anything else is left to the
// template expansion.
Lookups::Head Lookups::parse_head(const std::string& text) const {
    Head head;
    // Literal runs and the values of fixed variables join into one literal; a piece's CR and LF
    // become blanks wherever they stand, so that is done here once.
    auto literal = [&head](std::string_view part) {
        if (head.pieces.empty() || head.pieces.back().var >= 0) head.pieces.push_back({});
        std::string& to = head.pieces.back().literal;
        for (const char c : part) to.push_back(c == '\r' || c == '\n' ? ' ' : c);
    };
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('%', at);
        if (open != at || open == std::string::npos) {
            const std::size_t stop = open == std::string::npos ? text.size() : open;
            literal(std::string_view(text).substr(at, stop - at));
            at = stop;
            continue;
        }
        const std::size_t close = text.find('%', open + 1);
        if (close == std::string::npos) return {};
        const std::string_view name(text.data() + open + 1, close - open - 1);
        if (name.empty() || name.size() > static_cast<std::size_t>(kTemplateNameMax) ||
            name.find(' ') != std::string_view::npos || name[0] == '?' || name[0] == '.')
            return {};
        const int v = var_named(name);
        if (v < 0) return {};
        const RunVar& var = vars_[static_cast<std::size_t>(v)];
        if (var.fixed()) literal(var.value());
        else head.pieces.push_back({std::string(), v});
        at = close + 1;
    }
    for (Head::Piece& piece : head.pieces)
        if (piece.var < 0 && piece.literal.size() <= kShortLit)
            std::memcpy(piece.block, piece.literal.data(), piece.literal.size());
    head.simple = true;
    return head;
}

std::size_t Lookups::new_head(CifOut& out, UINT id) {
    Head head = parse_head(text_of(id).text());
    const std::vector<Head::Piece>& p = head.pieces;
    auto short_literal = [](const Head::Piece& piece) { return piece.var < 0 && piece.literal.size() <= kShortLit; };
    // The shapes literal-variable-literal, literal-variable and variable-literal.
    const Head::Piece* var = nullptr;
    const Head::Piece* before = nullptr;
    const Head::Piece* after = nullptr;
    if (head.simple && p.size() == 3 && short_literal(p[0]) && p[1].var >= 0 && short_literal(p[2])) {
        before = &p[0], var = &p[1], after = &p[2];
    } else if (head.simple && p.size() == 2 && short_literal(p[0]) && p[1].var >= 0) {
        before = &p[0], var = &p[1];
    } else if (head.simple && p.size() == 2 && p[0].var >= 0 && short_literal(p[1])) {
        var = &p[0], after = &p[1];
    }
    const std::size_t literals = (before != nullptr ? before->literal.size() : 0) + (after != nullptr ? after->literal.size() : 0);
    // Without a literal character the head may expand to nothing: that takes the pieces' way.
    if (var != nullptr && literals != 0) {
        head.one_var = var->var;
        if (before != nullptr) {
            head.before_size = static_cast<std::uint8_t>(before->literal.size());
            std::memcpy(head.before, before->block, kShortLit);
        }
        if (after != nullptr) {
            head.after_size = static_cast<std::uint8_t>(after->literal.size());
            std::memcpy(head.after, after->block, kShortLit);
        }
    }
    heads_.emplace_back(id, std::move(head));
    return this->head(out, id);
}

std::size_t Lookups::head_pieces(CifOut& out, UINT id, const Head& head) {
    const std::size_t at = out.begin();
    if (!head.simple) {
        const std::string& text = resource(id);
        out << text;
        return text.size();
    }
    for (const Head::Piece& piece : head.pieces) {
        if (piece.var < 0) out.lit(piece.literal);
        else vars_[static_cast<std::size_t>(piece.var)].append_to(out);
    }
    // An expansion that made nothing gives the text itself.
    if (out.begin() == at) out.text(text_of(id).text());
    const std::size_t length = out.begin() - at;
    out.end(at);
    return length;
}

// ---- Outside a run, or inside ----

// Outside a run there is no model whose attributes could be read.
std::optional<std::string> attr_outside_run(std::int32_t, Un, const PdmObject*) { return std::nullopt; }

Flag flag(std::int32_t class_id, Un name, const PdmObject* object) {
    const std::optional<std::string> value = attr(class_id, name, object);
    if (!value) return Flag::none;
    if (*value == "TRUE") return Flag::yes;
    if (*value == "FALSE") return Flag::no;
    return Flag::none;
}

std::string resource(UINT id) {
    if (Lookups* run = Lookups::current()) return run->resource(id);
    return gen::res_expanded(id);
}

void set_var_outside_run(Var v, VarPart value) {
    const std::string text(value.text, strnlen(value.text, value.max));
    gen::set_var(kVarNames[static_cast<int>(v)], text.c_str());
}

void store_vars() {
    if (Lookups* run = Lookups::current()) run->store_vars();
}

}  // namespace unf
