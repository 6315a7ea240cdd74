// Test environment of the generator application: the model dictionary's (a temporary Windows
// directory, the program's strings, an input script for message boxes, file helpers), the nine
// model classes registered, and the run's model freed after each test.
#pragma once

#include <string>

#include "app/pdmodel/pdmodel.h"
#include "model/support/model_env.h"

class AppEnv : public ModelEnv {
protected:
    void SetUp() override;
    void TearDown() override;

    // A read stream on a file by path.
    static Stream* open_path(const std::string& path);
    // pdmodel_read_file on the file at the path (closed again), into model.
    int read_model(const std::string& file, int keep_texts, int with_xattr);

    PdmModel model{};
};

// The KUVHEAD table.
std::string pdm_header();

// The text of a global text handle ("" for none).
std::string gtext(HGLOBAL handle);
