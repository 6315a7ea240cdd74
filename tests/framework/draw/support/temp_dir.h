// A temporary directory for one test, removed with everything in it when the test ends. As the
// Windows directory it also holds the test's MVQLK.INI and WIN.INI while it lives.
#pragma once

#include <string>

class TempDir {
public:
    enum class Use { Plain, WindowsDirectory };

    // Makes /tmp/<stem>-XXXXXX (path() is empty when that fails).
    explicit TempDir(const char* stem, Use use = Use::Plain);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // A file in the directory.
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes the file's bytes; answers its bytes (empty when it cannot be read).
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;

private:
    std::string path_;
    Use use_;
};
