// Test environment of the model dictionary.
#include "model/support/model_env.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "framework/base/path.h"
#include "framework/base/stream.h"
#include "model/objclass.h"
#include "platform/kernel/kernel.h"
#include "platform/script/script.h"
#include "resources/resources.h"

namespace {

// Gives each model test a temporary directory, the dictionary's strings and a scripted source of
// user input, and takes them down again afterwards. SetUp must run before a fixture registers
// classes or loads a script; script then replaces the input and log shows what that run wrote. The
// free functions build model-file tables as text and register object classes with default
// settings.
constexpr PlatformString S(UINT id, const char* text) {
    return {id, text, static_cast<DWORD>(std::char_traits<char>::length(text))};
}

// Input asked for beyond the script's end becomes an exception, so the test fails instead of going
// on without an answer. The fallback text is needed because std::runtime_error must not be built
// from a null pointer.
[[noreturn]] void throw_exhausted(const char* what) { throw std::runtime_error(what ? what : "script exhausted"); }

// The dictionary's strings: articles, attribute types and messages, and the test classes' names.
const PlatformString kStrings[] = {
    S(26401, "an"), S(26402, "a"), S(26403, "an"), S(26404, "a"),
    S(26405, "the"), S(26406, "the"), S(26407, "the"), S(26408, "the"),
    S(26409, "of the"), S(26410, "of the"), S(26411, "of the"), S(26412, "of the"),
    S(26413, "new"), S(26414, "new"), S(26415, "new"), S(26416, "new"),
    S(26417, "this"), S(26418, "this"), S(26419, "current"), S(26420, "current"),
    S(26701, "(Text)"), S(26702, "(Integer)"), S(26703, "(Boolean)"), S(26704, "(Real)"),
    S(26705, "(Date)"), S(26706, "(Time)"), S(26707, "(Color)"), S(26708, "(Font)"),
    S(26709, "(Font name)"), S(26710, "(Font size)"), S(26711, "(Object)"), S(26712, "(File)"),
    S(26713, "(Directory)"), S(26714, "(List of values)"),
    S(26722, "Import"), S(26723, "Export"), S(26724, "Imported"),
    S(26725, "Replace %NAME% %TYPE% '%OLD%' by '%NEW%' ?"),
    S(26726, "Replace %NAME% ?"),
    S(26758, "No constants"),
    S(26759, "Can't import '%@FILENAME%'"),
    S(IDS_TEST_MODEL, "Model"), S(IDS_TEST_TABLE, "Table"), S(IDS_TEST_COLUMN, "Column"),
    S(IDS_TEST_REFERENCE, "Reference"), S(IDS_TEST_PROPERTY, "Property"), S(IDS_TEST_TAB, "Tab"),
};

}  // namespace

// mkdtemp writes the final name over the X characters, so the template has to be a writable array
// and not a pointer to a literal.
void ModelEnv::SetUp() {
    char tmpl[] = "/tmp/mvqlk-model-XXXXXX";
    const char* made = mkdtemp(tmpl);
    ASSERT_NE(made, nullptr);
    dir = made;
    platform_set_windows_directory(dir.c_str());
    resources_install();
    platform_register_strings(kStrings, std::size(kStrings));
    script_set_exhausted_handler(throw_exhausted);
    script("");
}

// The allocation failure hook goes first, so that a failure set up by a test cannot strike during
// the clean-up. With the error_code overload, a directory that can't be removed does not throw.
void ModelEnv::TearDown() {
    platform_set_alloc_failure(nullptr);
    script_clear();
    script_clear_log_lines();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// The log is emptied with each load, so a test that runs several scripts sees only the lines of
// the latest one.
void ModelEnv::script(const char* text) {
    script_load_text(text);
    script_clear_log_lines();
}

const std::vector<std::string>& ModelEnv::log() const { return script_log_lines(); }

std::string ModelEnv::path(const std::string& name) const { return dir + "/" + name; }

// Binary mode keeps the bytes exactly as given, which matters for texts that mix "\r\n" and "\n"
// line ends.
void ModelEnv::write_file(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path(name), std::ios::binary);
    out << bytes;
}

std::string ModelEnv::read_file(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// write_file closes its stream on return, so the content is complete before the file is opened for
// reading. The caller closes the returned stream.
Stream* ModelEnv::open_text(const std::string& name, const std::string& bytes) {
    write_file(name, bytes);
    char buffer[PATH_BUF_SIZE];
    std::snprintf(buffer, sizeof buffer, "%s", path(name).c_str());
    return stream_open(0, buffer, FM_READ);
}

Stream* ModelEnv::create(const std::string& name) {
    char buffer[PATH_BUF_SIZE];
    std::snprintf(buffer, sizeof buffer, "%s", path(name).c_str());
    return stream_open(0, buffer, FM_CREATE);
}

// Values are written unchanged, one per line: each row needs as many as there are declarations,
// and a multi-line value must bring its own backslashes. Name "T", declaration "OID N8" and row
// {"7"} give the begin line, "OID N8", the data head, "7", the end line and a blank line.
std::string pdm_table(const char* name, const std::vector<std::string>& decls,
                      const std::vector<std::vector<std::string>>& rows) {
    std::string s = std::string("/BEGIN_TABLE ") + name + "\r\n";
    for (const std::string& d : decls) s += d + "\r\n";
    s += std::string("/BEGIN_DATA ") + name + "\r\n";
    for (const auto& row : rows) {
        for (const std::string& v : row) s += v + "\r\n";
    }
    return s + "/END_TABLE " + name + "\r\n\r\n";
}

// An id already registered returns its existing class and the other arguments are ignored, so
// fixtures can repeat the call. The result is looked up again because cls is a local that ends
// here.
ObjectClass* register_class(int class_id, unsigned name_string, int record_size, int member) {
    if (ObjectClass* known = objclass_find(class_id)) return known;
    ObjectClass cls;
    objclass_init_defaults(&cls);
    cls.class_id = class_id;
    cls.name_string = static_cast<std::uint16_t>(name_string);
    cls.default_name_string = static_cast<std::uint16_t>(name_string);
    // Zero or less keeps the default record size; link classes pass sizeof(LinkRecord) to get room
    // for their ends.
    if (record_size > 0) cls.record_size = static_cast<std::int16_t>(record_size);
    cls.submodel_member = member;
    objclass_register(&cls);
    return objclass_find(class_id);
}
