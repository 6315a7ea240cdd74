/*
 * Turns script text into a list of commands that callers consume in order, and carries the session
 * log and the exits for failed input. Text from a file is brought to ANSI, then parsed in one go;
 * after that an index moves forward through the list as commands are taken. Loading, reading,
 * logging and the error exits share one state object without a lock, so callers are expected to
 * stay on one thread. The log works with or without a script, and the error exits use the index,
 * the last consumed line and the source name to say where input failed.
 */
#include "platform/script/script.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/kernel/codepage.h"
#include "platform/kernel/cp1252.h"
#include "platform/kernel/filename.h"

namespace {

struct ScriptState {
    bool active = false;
    std::string source = "script";     // where the commands came from, for messages
    std::vector<ScriptCommand> commands;
    std::size_t next = 0;              // index of the next command
    int last_taken_line = 0;           // line of the last command consumed
    std::FILE* log_file = nullptr;     // null: standard error
    std::vector<std::string> kept;     // every line logged, for tests
    ScriptExhaustedHandler handler = nullptr;

    // Runs during static destruction, which std::exit also triggers, so the error exits need not
    // close the log themselves.
    ~ScriptState() {
        if (log_file) std::fclose(log_file);
    }
};

ScriptState& state() {
    // Built on first use, so a call from another file's static initialiser still finds a
    // constructed state.
    static ScriptState s;
    return s;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view skip_blanks(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    return s;
}

std::string_view skip_word(std::string_view s) {
    while (!s.empty() && !is_blank(s.front())) s.remove_prefix(1);
    return s;
}

// Folds A to Z alone, independent of the locale; CP1252 letters above 127 stay as they are.
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Parsed verbs are lower case already; folding both sides lets a caller pass its verb in either
// case.
bool same_verb(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

std::vector<ScriptCommand> parse(std::string_view text) {
    std::vector<ScriptCommand> commands;
    int line_number = 0;
    // The bound is <= so that a last line without a newline is handled by the same path. Text
    // ending in a newline gives one more empty line, which is skipped below.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = trim(text.substr(start, end - start));
        start = end + 1;
        // Counted before the skip, so blank lines and comments keep the numbers in error messages
        // equal to those of the script.
        ++line_number;
        if (line.empty() || line.front() == '#') continue;

        ScriptCommand cmd;
        cmd.line = line_number;
        std::string_view after_verb = skip_word(line);
        // The verb's length is the line's minus what follows it. "Set 10001 my model.pdm" has 22
        // characters and 19 remain after the verb, so the first 3 give "set".
        for (char c : line.substr(0, line.size() - after_verb.size())) cmd.verb += ascii_lower(c);
        // Kept beside args because splitting loses the spacing: a text with two blanks between
        // words survives here only.
        cmd.rest = std::string(skip_blanks(after_verb));
        for (std::string_view words = skip_blanks(after_verb); !words.empty(); words = skip_blanks(words)) {
            std::string_view tail = skip_word(words);
            cmd.args.emplace_back(words.substr(0, words.size() - tail.size()));
            words = tail;
        }
        commands.push_back(std::move(cmd));
    }
    return commands;
}

// UTF-8 to ANSI when the whole text is valid UTF-8; otherwise the bytes are kept as they are.
std::string script_text_to_ansi(const std::string& bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        char32_t u = 0;
        // One invalid sequence anywhere keeps the whole text as ANSI, so a file is not converted
        // in part. Plain ASCII passes the check and is the same in both encodings.
        if (!cp1252::utf8_decode(bytes, pos, u)) return bytes;
    }
    return utf8_to_cp1252(bytes);
}

void load_commands(std::string_view text, std::string source) {
    ScriptState& s = state();
    s.commands = parse(text);
    s.next = 0;
    s.last_taken_line = 0;
    s.source = std::move(source);
    // Set even when the text held no command: such a script counts as used up, not as absent,
    // which decides between exit codes 3 and 1 in script_exhausted.
    s.active = true;
}

// Without a script and a log file, standard error is a person's terminal: a beep is a sound for
// that person, not a line to read, and is kept for tests alone.
bool is_beep(const std::string& line) { return line.rfind("beep ", 0) == 0; }

void write_to_log(const std::string& line) {
    if (!state().log_file && !state().active && is_beep(line)) return;
    std::FILE* out = state().log_file ? state().log_file : stderr;
    std::string utf8 = cp1252_to_utf8(line);
    utf8 += '\n';
    std::fwrite(utf8.data(), 1, utf8.size(), out);
    // Flushed after each line, so what was logged has left the program's buffer even if it ends
    // abruptly.
    std::fflush(out);
}

}  // namespace

bool script_init_from_env() {
    // The log is set before the script is looked at, and stays set when no script is named or it
    // cannot be read.
    if (const std::string log = platform_environment_path("MVQLK_LOG"); !log.empty()) script_set_log_file(log.c_str());
    const std::string path = platform_environment_path("MVQLK_SCRIPT");
    if (path.empty()) return false;
    if (script_load_file(path.c_str())) return true;
    std::fprintf(stderr, "mvqlk: cannot read the input script %s\n", cp1252_to_utf8(path).c_str());
    return false;
}

bool script_load_file(const char* path) {
    if (!path) return false;
    std::string name;
    if (!filename_to_system(path, name)) return false;
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    // Reached only after the whole file was read, so a failed load leaves the earlier script and
    // its position in place. The ANSI path, not the system name, becomes the source shown in
    // messages.
    load_commands(script_text_to_ansi(bytes), path);
    return true;
}

void script_load_text(const char* text) { load_commands(text ? text : "", "script"); }

void script_clear() {
    ScriptState& s = state();
    s.commands.clear();
    s.next = 0;
    s.last_taken_line = 0;
    s.active = false;
}

bool script_active() { return state().active; }

// Hands out a copy; out is left untouched when no command remains.
bool script_peek(ScriptCommand& out) {
    const ScriptState& s = state();
    if (s.next >= s.commands.size()) return false;
    out = s.commands[s.next];
    return true;
}

bool script_next(ScriptCommand& out) {
    if (!script_peek(out)) return false;
    ScriptState& s = state();
    // Remembered apart from the index, since the index counts commands and not lines;
    // script_exhausted reports it once the list is used up.
    s.last_taken_line = out.line;
    ++s.next;
    return true;
}

bool script_take(const char* verb, ScriptCommand& out) {
    // Peeks into a local, so a verb that does not match changes neither out nor the position.
    ScriptCommand cmd;
    if (!verb || !script_peek(cmd) || !same_verb(cmd.verb, verb)) return false;
    return script_next(out);
}

std::string script_text_after(const ScriptCommand& cmd, std::size_t words) {
    std::string_view text = skip_blanks(cmd.rest);
    // Asking for more words than there are gives an empty string. Blanks inside the remaining text
    // are kept.
    for (std::size_t i = 0; i < words && !text.empty(); ++i) text = skip_blanks(skip_word(text));
    return std::string(text);
}

void script_set_log_file(const char* path) {
    ScriptState& s = state();
    // The old file is closed before the new one is opened, so naming the same file again empties
    // it. If opening fails the pointer stays null and logging goes to standard error.
    if (s.log_file) {
        std::fclose(s.log_file);
        s.log_file = nullptr;
    }
    if (!path) return;
    s.log_file = platform_file_fopen(path, "wb");
    if (!s.log_file)
        std::fprintf(stderr, "mvqlk: cannot write the log file %s; logging to standard error\n", cp1252_to_utf8(path).c_str());
}

void script_log(const std::string& line) {
    // Kept before writing, so tests see a beep that write_to_log leaves out on a terminal.
    state().kept.push_back(line);
    write_to_log(line);
}

// Refers to the live list: later logging adds to it and clearing empties it, so copy what must
// outlast either.
const std::vector<std::string>& script_log_lines() { return state().kept; }

void script_clear_log_lines() { state().kept.clear(); }

ScriptExhaustedHandler script_set_exhausted_handler(ScriptExhaustedHandler h) {
    ScriptExhaustedHandler old = state().handler;
    state().handler = h;
    return old;
}

namespace {

// Logs the error (and shows it on standard error when the log is a file) and ends the program.
[[noreturn]] void end_with_error(const std::string& message) {
    // The log already went to standard error when no file is set; the test below avoids printing
    // the message twice.
    ScriptState& s = state();
    script_log(message);
    if (s.log_file) {
        std::string utf8 = cp1252_to_utf8(message);
        std::fprintf(stderr, "mvqlk: %s\n", utf8.c_str());
    }
    std::fflush(nullptr);
    std::exit(3);
}

// Started in a terminal, with neither a display nor a script: the person reads what the program
// wanted to ask and how to let it ask. The log file, when one is set, gets the same lines.
[[noreturn]] void end_without_script(const char* need, const std::string& shown) {
    std::string text;
    // Ends each line with a plain newline: "a\r\nb" becomes "a\nb\n". An empty text adds nothing.
    for (std::size_t start = 0; start < shown.size();) {
        std::size_t end = shown.find('\n', start);
        if (end == std::string::npos) end = shown.size();
        std::string_view line(shown.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        text.append(line).append("\n");
        start = end + 1;
    }
    text += "mvqlk: ";
    text += need;
    text += " needs input, and there is no display or input script to give it: run mvqlk on a desktop (DISPLAY) or with "
            "an input script (MVQLK_SCRIPT=file)\n";
    const std::string utf8 = cp1252_to_utf8(text);
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    if (ScriptState& s = state(); s.log_file) std::fwrite(utf8.data(), 1, utf8.size(), s.log_file);
    std::fflush(nullptr);
    std::exit(1);
}

}  // namespace

[[noreturn]] void script_fail(const std::string& problem) {
    ScriptState& s = state();
    if (s.handler) s.handler(problem.c_str());  // a handler that returns falls through to the default
    end_with_error("error: " + problem);
}

[[noreturn]] void script_exhausted(const char* what, const std::string& shown) {
    ScriptState& s = state();
    const char* need = what && *what ? what : "input";
    if (s.handler) s.handler(need);  // a handler that returns falls through to the default
    // Tested after the handler, so an installed handler sees both cases, with and without a
    // script.
    if (!s.active) end_without_script(need, shown);

    std::ostringstream message;
    message << "error: " << need << " needs input from the script and ";
    ScriptCommand cmd;
    // Peeking leaves the refused command in place. A command still waiting means the wrong kind
    // was found; otherwise the list has run out.
    if (script_peek(cmd)) {
        message << "the next command, line " << cmd.line << " of " << s.source << " (\"" << cmd.verb
                << (cmd.rest.empty() ? "" : " ") << cmd.rest << "\"), is not of the kind needed";
    } else {
        message << "the script " << s.source << " is used up";
        // Zero means that no command was consumed, for example in a script of comments alone, so
        // no line is named.
        if (s.last_taken_line > 0) message << " after line " << s.last_taken_line;
    }
    end_with_error(message.str());
}
