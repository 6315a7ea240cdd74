#include "kordax/pdmout.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "kordax/desc.h"
#include "kordax/reclist.h"
#include "kordax/settings.h"
#include "kordax/textcode.h"

namespace kordax {

namespace {

constexpr std::size_t kDescChunk = 100;

// Buffered output of lines to the output stream; every line feed goes out as CR LF.
class LineWriter {
public:
    // Text in which every line feed goes out as CR LF.
    void text(std::string_view s) {
        std::size_t at = 0;
        for (std::size_t lf = s.find('\n'); lf != std::string_view::npos; lf = s.find('\n', at)) {
            put(s.substr(at, lf - at));
            put("\r\n");
            at = lf + 1;
        }
        put(s.substr(at));
    }
    // One value line (a text without line feeds).
    void line(std::string_view s) {
        put(s);
        end_line();
    }
    // A line of the name in lower case (ASCII letters only).
    void lower_line(const char* name) {
        char lower[kNameSize];
        std::size_t length = 0;
        for (; length + 1 < sizeof lower && name[length]; ++length) lower[length] = ascii_lower(name[length]);
        put(std::string_view(lower, length));
        end_line();
    }
    void number(long value) {
        if (kSize - used_ < 32) flush();
        const auto result = std::to_chars(buffer_ + used_, buffer_ + kSize, value);
        used_ = static_cast<std::size_t>(result.ptr - buffer_);
        end_line();
    }
    void flush() {
        if (used_ == 0) return;
        if (!g_settings.out || std::fwrite(buffer_, 1, used_, g_settings.out) != used_) failed_ = true;
        used_ = 0;
    }
    bool failed() const { return failed_; }
    void reset() {
        used_ = 0;
        failed_ = false;
    }

private:
    void end_line() {
        if (kSize - used_ < 2) flush();
        std::memcpy(buffer_ + used_, "\r\n", 2);
        used_ += 2;
    }
    void put(std::string_view s) {
        if (s.size() <= kSize - used_) {
            std::memcpy(buffer_ + used_, s.data(), s.size());
            used_ += s.size();
            return;
        }
        while (!s.empty()) {
            if (used_ == kSize) flush();
            const std::size_t n = std::min(s.size(), kSize - used_);
            std::memcpy(buffer_ + used_, s.data(), n);
            used_ += n;
            s.remove_prefix(n);
        }
    }

    static constexpr std::size_t kSize = 1 << 16;
    char buffer_[kSize];
    std::size_t used_ = 0;
    bool failed_ = false;
};

LineWriter g_writer;
std::int32_t g_oid = 0;

// Signed 32-bit and 16-bit values as the file shows them.
long as_long(std::uint32_t value) { return static_cast<std::int32_t>(value); }

void begin_table(const char* table, std::initializer_list<const char*> declarations) {
    g_writer.text("/BEGIN_TABLE ");
    g_writer.line(table);
    for (const char* declaration : declarations) g_writer.line(declaration);
    g_writer.text("/BEGIN_DATA ");
    g_writer.line(table);
}

void end_table(const char* table, bool last = false) {
    g_writer.text("/END_TABLE ");
    g_writer.line(table);
    if (!last) g_writer.line("");
}

// Walks the master list and calls `row` for every record of `kind` that `written` accepts,
// after giving it the next object id.
template <class Accept, class Row>
void walk(std::int16_t kind, Accept written, Row row) {
    RecList& master = g_settings.master;
    reclist_rewind(&master);
    while (auto* item = reclist_next_as<ScanItem>(&master)) {
        if (item->kind != kind || !written(*item)) continue;
        item->oid = ++g_oid;
        row(*item);
    }
}

}  // namespace

std::string pdmout_desc_value(const char* description) {
    if (!description) return "\n";
    std::string value;
    std::string_view rest = description;
    while (true) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        while (line.size() > kDescChunk) {
            value.append(line.substr(0, kDescChunk));
            value.append("\\\\\n");
            line.remove_prefix(kDescChunk);
        }
        value.append(line);
        if (end == std::string_view::npos) break;
        value.append("\\\n");
        rest.remove_prefix(end + 1);
    }
    value.append("\n");
    return value;
}

void pdmout_head_and_model() {
    if (!g_settings.out) return;
    begin_table("KUVHEAD", {"NAME A30", "VERS A8", "USER A30"});
    g_writer.line("Morvanta/PDM");
    g_writer.line("4.0.0");
    g_writer.line("");
    end_table("KUVHEAD");

    begin_table("KUVMODL",
                {"@ N5", "OID N8", "MODL N8", "NAME A30", "CODE A30", "LABL A80", "DBMS A30", "FILE A30", "DESC TXT"});
    g_writer.line("1");
    g_writer.line("1");
    g_writer.line("1");
    g_writer.line(kProgramNameLower);
    g_writer.line(kProgramName);
    g_writer.text("Produced by ");
    g_writer.text(kProgramName);
    g_writer.text(" ");
    g_writer.line(kVersion);
    g_writer.line(g_settings.dbms_name);
    g_writer.line(g_settings.def_file);
    g_writer.text(pdmout_desc_value(desc_text()));
    end_table("KUVMODL");
}

void pdmout_tables() {
    if (!g_settings.out) return;
    begin_table("KUVTABL", {"@ N5", "OID N8", "TABL N8", "MODL N8", "NAME A30", "CODE A30", "NBRC N8"});
    walk(
        kKindTable, [](const ScanItem&) { return true; },
        [](const ScanItem& table) {
            g_writer.line("1");
            g_writer.number(table.oid);
            g_writer.number(table.oid);
            g_writer.line("1");
            g_writer.lower_line(table.name);
            g_writer.line(table.name);
            g_writer.number(as_long(table.count));
        });
    end_table("KUVTABL");
}

void pdmout_columns() {
    if (!g_settings.out) return;
    begin_table("KUVCOLN", {"@ N5", "OID N8", "COLN N8", "NAME A30", "CODE A30", "TABL N8", "DTTP A20", "MLEN N8",
                            "PREC N1", "DISP N1", "PRIM N1", "MAND N1", "NUMR N8"});
    walk(
        kKindColumn, [](const ScanItem& column) { return column.link != nullptr; },
        [](const ScanItem& column) {
            g_writer.line("1");
            g_writer.number(column.oid);
            g_writer.number(column.oid);
            g_writer.lower_line(column.name);
            g_writer.line(column.name);
            g_writer.number(column.link->oid);
            g_writer.line(column.type_text);
            g_writer.number(as_long(column.count));
            g_writer.number(column.decimals);
            g_writer.line("1");
            g_writer.number(column.flag);
            g_writer.number(column.flag);
            g_writer.number(column.position);
        });
    end_table("KUVCOLN");
}

void pdmout_indexes() {
    if (!g_settings.out) return;
    begin_table("KUVINDX", {"@ N5", "OID N8", "INDX N8", "CODE A30", "TABL N8", "UNIQ N1", "PRIM N1"});
    walk(
        kKindIndex, [](const ScanItem& index) { return index.link != nullptr; },
        [](const ScanItem& index) {
            g_writer.line("1");
            g_writer.number(index.oid);
            g_writer.number(index.oid);
            g_writer.line(index.name);
            g_writer.number(index.link->oid);
            g_writer.number(static_cast<std::int16_t>(index.count));
            g_writer.number(static_cast<std::int16_t>(index.count));
        });
    end_table("KUVINDX");
}

void pdmout_index_columns() {
    if (!g_settings.out) return;
    begin_table("KUVCIDX", {"@ N5", "OID N8", "CIDX N8", "INDX N8", "COLN N8", "NUMR N8"});
    walk(
        kKindIndexColumn, [](const ScanItem& item) { return item.link != nullptr && item.link2 != nullptr; },
        [](const ScanItem& item) {
            g_writer.line("1");
            g_writer.number(item.oid);
            g_writer.number(item.oid);
            g_writer.number(item.link->oid);
            g_writer.number(item.link2->oid);
            g_writer.number(item.position);
        });
    end_table("KUVCIDX", true);
}

void pdmout_write_all() {
    g_writer.reset();
    if (!g_settings.out) return;
    g_oid = 0;
    pdmout_head_and_model();
    pdmout_tables();
    pdmout_columns();
    pdmout_indexes();
    pdmout_index_columns();
    g_writer.flush();
}

bool pdmout_failed() { return g_writer.failed(); }

}  // namespace kordax
