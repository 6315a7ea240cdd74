// The headless input script and the session log.
//
// When the environment variable MVQLK_SCRIPT names a file (script_init_from_env), or a test hands
// the layer a script (script_load_text), the layer takes its input from it whenever it needs some:
// each line is one command, a verb and its arguments, e.g.
//     dialog 10000            wait until a dialog with that template number is active
//     set 10001 model.pdm     set a control's text (the rest of the line is the text)
//     check 10005 1           set a check box
//     select 101 Arial        select a list or combo item by its text
//     click 1                 press a button (sends its click notification)
//     dblclick 101            double-click in the middle of a control (a list box: its caret item)
//     menu 11048              a menu pick
//     key F1                  a key stroke
//     mouse down left 120 80 shift   a mouse event at client X Y of the active window: down, up,
//                             move or dblclick, with left, right or middle; shift and ctrl are
//                             held from then until a mouse command without them
//     answer yes              the answer of the next message box
//     choose-file PATH        the answer of the next file or directory chooser
//     size 640 480            size the active window (width and height of the whole window)
//     printer-setup ok paper 9 orientation landscape   the answer of the next printer set-up
//     close                   WM_CLOSE to the active window
// Blank lines and lines starting with '#' are skipped. Words are separated by blanks and tabs;
// leading and trailing blanks of a line (and a CR before its LF) are not part of it.
// A script file in UTF-8 is converted to the layer's ANSI code page (CP1252) when it is loaded
// (characters without an ANSI code become '?'); a file that is not valid UTF-8 is taken as ANSI.
// script_load_text takes its text as ANSI already.
//
// Every message box, help call and chooser writes one line to the log (standard error, or the file
// named by MVQLK_LOG), e.g. "box <caption> | <text> | <answer>". Without a script and a log file,
// standard error is the terminal of a person: the beeps ("beep 48") are left out there. Lines are
// given in ANSI and written in UTF-8; the log file is emptied when it is set.
//
// A modal loop that needs input and has none left calls script_exhausted. When a script was
// given and has run out, by default it writes a clear error to the log and standard error and
// ends the program with exit code 3 instead of hanging. When no script was given (mvqlk started
// in a terminal without a display), it shows what was to be answered (a message box's caption
// and text) on standard error, then one line saying how to give a display or a script, and ends
// the program with exit code 1.
// A script command that the program cannot carry out (a control it does not have, an answer that
// is not one of the box's buttons) ends it the same way through script_fail.
// Tests may install their own handler (which must not return normally: throw or longjmp).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ScriptCommand {
    std::string verb;               // first word, lower case
    std::vector<std::string> args;  // the words after the verb
    std::string rest;               // everything after the verb, leading blanks removed
    int line = 0;                   // 1-based line number in the script
};

// Loading. A new script replaces the one before; script_clear removes it.
bool script_init_from_env();              // reads MVQLK_SCRIPT and MVQLK_LOG; 1 when a script was loaded
bool script_load_file(const char* path);  // an ANSI name; 0 when the file cannot be read
void script_load_text(const char* text);
void script_clear();
bool script_active();                     // a script is loaded (it may be used up)

// Reading commands.
bool script_peek(ScriptCommand& out);                    // next command, not consumed
bool script_next(ScriptCommand& out);                    // next command, consumed
bool script_take(const char* verb, ScriptCommand& out);  // consumed only when its verb matches
// The text of a command after its verb and the given number of further words, leading blanks
// removed: for "set 10001 my model.pdm", script_text_after(cmd, 1) is "my model.pdm".
std::string script_text_after(const ScriptCommand& cmd, std::size_t words);

// The log.
void script_set_log_file(const char* path);  // an ANSI name; null: back to standard error
void script_log(const std::string& line);    // writes line + "\n"
// Tests: every line logged is also kept here until cleared.
const std::vector<std::string>& script_log_lines();
void script_clear_log_lines();

// Input needed and none left (or a command of the wrong kind where one was needed). what names
// who needs it ("message box \"Question\"", "file chooser"); the error says why the script cannot
// give it: "error: <what> needs input from the script and the script run.txt is used up after line 4".
// shown is what a person would have been asked (a box's caption and text, lines apart), for the
// terminal when no script was given; it may be empty.
using ScriptExhaustedHandler = void (*)(const char* what);
[[noreturn]] void script_exhausted(const char* what, const std::string& shown = std::string());
// A command of the script that cannot be carried out: the error is "error: <problem>". The handler
// is called with the problem.
[[noreturn]] void script_fail(const std::string& problem);
ScriptExhaustedHandler script_set_exhausted_handler(ScriptExhaustedHandler h);  // returns the old one
