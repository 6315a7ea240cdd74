// External editing through a temporary file: real programs (sed) change the text, empty it or
// break the marker, a missing program leaves the text alone, and no temporary file is left.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/base/gtext.h"
#include "framework/base/settings.h"
#include "model/support/model_env.h"
#include "model/textedit.h"
#include "platform/kernel/memory.h"

namespace {

class ExternalEditor : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        old_tmp_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        setenv("TMPDIR", dir.c_str(), 1);
        textedit_forget_settings();
        settings_set_bool("UseTextEditor", 1);
    }
    void TearDown() override {
        if (text_) GlobalFree(text_);
        if (old_tmp_.empty()) unsetenv("TMPDIR");
        else setenv("TMPDIR", old_tmp_.c_str(), 1);
        textedit_forget_settings();
        ModelEnv::TearDown();
    }
    // An editor that takes a moment, as editors do (a program that ends at once is gone before
    // its window is looked for): sed with the arguments given, the file name last.
    void editor(const char* command) {
        const std::string wrapper = dir + "/slow-sed";
        std::FILE* f = std::fopen(wrapper.c_str(), "w");
        std::fputs("#!/bin/sh\nsleep 0.3\nexec sed \"$@\"\n", f);
        std::fclose(f);
        chmod(wrapper.c_str(), 0755);
        std::string line = command;
        if (line.rfind("sed ", 0) == 0) line = wrapper + line.substr(3);
        settings_set_string("TextEditorExe", line.c_str());
        textedit_forget_settings();
    }
    std::string text() {
        if (!text_) return "<null>";
        const char* p = static_cast<const char*>(GlobalLock(text_));
        std::string s = p;
        GlobalUnlock(text_);
        return s;
    }
    int temp_files() {
        int n = 0;
        if (DIR* d = opendir(dir.c_str())) {
            while (const dirent* e = readdir(d))
                if (std::strncmp(e->d_name, "QVT", 3) == 0) ++n;
            closedir(d);
        }
        return n;
    }

    std::string old_tmp_;
    HGLOBAL text_ = 0;
};

TEST_F(ExternalEditor, TheEditorsChangesComeBack) {
    editor("sed -i s/old/new/");
    text_ = gtext_from_str("an old text\r\nold again\r\n\\");
    ASSERT_EQ(1, textedit_edit_external(0, &text_));
    EXPECT_EQ("an new text\r\nnew again", text());  // the trailing line end and backslash were not written
    EXPECT_EQ(0, temp_files());
}

TEST_F(ExternalEditor, AnEmptiedFileGivesANullText) {
    editor("sed -i 2,$d");
    text_ = gtext_from_str("some text");
    ASSERT_EQ(1, textedit_edit_external(0, &text_));
    EXPECT_EQ("<null>", text());
    // A null text gives the marker alone, and back comes a null text.
    ASSERT_EQ(1, textedit_edit_external(0, &text_));
    EXPECT_EQ("<null>", text());
    EXPECT_EQ(0, temp_files());
}

TEST_F(ExternalEditor, LongLinesAreBrokenAndMarkersChecked) {
    editor("sed -i s/^x//");
    const std::string long_line = std::string(200, 'a') + " " + std::string(100, 'b');
    text_ = gtext_from_str(long_line.c_str());
    ASSERT_EQ(1, textedit_edit_external(0, &text_));
    EXPECT_EQ(std::string(200, 'a') + "\r\n " + std::string(100, 'b'), text());  // the blank starts the next line
    // A marker in other letter case is a format error: the text stays.
    editor("sed -i 1s/QVT/qvt/");
    script("answer ok\n");
    EXPECT_EQ(0, textedit_edit_external(0, &text_));
    ASSERT_FALSE(log().empty());
    EXPECT_NE(std::string::npos, log().back().find("File format error"));
    EXPECT_EQ(std::string(200, 'a') + "\r\n " + std::string(100, 'b'), text());
    EXPECT_EQ(0, temp_files());
}

TEST_F(ExternalEditor, AMissingProgramLeavesTheText) {
    editor("no-such-editor-here --wait");
    text_ = gtext_from_str("kept");
    script("answer ok\n");
    EXPECT_EQ(0, textedit_edit_external(0, &text_));
    EXPECT_EQ("kept", text());
    EXPECT_NE(std::string::npos, log().back().find("Can't execute the program"));
    EXPECT_EQ(0, temp_files());
    // Without the external editor the internal dialog edits the text.
    settings_set_bool("UseTextEditor", 0);
    textedit_forget_settings();
    script("dialog 20004\nclick 2\n");
    EXPECT_EQ(0, textedit_edit_description(0, &text_, 0));
    EXPECT_EQ("kept", text());
}

}  // namespace
