// Test environment of the generator application: a temporary Windows directory, the program's
// strings, an input script for message boxes, the nine model classes registered, and the model
// freed after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/pdmodel.h"

struct Stream;

class AppEnv : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads an input script (replacing the one before) and empties the log.
    void script(const char* text);
    const std::vector<std::string>& log() const;

    std::string path(const std::string& name) const;
    void write_file(const std::string& name, const std::string& bytes) const;
    // A read stream on a file of the temporary directory holding the bytes, or on a file by path.
    Stream* open_text(const std::string& name, const std::string& bytes);
    static Stream* open_path(const std::string& path);
    // pdmodel_read_file on the file at the path (closed again), into model.
    int read_model(const std::string& file, int keep_texts, int with_xattr);

    std::string dir;
    PdmModel model{};
};

// A table of the PDM format: head, declarations, each row's value lines, end.
std::string pdm_table(const char* name, const std::vector<std::string>& decls,
                      const std::vector<std::vector<std::string>>& rows);
// The KUVHEAD table.
std::string pdm_header();

// The text of a global text handle ("" for none).
std::string gtext(HGLOBAL handle);
