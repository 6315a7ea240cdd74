// Test environment of the model dictionary: a temporary Windows directory, the program's strings
// plus the dictionary's own, an input script for message boxes, and small file helpers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct Stream;

class ModelEnv : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads an input script (replacing the one before) and empties the log.
    void script(const char* text);
    const std::vector<std::string>& log() const;

    std::string path(const std::string& name) const;
    void write_file(const std::string& name, const std::string& bytes) const;
    std::string read_file(const std::string& name) const;
    // A stream on a file of the temporary directory holding the bytes (read only).
    Stream* open_text(const std::string& name, const std::string& bytes);
    // A new empty file opened for writing and reading.
    Stream* create(const std::string& name);

    std::string dir;
};

// A table of the PDM format: head, declarations, each row's value lines (CR LF), end.
std::string pdm_table(const char* name, const std::vector<std::string>& decls,
                      const std::vector<std::vector<std::string>>& rows);

// String ids of the object classes that the tests register.
inline constexpr unsigned IDS_TEST_MODEL = 29001;
inline constexpr unsigned IDS_TEST_TABLE = 29002;
inline constexpr unsigned IDS_TEST_COLUMN = 29003;
inline constexpr unsigned IDS_TEST_REFERENCE = 29004;
inline constexpr unsigned IDS_TEST_PROPERTY = 29005;
inline constexpr unsigned IDS_TEST_TAB = 29006;

// Registers a class with the defaults, the given id, name string and record size (0: plain
// object); answers its table row.
struct ObjectClass;
ObjectClass* register_class(int class_id, unsigned name_string, int record_size = 0, int member = 1);
