// The common dialogs: the open / save file dialog (with its hook procedure and standard child
// controls) and the colour dialog. Headless, both are answered by the input script:
//     choose-file PATH     the file (or directory) chosen; without a path: Cancel
//     choose-color R G B   the colour chosen (decimal components); "choose-color cancel": Cancel
// and each chooser writes one line to the session log:
//     file <title> | <path or cancel>
//     color <r g b or cancel>
// The file dialog is a real modal dialog of the layer: the other script commands (set, click,
// select) reach its controls too, and a hook procedure sees its messages.
#pragma once

#include "platform/types.h"
#include "platform/user/user.h"

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using LPCCHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;       // pairs of display text and pattern, each ended by 0, then 0
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;       // 1-based
    LPSTR lpstrFile;          // in: proposed name; out: the full path
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;     // out: the name without its directory
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
constexpr DWORD OFN_ENABLETEMPLATEHANDLE = 0x00000080;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_SHAREAWARE = 0x00004000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_NOTESTFILECREATE = 0x00010000;

// Standard control ids of the file dialog.
constexpr int chx1 = 0x0410;     // read-only check box
constexpr int psh14 = 0x040D;    // network button
constexpr int psh15 = 0x040E;
constexpr int pshHelp = psh15;   // help button
constexpr int stc1 = 0x0440;     // current directory
constexpr int stc2 = 0x0441;     // "List files of type" label
constexpr int stc3 = 0x0442;     // "File name" label
constexpr int stc4 = 0x0443;     // "Drives" label
constexpr int stc5 = 0x0444;     // "Directories" label
constexpr int lst1 = 0x0460;     // file list
constexpr int lst2 = 0x0461;     // directory list
constexpr int cmb1 = 0x0470;     // file type combo box
constexpr int cmb2 = 0x0471;     // drives combo box
constexpr int edt1 = 0x0480;     // file name

BOOL GetOpenFileNameA(OPENFILENAMEA* ofn);
BOOL GetSaveFileNameA(OPENFILENAMEA* ofn);

struct CHOOSECOLORA {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors;  // 16 custom colours
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
constexpr DWORD CC_SHOWHELP = 0x00000008;
constexpr DWORD CC_ENABLEHOOK = 0x00000010;
constexpr DWORD CC_SOLIDCOLOR = 0x00000080;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

BOOL ChooseColorA(CHOOSECOLORA* cc);

// The reason the last chooser answered 0 (0: the user cancelled).
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;
DWORD CommDlgExtendedError();
