// The internal text dialogs, the editor settings dialog and the preview, run through the input
// script; the descriptions and annotations of objects edited from the object dialogs.
#include <cstring>
#include <string>

#include "framework/base/gtext.h"
#include "framework/base/settings.h"
#include "framework/window/bmpbtn.h"
#include "framework/window/framectl.h"
#include "model/dataset.h"
#include "model/dslist.h"
#include "model/objdlg.h"
#include "model/object.h"
#include "model/support/model_env.h"
#include "model/textedit.h"
#include "platform/kernel/memory.h"
#include "platform/user/user.h"

namespace {

// Runs the text dialogs without a user: a test gives script() the lines that stand for typing and
// clicks, calls the dialog function, then compares its answer, the text left behind and the log.
// TextDialogs owns the block text_ and drops remembered editor settings before and after a test,
// so one test's editor cannot reach the next. ObjectTexts adds a model object and a list whose
// single row points to it, for calls on the current row. text_of shows a null handle as "<null>"
// and copies the text before unlocking, because the pointer holds only while the block is locked.
std::string text_of(HGLOBAL block) {
    if (!block) return "<null>";
    const auto* p = static_cast<const char*>(GlobalLock(block));
    std::string s = p;
    GlobalUnlock(block);
    return s;
}

class TextDialogs : public ModelEnv {
protected:
    void SetUp() override {
        ModelEnv::SetUp();
        framectl_register_class(0);
        bmpbtn_register_class(0);
        // Settings remembered from an earlier test are dropped here, so the 0 written next is what
        // the first dialog reads and the internal editor runs.
        textedit_forget_settings();
        settings_set_bool("UseTextEditor", 0);
    }
    void TearDown() override {
        if (text_) GlobalFree(text_);
        textedit_forget_settings();
        ModelEnv::TearDown();
    }
    // Looks for a part of a line anywhere in the log. script() empties the log, so a hit belongs
    // to the script loaded last.
    bool logged(const char* part) const {
        for (const std::string& line : log())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    // The dialogs get the address of this handle and may replace or free the block; TearDown frees
    // whatever it holds at the end.
    HGLOBAL text_ = 0;
};

// The answer is 1 when the text was stored and 0 when it was not. Emptying "old" counts as
// storing, while OK on a text that was null and stays empty gives 0.
TEST_F(TextDialogs, OkStoresTheTextCancelKeepsIt) {
    struct Case {
        const char* start;  // null: no text
        const char* script;
        int result;
        const char* after;
    };
    const Case cases[] = {
        {"old", "dialog 20004\nset 20022 new text\nclick 20001\n", 1, "new text"},
        {"old", "dialog 20004\nset 20022 new text\nclick 2\n", 0, "old"},
        {"old", "dialog 20004\nset 20022 new text\nkey Escape\n", 0, "old"},
        // An emptied text frees the handle; an empty text with no handle changes nothing.
        {"old", "dialog 20004\nset 20022 \nclick 20001\n", 1, "<null>"},
        {nullptr, "dialog 20004\nclick 20001\n", 0, "<null>"},
        {nullptr, "dialog 20004\nset 20022 first\nclick 20001\n", 1, "first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Frees what the case before left, such as the "new text" block of the first case. After
        // the emptied text the handle is null, so nothing is freed twice.
        if (text_) GlobalFree(text_);
        text_ = c.start ? gtext_from_str(c.start) : 0;
        script(c.script);
        EXPECT_EQ(c.result, textedit_edit_description(0, &text_, 0));
        EXPECT_EQ(c.after, text_of(text_));
    }
    // Without a place for a handle there is nothing to edit, and the call answers 0.
    EXPECT_EQ(0, textedit_edit_description(0, nullptr, 0));
}

// The caret starts before "ab", so two Returns put two line ends in front of it. Had Return
// pressed the default button, the dialog would have closed with no line end added.
TEST_F(TextDialogs, EnterBreaksTheLineAndDoesNotClose) {
    text_ = gtext_from_str("ab");
    script("dialog 20005\nkey Return\nkey Return\nclick 20001\n");
    ASSERT_EQ(1, textedit_edit_text(0, &text_, 0));
    EXPECT_EQ("\r\n\r\nab", text_of(text_));
    // The small dialog works the same and never goes to the external editor.
    settings_set_bool("UseTextEditor", 1);
    // Without this the value 0 read by the first dialog would still hold, and the new setting
    // would not be put to the test.
    textedit_forget_settings();
    script("dialog 20006\nkey Return\nclick 20001\n");
    ASSERT_EQ(1, textedit_run_text_dialog(0, &text_));
    EXPECT_EQ("\r\n\r\n\r\nab", text_of(text_));
}

// The steps build on one another: the third dialog resets what the second wrote, and the last one
// checks that those defaults survive a Cancel.
TEST_F(TextDialogs, SettingsDialogChecksAndWritesTheEditors) {
    // The script-file editor's command is required even with the internal editor.
    script("dialog 20022\nset 106 \nclick 1\nanswer ok\nclick 2\n");
    // The refused OK leaves the dialog open, so the script still needs click 2 to end it, which
    // gives the 0.
    EXPECT_EQ(0, textedit_run_settings_dialog(0));
    EXPECT_TRUE(logged("Value must be entered."));
    // The external editor needs its command; then everything is written.
    script("dialog 20022\nclick 101\nset 103 \nclick 1\nanswer ok\nset 102 Sed\nset 103 sed -i s/a/b/\n"
           "set 105 Vi\nset 106 vi\nclick 1\n");
    ASSERT_EQ(1, textedit_run_settings_dialog(0));
    char value[130] = {};
    // The default passed is the opposite of the expected value here and in the later checks of
    // this key, so a missing entry cannot pass for a written one.
    EXPECT_EQ(1, settings_get_bool("UseTextEditor", 0));
    settings_get_string("TextEditorExe", value, sizeof value, "");
    EXPECT_STREQ("sed -i s/a/b/", value);
    settings_get_string("FileEditorName", value, sizeof value, "");
    EXPECT_STREQ("Vi", value);
    // No forget call comes before this line, so the dialog must have renewed the settings in use
    // as well as the stored ones.
    EXPECT_TRUE(textedit_settings()->use_external);
    EXPECT_STREQ("vi", textedit_settings()->file_editor_exe);
    // Default: the internal editor and the default programs.
    script("dialog 20022\nclick 108\nclick 1\n");
    ASSERT_EQ(1, textedit_run_settings_dialog(0));
    EXPECT_EQ(0, settings_get_bool("UseTextEditor", 1));
    settings_get_string("FileEditorExe", value, sizeof value, "");
    EXPECT_STREQ("notepad.exe", value);
    // Cancel writes nothing.
    script("dialog 20022\nclick 101\nclick 2\n");
    EXPECT_EQ(0, textedit_run_settings_dialog(0));
    EXPECT_EQ(0, settings_get_bool("UseTextEditor", 1));
}

TEST_F(TextDialogs, PreviewShowsTheTextInTheScriptFont) {
    script("dialog 20024\nclick 2\n");
    // The preview answers 1 although it was closed with the Cancel id.
    EXPECT_EQ(1, textedit_run_preview(0, 0, "line 1\r\nline 2"));
    // Apply and refresh on a control of our own: the setting's font, and no new reference when
    // the control has it already.
    const HWND host = CreateWindowExA(0, "Static", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0, nullptr);
    // For a child window the menu argument carries the control id, by which SendDlgItemMessageA
    // finds the edit field below.
    CreateWindowExA(0, "Edit", "", WS_CHILD | ES_MULTILINE, 0, 0, 200, 100, host, static_cast<HMENU>(TEXTEDIT_EDIT), 0,
                    nullptr);
    textedit_apply_script_font(host, 0);
    // WM_GETFONT answers 0 while a control still has the system font, so a handle other than 0
    // shows that a font was set.
    const HFONT font = static_cast<HFONT>(SendDlgItemMessageA(host, TEXTEDIT_EDIT, WM_GETFONT, 0, 0));
    ASSERT_NE(HFONT(0), font);
    settings_set_string("ScriptFont", "Courier New,20,N");
    textedit_refresh_script_font(host, 0);
    // The first font was applied before ScriptFont was set, so an unchanged handle also shows that
    // "Courier New,20,N" is the default.
    EXPECT_EQ(font, static_cast<HFONT>(SendDlgItemMessageA(host, TEXTEDIT_EDIT, WM_GETFONT, 0, 0)));
    settings_set_string("ScriptFont", "Arial,24,B");
    textedit_refresh_script_font(host, 0);
    EXPECT_NE(font, static_cast<HFONT>(SendDlgItemMessageA(host, TEXTEDIT_EDIT, WM_GETFONT, 0, 0)));
    DestroyWindow(host);
}

constexpr std::int32_t kTable = 34;
constexpr int kName = 1;
constexpr int kFlag = 2;
constexpr int kList = 101;

class ObjectTexts : public TextDialogs {
protected:
    void SetUp() override {
        TextDialogs::SetUp();
        register_class(kTable, IDS_TEST_TABLE);
        root_ = model_create(0, 0, kTable);
        object_ = obj_create(root_, kTable);
        obj_set_name(object_, "Clients");
        // Starting from 0 makes sure that an OBJ_MODIFIED bit seen later comes from the edit.
        object_->state = 0;
        host_ = CreateWindowExA(0, "Static", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0, nullptr);
        CreateWindowExA(0, "ListBox", "", WS_CHILD | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 0, 0, 200, 100, host_,
                        static_cast<HMENU>(kList), 0, nullptr);
        const DatasetColumnSpec layout[] = {{"Number", CT_ORDER, 0}, {"Name", CT_TEXT, 30}, {"Note", CT_FLAG, 1}};
        ds_ = ds_create_layout(layout);
        ds_->sort_column = -1;
        DatasetRow* row = ds_row_new(ds_);
        ds_row_set_text(row, kName, "Clients");
        ds_row_set_flag(row, kFlag, 0);
        // This link leads the calls on the current row from the list to the object.
        row->object = object_;
        ds_append_row(ds_, row);
        dslist_attach(host_, kList, ds_);
        dslist_show_row(host_, kList, 0);
    }
    void TearDown() override {
        // Takes the window and the list id, so it has to come before DestroyWindow. The model goes
        // after both, since the row points to its object.
        objdlg_release(host_, kList);
        DestroyWindow(host_);
        model_destroy(root_);
        model_free(root_);
        TextDialogs::TearDown();
    }
    Model* root_ = nullptr;
    ModelObject* object_ = nullptr;
    HWND host_ = 0;
    Dataset* ds_ = nullptr;
};

// An unchanged text confirmed with OK answers 1 and yet leaves the object unmarked, so the answer
// alone does not tell whether something changed.
TEST_F(ObjectTexts, OnlyAChangedTextMarksTheObject) {
    object_->description = gtext_from_str("same");
    script("dialog 20004\nclick 20001\n");
    EXPECT_EQ(1, objdlg_edit_description(0, object_, 26004, nullptr));
    EXPECT_EQ(0u, object_->state & OBJ_MODIFIED);
    script("dialog 20004\nset 20022 other\nclick 20001\n");
    EXPECT_EQ(1, objdlg_describe_current(host_, kList, kName, 26004));
    EXPECT_EQ("other", text_of(object_->description));
    EXPECT_NE(0u, object_->state & OBJ_MODIFIED);
    EXPECT_EQ(0, objdlg_edit_description(0, nullptr, 26004, nullptr));
}

// The cases share one object and run in order. "a note" gives it an annotation, so "a change"
// finds one already; the emptied text then lets "again" raise the flag to 1.
TEST_F(ObjectTexts, TheAnnotationFlagFollowsTheText) {
    struct Case {
        int flag_column;
        const char* typed;
        int flag;
    };
    const Case cases[] = {
        {0, "a note", 0},       // no flag column: the row stays as it was
        {kFlag, "a change", 0},  // it had an annotation already: nothing to show anew
        {kFlag, "", 0},          // emptied
        {kFlag, "again", 1},     // annotated again: the flag is set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        script((std::string("dialog 20004\nset 20022 ") + c.typed + "\nclick 20001\n").c_str());
        EXPECT_EQ(1, objdlg_annotate_current(host_, kList, kName, c.flag_column, 26005));
        // Starts at -1, so a flag that could not be read matches neither 0 nor 1.
        int flag = -1;
        ds_row_get_flag(ds_row(ds_, 0), kFlag, &flag);
        EXPECT_EQ(c.flag, flag);
    }
}

}  // namespace
