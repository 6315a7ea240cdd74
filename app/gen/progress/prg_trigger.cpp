// Trigger procedures (Progress version 7 with referential integrity): for each table a delete, a
// write and a create trigger, each a file of its own in the current directory, named by the
// table's abbreviation (d_<abbr>.t, w_<abbr>.t, c_<abbr>.t) and referred to by a TABLE-TRIGGER
// line of the table's ADD FILE statement. A file is made only when a reference asks for it.
//
// A trigger file: the comment header (strings 10013-10015), the TRIGGER PROCEDURE line, then one
// block per reference. Lines are OEM with CR LF; the string resources may hold several lines
// through %@EOL%. The messages come from the settings file, section Progress, keys
// TriggerMessage1 to TriggerMessage5, with string resources as defaults.
//
// Every DO block that is written is closed, and no END is written without its block: a write
// trigger opens its outer block only for primary-key columns and closes it only then, and a
// reference without column couples gives no optional-parent block and no create block, since
// there is no column to test.
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "app/gen/progress/prg_common.h"
#include "app/gen/progress/progress.h"
#include "app/gen/kit/settings_section.h"
#include "app/pdmodel/pdmodel.h"
#include "framework/base/file.h"
#include "framework/base/path.h"
#include "framework/base/stream.h"
#include "framework/base/tmpl.h"

using namespace prg;

namespace {

constexpr int kMessageMax = 275;  // characters of a trigger message in the settings file

constexpr UINT IDS_TABLE_TRIGGER = 10011;
constexpr UINT IDS_HEADER_1 = 10013;
constexpr UINT IDS_HEADER_2 = 10014;
constexpr UINT IDS_HEADER_3 = 10015;
constexpr UINT IDS_DELETE_FIRST = 10021;
constexpr UINT IDS_DELETE_RESTRICT = 10022;
constexpr UINT IDS_DELETE_CASCADE = 10023;
constexpr UINT IDS_DELETE_NULLIFY = 10024;
constexpr UINT IDS_DELETE_NULLIFY_COLUMN = 10025;
constexpr UINT IDS_DELETE_NULLIFY_END = 10026;
constexpr UINT IDS_DELETE_TYPE = 10027;
constexpr UINT IDS_DELETE_RESTRICT_END = 10028;
constexpr UINT IDS_WRITE_FIRST = 10031;
constexpr UINT IDS_WRITE_CASCADE = 10033;
constexpr UINT IDS_WRITE_RESTRICT = 10036;
constexpr UINT IDS_WRITE_RESTRICT_END = 10037;
constexpr UINT IDS_WRITE_PARENT = 10038;
constexpr UINT IDS_WRITE_TYPE = 10039;
constexpr UINT IDS_WRITE_PARENT_END = 10040;
constexpr UINT IDS_CREATE_FIRST = 10041;
constexpr UINT IDS_CREATE_CLAUSE_PIECE = 10043;
constexpr UINT IDS_CREATE_CLAUSE = 10044;
constexpr UINT IDS_CREATE_PARENT = 10045;
constexpr UINT IDS_CREATE_TYPE = 10046;
constexpr UINT IDS_CREATE_PARENT_END = 10048;

// The five messages: settings key and default string.
struct TriggerMessage {
    const char* key;
    UINT default_id;
};
constexpr TriggerMessage kDeleteRestricted{"TriggerMessage1", 10016};
constexpr TriggerMessage kUpdateRestricted{"TriggerMessage2", 10017};
constexpr TriggerMessage kCreateOrphan{"TriggerMessage3", 10018};
constexpr TriggerMessage kUpdateOrphan{"TriggerMessage4", 10019};
constexpr TriggerMessage kFixedColumn{"TriggerMessage5", 10020};

// A placeholder of @CLAUSE: a template variable holds 160 characters, a clause may be longer.
constexpr char kClauseMark[] = "\x01";

// One trigger file being written: made with the first reference that asks for it.
class TriggerFile {
public:
    TriggerFile(HWND parent, Stream* df, PdmTable* table, const char* prefix, const char* trigger_suffix,
                UINT type_id, const char* trtype)
        : parent_(parent), df_(df), table_(table), trtype_(trtype) {
        const std::string abbreviation = file_safe(table->work_name);
        file_name_ = lower(std::string(prefix) + abbreviation + ".T");
        trigger_name_ = std::string(prefix) + abbreviation + trigger_suffix;
        set_var("@TRIGTYPE", res_expanded(type_id));
        set_var("@TABLCODE", table->code);
        set_var("@EOL", "\r\n");
        set_var("@NOLOCK", "NO-LOCK");
    }
    ~TriggerFile() {
        if (stream_ == nullptr) return;
        out_.flush();
        stream_close(stream_);
    }
    TriggerFile(const TriggerFile&) = delete;
    TriggerFile& operator=(const TriggerFile&) = delete;

    bool made() const { return stream_ != nullptr; }
    bool ok() const { return ok_; }

    // Creates the file with its header and first line; false when it cannot be created.
    bool make(UINT first_line_id) {
        char path[PATH_BUF_SIZE];
        std::snprintf(path, sizeof path, "%s", file_name_.c_str());
        stream_ = stream_open(parent_, path, FM_CREATE);
        if (stream_ == nullptr) return ok_ = false;
        out_.restart(stream_);
        check(gen_prg_write_trigger_header(parent_, stream_, trigger_name_.c_str(), table_->code));
        resource(first_line_id);
        return ok_;
    }

    void line(const std::string& text, bool eol = true) {
        if (ok_) ok_ = out_(text, eol).ok();
    }
    void resource(UINT id, bool eol = true) { line(res_expanded(id), eol); }
    void wrapped(const std::string& text) {
        if (ok_) ok_ = out_.wrapped(text).ok();
    }
    void check(int result) {
        if (ok_) ok_ = result != 0;
    }

    // An indent, then the message from the settings file or its default, expanded.
    void message(const TriggerMessage& m, int indent = 8) {
        const std::string fallback = take_text(res_load_string(m.default_id));
        char text[kMessageMax + 1] = {};
        settings_section_get_string("Progress", m.key, text, sizeof text, fallback.c_str());
        line(std::string(static_cast<std::size_t>(indent), ' '), false);
        line(expand(text).value_or(""));
    }

    // Closes the file and names it in the .df: 1 when the file and the line were written.
    int finish() {
        if (stream_ == nullptr) return ok_ ? 1 : 0;
        if (!out_.flush()) ok_ = false;
        const int closed = stream_close(stream_);
        stream_ = nullptr;
        if (!ok_ || !closed) return 0;
        set_var("@TRTYPE", trtype_);
        set_var("@FILENAME", file_name_);
        return write_resource(df_, IDS_TABLE_TRIGGER);
    }

private:
    HWND parent_;
    Stream* df_;
    PdmTable* table_;
    const char* trtype_;
    std::string file_name_;
    std::string trigger_name_;
    Stream* stream_ = nullptr;
    LineWriter out_{nullptr};  // the lines after the header, gathered for the file
    bool ok_ = true;
};

}  // namespace

int gen_prg_write_trigger_header(HWND /*parent*/, Stream* trigger, const char* trigger_name, const char* table_code) {
    set_var("@TRIGNAME", trigger_name);
    set_var("@TABLCODE", table_code);
    set_var("@EOL", "\r\n");
    LineWriter out(trigger);
    out(res_expanded(IDS_HEADER_1))(res_expanded(IDS_HEADER_2))(res_expanded(IDS_HEADER_3));
    return out.flush() ? 1 : 0;
}

int gen_prg_table_has_fixed_columns(const GenRunModel& run, PdmTable* table) {
    for (const PdmColumn* c : run.index().columns_of(table))
        if (c->type.no_modify) return 1;
    return 0;
}

int gen_prg_write_delete_trigger(HWND parent, Stream* df, const ProgressOptions* /*options*/, const GenRunModel& run,
                                 PdmTable* table) {
    if (table == nullptr) return 0;
    TriggerFile file(parent, df, table, "D_", ".T", IDS_DELETE_TYPE, "DELETE");
    for (PdmReference* r : run.index().references) {
        if (r->parent != table || r->child == table || r->child == nullptr) continue;
        if (!file.made() && !file.make(IDS_DELETE_FIRST)) return 0;
        set_var("@TABLCODE2", r->child->code);
        switch (r->delete_rule) {
            case 1:
                file.resource(IDS_DELETE_RESTRICT);
                file.message(kDeleteRestricted);
                file.resource(IDS_DELETE_RESTRICT_END);
                break;
            case 2: file.resource(IDS_DELETE_CASCADE); break;
            case 3:
                file.resource(IDS_DELETE_NULLIFY);
                for (const PdmColumnCouple* c : run.couples_of(r)) {
                    set_var("@COLNCODE", c->child->code);
                    file.resource(IDS_DELETE_NULLIFY_COLUMN);
                }
                file.resource(IDS_DELETE_NULLIFY_END);
                break;
            default: break;
        }
    }
    return file.finish();
}

int gen_prg_write_write_trigger(HWND parent, Stream* df, const ProgressOptions* /*options*/, const GenRunModel& run,
                                PdmTable* table) {
    if (table == nullptr) return 0;
    const bool fixed = gen_prg_table_has_fixed_columns(run, table) != 0;
    const std::string t = table->code;
    const std::span<PdmColumn* const> columns = run.index().columns_of(table);
    TriggerFile file(parent, df, table, "W_", "", IDS_WRITE_TYPE, "WRITE");
    bool key_block = false;  // the primary-key change opened the block that the last END closes
    for (PdmReference* r : run.index().references) {
        if (!file.made() && (r->parent == table || r->child == table || fixed)) {
            if (!file.make(IDS_WRITE_FIRST)) return 0;
            for (const PdmColumn* c : columns) {
                if (!c->primary) continue;
                file.line(std::string(key_block ? "   OR " : "IF") + " " + t + "." + c->code + " <> OLD" + t + "." +
                          c->code);
                key_block = true;
            }
            if (key_block) {
                file.line("THEN DO :");
                file.line(" ");
            }
            for (const PdmColumn* c : columns) {
                if (!c->type.no_modify) continue;
                const std::string k = c->code;
                set_var("@COLNCODE", k);
                file.line("    IF  " + t + "." + k + " <> OLD" + t + "." + k + " AND STRING(OLD" + t + "." + k +
                          ") <> ''");
                file.line("    THEN DO:");
                file.message(kFixedColumn);
                file.line("        RETURN ERROR.");
                file.line("    END.");
                file.line(" ");
            }
        }
        if (!file.made()) continue;
        if (r->parent == table && r->child != table && r->child != nullptr) {
            set_var("@TABLCODE2", r->child->code);
            if (r->update_rule == 1) {
                file.resource(IDS_WRITE_RESTRICT);
                file.message(kUpdateRestricted);
                file.resource(IDS_WRITE_RESTRICT_END);
            } else if (r->update_rule == 2) {
                file.resource(IDS_WRITE_CASCADE);
                for (const PdmColumnCouple* c : run.couples_of(r)) {
                    file.line(std::string("        ") + r->child->code + "." + c->child->code + " = " +
                              r->parent->code + "." + c->parent->code + ".");
                }
                file.line("    END.");
            }
        }
        if (r->child == table && r->parent != nullptr) {
            set_var("@TABLCODE2", r->parent->code);
            if (r->mandatory) {
                set_var("@SEPAR", "");
                file.resource(IDS_WRITE_PARENT);
                file.message(kUpdateOrphan, 9);
                file.resource(IDS_WRITE_PARENT_END);
            } else {
                const std::vector<PdmColumnCouple*> couples = run.couples_of(r);
                if (!couples.empty()) {
                    set_var("@SEPAR", "    ");
                    for (std::size_t i = 0; i < couples.size(); ++i) {
                        file.line(std::string(i == 0 ? "    IF" : "       OR ") + " STRING(" + t + "." +
                                  couples[i]->child->code + ") <> ''");
                    }
                    file.line("    THEN DO :");
                    file.resource(IDS_WRITE_PARENT);
                    file.message(kUpdateOrphan, 12);
                    // The string ends in CR LF already.
                    file.resource(IDS_WRITE_PARENT_END, false);
                    file.line("    END.");
                    file.line(" ");
                }
            }
        }
    }
    if (file.made() && key_block) file.line("END.");
    return file.finish();
}

int gen_prg_write_create_trigger(HWND parent, Stream* df, const ProgressOptions* /*options*/, const GenRunModel& run,
                                 PdmTable* table) {
    if (table == nullptr) return 0;
    TriggerFile file(parent, df, table, "C_", "", IDS_CREATE_TYPE, "CREATE");
    for (PdmReference* r : run.index().references) {
        if (r->child != table || r->parent == nullptr) continue;
        if (!file.made() && !file.make(IDS_CREATE_FIRST)) return 0;
        const std::vector<PdmColumnCouple*> couples = run.couples_of(r);
        if (couples.empty()) continue;
        set_var("@TABLCODE2", r->parent->code);
        std::string clause;
        for (const PdmColumnCouple* c : couples) {
            set_var("@COLNCODE", c->child->code);
            clause += (clause.empty() ? "" : " OR ") + res_expanded(IDS_CREATE_CLAUSE_PIECE);
        }
        // The clause is put in after the expansion, whole, whatever its length.
        set_var("@CLAUSE", kClauseMark);
        std::string text = res_expanded(IDS_CREATE_CLAUSE);
        for (std::size_t at = text.find(kClauseMark); at != std::string::npos;
             at = text.find(kClauseMark, at + clause.size()))
            text.replace(at, 1, clause);
        file.wrapped(text);
        file.resource(IDS_CREATE_PARENT);
        file.message(kCreateOrphan);
        file.resource(IDS_CREATE_PARENT_END);
    }
    return file.finish();
}
