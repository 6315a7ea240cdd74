// The DDE conversation with PowerBuilder's import/export service (service qvt2pb, topic
// "Import/Export"). MVQLK is the client: it starts a hot advise loop on the item "Message", then
// sends three commands, each followed by a wait for the service's reply on that item:
//     Connect <profile>
//     Import <XAD file> -o<owner> -f<flags> -l<language>     (the export of attributes)
//     Export <EXA file> -o<owner> -f<flags> -l<language>     (the import of constants)
//     Stop
// A reply is a text: its kind (C for Connect, I for Import, E for Export), its status ("0"
// failure, any other character success) and a message. The service reads the command's words as
// options, so a file name, owner or profile that would add or change words is refused before the
// conversation begins.
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/gen/powerbuilder/powerbuilder.h"
#include "app/gen/kit/template_text.h"
#include "framework/base/extprog.h"
#include "framework/base/mem.h"
#include "framework/base/msgbox.h"
#include "framework/base/tmpl.h"
#include "platform/dde/dde.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/process.h"
#include "platform/user/user.h"

namespace {

constexpr UINT kService = 13051;         // "qvt2pb"
constexpr UINT kTopic = 13052;           // "Import/Export"
constexpr UINT kItem = 13053;            // "Message"
constexpr UINT kCaptionConnect = 13054;  // "Connection"
constexpr UINT kConnectCommand = 13055;  // "Connect %DBProfile%"
constexpr UINT kCaptionExport = 13056;   // "Export": a failed Import reply of the export
constexpr UINT kImportCommand = 13057;
constexpr UINT kCaptionImport = 13058;   // "Import": a failed Export reply of the import
constexpr UINT kExportCommand = 13059;
constexpr UINT kStopCommand = 13061;     // "Stop"
constexpr UINT kLanguage = 13099;        // "US"

constexpr int kNameMax = 20;             // characters of a reply's topic and item names read
constexpr DWORD kReplyMax = 200;         // bytes of a reply read
constexpr DWORD kTransactionTimeout = 5000;
constexpr UINT_PTR kWaitTimer = 203;

// One conversation's state; the dialogs are modal, so one of each kind at a time.
struct Conversation {
    Conversation(char kind, UINT caption) : reply_kind(kind), failure_caption(caption) {}
    char reply_kind;       // of the second command's reply
    UINT failure_caption;  // of a failed reply to the second command
    DWORD instance = 0;
    HCONV conv = 0;
    std::string topic, item;
    bool result = true;
    bool waiting = false;
    bool connected = false;
    bool timed_out = false;
};

Conversation g_export{'I', kCaptionExport};
Conversation g_import{'E', kCaptionImport};
Conversation* g_waiting = nullptr;  // the conversation whose wait runs

std::string resource(UINT id) {
    const MemPtr<> text(res_load_string(id));
    return text ? std::string(text.get()) : std::string();
}

std::string expanded_resource(UINT id) {
    const MemPtr<> text(res_load_expanded(id));
    return text ? std::string(text.get()) : std::string();
}

void show_reply(const char* text, UINT caption) {
    if (!*text) return;
    const std::string title = resource(caption);
    MessageBoxA(0, text, title.c_str(), MB_OK | MB_ICONSTOP);
}

HDDEDATA on_callback(Conversation& c, UINT type, HSZ hsz1, HSZ hsz2, HDDEDATA data) {
    if (type == XTYP_DISCONNECT) {
        c.conv = 0;
        c.waiting = false;
        return 0;
    }
    if (type != XTYP_ADVDATA) return 0;
    char topic[kNameMax + 1] = {};
    char item[kNameMax + 1] = {};
    DdeQueryStringA(c.instance, hsz1, topic, sizeof topic, CP_WINANSI);
    DdeQueryStringA(c.instance, hsz2, item, sizeof item, CP_WINANSI);
    if (c.topic != topic || c.item != item) return DDE_FNOTPROCESSED;
    char reply[kReplyMax + 1] = {};
    const DWORD size = DdeGetData(data, reinterpret_cast<BYTE*>(reply), kReplyMax, 0);
    reply[size] = '\0';
    // A reply without its kind and status only ends the wait.
    if (size >= 2 && std::strlen(reply) >= 2) {
        const bool ok = reply[1] != '0';
        if (reply[0] == 'C') {
            if (ok) {
                c.connected = true;
            } else {
                show_reply(reply + 2, kCaptionConnect);
                c.result = false;
            }
        } else if (reply[0] == c.reply_kind && !ok) {
            show_reply(reply + 2, c.failure_caption);
            c.result = false;
        }
    }
    c.waiting = false;
    return DDE_FACK;
}

void wait_timer_proc(HWND, UINT, UINT_PTR, DWORD) {
    if (g_waiting) g_waiting->timed_out = true;
}

// Sends the command as an execute transaction (text with its NUL) and waits for the reply. False
// when the wait ran out.
bool send_and_wait(Conversation& c, HWND parent, const std::string& command) {
    c.waiting = true;
    DWORD result = 0;
    DdeClientTransaction(reinterpret_cast<const BYTE*>(command.c_str()), static_cast<DWORD>(command.size() + 1),
                         c.conv, 0, CF_TEXT, XTYP_EXECUTE, kTransactionTimeout, &result);
    g_waiting = &c;
    const int answered = gen_pb_dde_wait(parent);
    g_waiting = nullptr;
    return answered != 0;
}

// Starts the server command (the service name when empty) and tries to connect again for a
// bounded time on the layer's clock.
HCONV start_and_connect(HWND parent, Conversation& c, const std::string& command, const std::string& service,
                        HSZ hsz_service, HSZ hsz_topic) {
    std::vector<std::string> words = prog_split_arguments(command.empty() ? service.c_str() : command.c_str());
    if (words.empty()) return 0;
    std::vector<const char*> args;
    for (std::size_t k = 1; k < words.size(); ++k) args.push_back(words[k].c_str());
    args.push_back(nullptr);
    DWORD process = 0;
    if (platform_spawn(words[0].c_str(), args.data(), &process) != 0) return 0;
    const DWORD start = platform_clock_ms();
    for (;;) {
        if (const HCONV conv = DdeConnect(c.instance, hsz_service, hsz_topic, nullptr)) return conv;
        if (platform_clock_ms() - start >= PB_START_TIMEOUT_MS) return 0;
        prog_wait_ticks(parent, 1);
    }
}

// A word of a command: no blank, no control character, no leading dash.
bool command_word(const char* text) {
    if (!text || !*text || *text == '-') return false;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p <= ' ' || *p == 0x7F) return false;
    return std::strlen(text) <= static_cast<std::size_t>(kTemplateTextMax);
}

// An owner or profile: no control character, and blanks only after its last other character (a
// blank before or inside it would split the value into words of their own).
bool command_value(const char* text) {
    const std::string s = text ? text : "";
    const std::size_t last = s.find_last_not_of(' ');
    for (std::size_t k = 0; k < s.size(); ++k) {
        const auto ch = static_cast<unsigned char>(s[k]);
        if (ch < ' ' || ch == 0x7F) return false;
        if (ch == ' ' && last != std::string::npos && k < last) return false;
    }
    return true;
}

bool check_command_fields(HWND parent, const char* file, const char* profile, const char* owner) {
    if (!command_word(file)) {
        tmpl_set_var("@FILENAME", TV_TEXT, file ? file : "");
        msg_error(parent, IDS_INVALID_FILE_NAME);
        return false;
    }
    if (!command_value(profile) || !command_value(owner)) {
        msg_error(parent, IDS_PB_DDE_TRANSACTION);
        return false;
    }
    return true;
}

// What the commands name.
struct CommandFields {
    const char* file;
    const char* profile;
    const char* owner;
    std::string flags;
};

std::string flag_letters(std::initializer_list<std::pair<int, char>> boxes) {
    std::string out;
    for (const auto& [ticked, letter] : boxes)
        if (ticked) out += letter;
    return out;
}

// The conversation of either kind; second_command is 13057 or 13059.
int converse(HWND parent, Conversation& c, PFNCALLBACK callback, const CommandFields& f, const char* server_command,
             UINT second_command) {
    if (!check_command_fields(parent, f.file, f.profile, f.owner)) return 0;
    c.result = true;
    c.conv = 0;
    c.instance = 0;
    c.timed_out = false;
    if (DdeInitializeA(&c.instance, callback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) {
        c.instance = 0;
        msg_error(parent, IDS_PB_DDE_INIT);
        return 0;
    }
    const std::string service = resource(kService);
    c.topic = resource(kTopic);
    c.item = resource(kItem);
    const HSZ hsz_service = DdeCreateStringHandleA(c.instance, service.c_str(), CP_WINANSI);
    const HSZ hsz_topic = DdeCreateStringHandleA(c.instance, c.topic.c_str(), CP_WINANSI);
    const HSZ hsz_item = DdeCreateStringHandleA(c.instance, c.item.c_str(), CP_WINANSI);
    c.conv = DdeConnect(c.instance, hsz_service, hsz_topic, nullptr);
    if (!c.conv) c.conv = start_and_connect(parent, c, server_command ? server_command : "", service, hsz_service, hsz_topic);
    DWORD ack = 0;
    if (!c.conv) {
        msg_error(parent, IDS_PB_DDE_CONNECT);
        c.result = false;
    } else if (!DdeClientTransaction(nullptr, 0, c.conv, hsz_item, CF_TEXT, XTYP_ADVSTART | XTYPF_ACKREQ,
                                     kTransactionTimeout, &ack)) {
        msg_error(parent, IDS_PB_DDE_TRANSACTION);
        c.result = false;
    } else {
        c.result = true;
        c.connected = false;
        gen_set_text_var("DBProfile", f.profile);
        bool answered = send_and_wait(c, parent, expanded_resource(kConnectCommand));
        if (answered && c.conv && c.connected) {
            gen_set_text_var("FileName", f.file);
            gen_set_text_var("Owner", f.owner);
            gen_set_text_var("Flags", f.flags.c_str());
            gen_set_text_var("Language", resource(kLanguage).c_str());
            answered = send_and_wait(c, parent, expanded_resource(second_command));
        }
        if (answered && c.conv) answered = send_and_wait(c, parent, resource(kStopCommand));
        if (!answered) {
            msg_error(parent, IDS_PB_DDE_TRANSACTION);
            c.result = false;
        }
        if (c.conv) {
            DdeClientTransaction(nullptr, 0, c.conv, hsz_item, CF_TEXT, XTYP_ADVSTOP, kTransactionTimeout, &ack);
            DdeDisconnect(c.conv);
            c.conv = 0;
        }
    }
    // Ends whatever is left of the conversation and frees the string handles.
    DdeUninitialize(c.instance);
    c.instance = 0;
    return c.result ? 1 : 0;
}

}  // namespace

HDDEDATA gen_pbg_dde_callback(UINT type, UINT, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA data, ULONG_PTR, ULONG_PTR) {
    return on_callback(g_export, type, hsz1, hsz2, data);
}

HDDEDATA gen_pbr_dde_callback(UINT type, UINT, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA data, ULONG_PTR, ULONG_PTR) {
    return on_callback(g_import, type, hsz1, hsz2, data);
}

int gen_pb_dde_wait(HWND window) {
    Conversation* c = g_waiting;
    if (!c) return 1;
    c->timed_out = false;
    const UINT_PTR timer = SetTimer(0, kWaitTimer, PB_REPLY_TIMEOUT_MS, wait_timer_proc);
    // A reply or a disconnection lowers the flag; the quit message is posted again for the loop
    // outside.
    prog_pump_until(window, [c] { return !c->waiting || c->timed_out; });
    if (timer) KillTimer(0, timer);
    const bool answered = !c->timed_out;
    c->waiting = true;
    return answered ? 1 : 0;
}

int gen_pbg_dde_import(HWND parent, PbExportOptions* options, const char* server_command) {
    if (options == nullptr) return 0;
    const std::string flags = flag_letters({{options->replace_tables, 'T'}, {options->replace_columns, 'C'},
                                            {options->replace_formats, 'F'}, {options->replace_rules, 'V'}});
    return converse(parent, g_export, gen_pbg_dde_callback, {options->xad_file, options->profile, options->catalog_owner, flags},
                    server_command, kImportCommand);
}

int gen_pbr_dde_export(HWND parent, PbImportOptions* options, const char* server_command) {
    if (options == nullptr) return 0;
    const std::string flags = flag_letters(
        {{options->import_formats, 'F'}, {options->import_rules, 'V'}, {options->import_styles, 'E'}});
    return converse(parent, g_import, gen_pbr_dde_callback, {options->exa_file, options->profile, options->catalog_owner, flags},
                    server_command, kExportCommand);
}
