// Test environment of the Progress generator: the application's environment with the current
// directory moved to a folder of its own (trigger and include files are made there), the
// program-wide include counter reset, and helpers to run the generator and read what it wrote.
#pragma once

#include <map>
#include <string>

#include "app/gen/progress/progress.h"
#include "app/support/app_env.h"

class ProgressEnv : public AppEnv {
protected:
    void SetUp() override;
    void TearDown() override;

    // Options for the model file and out/<df>.
    ProgressOptions options(const std::string& model_file, bool integrity, bool version7,
                            const std::string& df = "model.df") const;
    // Every file of the output folder by name.
    std::map<std::string, std::string> outputs() const;
    std::string out_dir;

private:
    std::string saved_cwd_;
};

// The bytes of a file ("" when it cannot be read).
std::string read_bytes(const std::string& path);
