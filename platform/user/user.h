// The window system of the platform layer (USER), with the Win32 names and standard values:
// window classes and windows, the message queue and timers on the virtual clock, hooks, focus,
// capture, key state, cursors and caret, scroll bars, painting, menus and accelerators, dialogs
// and the standard controls, MDI, the clipboard, message boxes and help.
//
// Headless: whenever a message loop finds nothing to do, it takes the next command of the input
// script (platform/script/script.h) and turns it into messages for the active window or dialog;
// message boxes and help calls write one line to the session log. Drawing goes to one raster
// surface per top-level window, owned through the display back end (platform/user/backend.h).
#pragma once

#include <string>

#include "platform/types.h"
#include "platform/user/constants.h"

// ---- Message boxes -------------------------------------------------------------------------

// Buttons (low nibble of the type).
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_TYPEMASK = 0x0000000F;
// Icons.
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0;
// Default button.
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFMASK = 0x00000F00;
// Modality and others.
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_HELP = 0x00004000;
constexpr UINT MB_NOFOCUS = 0x00008000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;

// Dialog and message-box answers (also the ids of the standard buttons).
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDCLOSE = 8;
constexpr int IDHELP = 9;

// Shows a message box. Headless: logs "box <caption> | <text> | <answer>" and takes the answer
// from the next script line "answer <word>" (ok, cancel, abort, retry, ignore, yes, no), which
// must name one of the box's buttons. Answers the button id.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// Sounds the beep of a box type (0xFFFFFFFF: the simple beep). Logs "beep <type>".
BOOL MessageBeep(UINT type);


// ---- Structures ------------------------------------------------------------------------------

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;  // a brush, or a system colour index + 1
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
struct WNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};

struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
using LPCREATESTRUCTA = CREATESTRUCTA*;

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};

struct CLIENTCREATESTRUCT {
    HMENU hWindowMenu;
    UINT idFirstChild;
};
struct MDICREATESTRUCTA {
    LPCSTR szClass;
    LPCSTR szTitle;
    HINSTANCE hOwner;
    int x;
    int y;
    int cx;
    int cy;
    DWORD style;
    LPARAM lParam;  // the child's creation value
};

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    std::uintptr_t itemData;
};
struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    std::uintptr_t itemData;
};
struct DELETEITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    HWND hwndItem;
    std::uintptr_t itemData;
};
struct COMPAREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    HWND hwndItem;
    UINT itemID1;
    std::uintptr_t itemData1;
    UINT itemID2;
    std::uintptr_t itemData2;
    DWORD dwLocaleId;
};

using WNDENUMPROC = BOOL (*)(HWND, LPARAM);


// ---- Focus and activation ------------------------------------------------------------------

HWND GetFocus();
HWND SetFocus(HWND window);  // answers the window that had the focus
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND window);
BOOL BringWindowToTop(HWND window);

// ---- System metrics ------------------------------------------------------------------------

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYKANJIWINDOW = 18;
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_DEBUG = 22;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXMINTRACK = 34;
constexpr int SM_CYMINTRACK = 35;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXICONSPACING = 38;
constexpr int SM_CYICONSPACING = 39;
constexpr int SM_MENUDROPALIGNMENT = 40;
constexpr int SM_CMOUSEBUTTONS = 43;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CXMAXIMIZED = 61;
constexpr int SM_CYMAXIMIZED = 62;
constexpr int SM_CXMENUCHECK = 71;
constexpr int SM_CYMENUCHECK = 72;

int GetSystemMetrics(int index);
UINT GetDoubleClickTime();

// ---- Window classes ------------------------------------------------------------------------

ATOM RegisterClassA(const WNDCLASSA* wc);
ATOM RegisterClassExA(const WNDCLASSEXA* wc);
BOOL UnregisterClassA(LPCSTR name, HINSTANCE instance);  // fails while windows of it exist
BOOL GetClassInfoA(HINSTANCE instance, LPCSTR name, WNDCLASSA* out);
BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR name, WNDCLASSEXA* out);
int GetClassNameA(HWND window, LPSTR buffer, int size);
// Class words: a byte offset into the class extra bytes, or a negative GCLP_* index.
LONG_PTR GetClassLongPtrA(HWND window, int index);
LONG_PTR SetClassLongPtrA(HWND window, int index, LONG_PTR value);
DWORD GetClassLongA(HWND window, int index);
DWORD SetClassLongA(HWND window, int index, LONG value);
WORD GetClassWord(HWND window, int index);
WORD SetClassWord(HWND window, int index, WORD value);
#define GetClassLongPtr GetClassLongPtrA
#define SetClassLongPtr SetClassLongPtrA

// ---- Windows -------------------------------------------------------------------------------

HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu_or_id, HINSTANCE instance,
                     LPVOID param);
inline HWND CreateWindowA(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width,
                          int height, HWND parent, HMENU menu_or_id, HINSTANCE instance, LPVOID param) {
    return CreateWindowExA(0, class_name, title, style, x, y, width, height, parent, menu_or_id,
                           instance, param);
}
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsChild(HWND parent, HWND window);
BOOL IsWindowVisible(HWND window);  // the window and all its ancestors are visible
BOOL IsWindowEnabled(HWND window);
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);
BOOL ShowWindow(HWND window, int command);  // answers whether it was visible before
BOOL EnableWindow(HWND window, BOOL enable);  // answers whether it was disabled before
BOOL CloseWindow(HWND window);  // minimises
HWND GetDesktopWindow();

// Window words: a byte offset into the window extra bytes, or a negative GWLP_* index.
LONG_PTR GetWindowLongPtrA(HWND window, int index);
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
LONG GetWindowLongA(HWND window, int index);
LONG SetWindowLongA(HWND window, int index, LONG value);
WORD GetWindowWord(HWND window, int index);
WORD SetWindowWord(HWND window, int index, WORD value);
#define GetWindowLongPtr GetWindowLongPtrA
#define SetWindowLongPtr SetWindowLongPtrA
#define GetWindowLong GetWindowLongA
#define SetWindowLong SetWindowLongA

// Texts.
BOOL SetWindowTextA(HWND window, LPCSTR text);
int GetWindowTextA(HWND window, LPSTR buffer, int size);  // at most size - 1 characters
int GetWindowTextLengthA(HWND window);

// Window properties (named values kept with a window).
BOOL SetPropA(HWND window, LPCSTR name, HANDLE value);
HANDLE GetPropA(HWND window, LPCSTR name);
HANDLE RemovePropA(HWND window, LPCSTR name);

// Geometry. Window rectangles are in screen coordinates, client rectangles start at 0, 0.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
BOOL GetWindowRect(HWND window, RECT* out);
BOOL GetClientRect(HWND window, RECT* out);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD ex_style);
HWND WindowFromPoint(POINT screen_point);
HWND ChildWindowFromPoint(HWND parent, POINT client_point);

// Relations and enumeration.
HWND GetWindow(HWND window, UINT relation);
HWND GetParent(HWND window);      // the parent of a child window, else the owner
HWND SetParent(HWND window, HWND parent);
HWND GetTopWindow(HWND parent);  // 0: the top-most top-level window
HWND GetNextWindow(HWND window, UINT relation);
HWND GetLastActivePopup(HWND owner);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM data);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM data);  // all descendants
HWND FindWindowA(LPCSTR class_name, LPCSTR title);  // top-level windows; null matches any
int GetDlgCtrlID(HWND window);
HWND GetDlgItem(HWND dialog, int id);

// ---- Messages ------------------------------------------------------------------------------

LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
BOOL PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
BOOL SendNotifyMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
BOOL PostThreadMessageA(DWORD thread, UINT message, WPARAM wparam, LPARAM lparam);
BOOL GetMessageA(MSG* msg, HWND window, UINT first, UINT last);  // 0 for WM_QUIT, -1 on error
BOOL PeekMessageA(MSG* msg, HWND window, UINT first, UINT last, UINT remove);
BOOL WaitMessage();
LRESULT DispatchMessageA(const MSG* msg);
BOOL TranslateMessage(const MSG* msg);  // WM_CHAR / WM_SYSCHAR after the key message
void PostQuitMessage(int exit_code);
BOOL InSendMessage();
DWORD GetMessageTime();
DWORD GetMessagePos();
DWORD GetQueueStatus(UINT flags);
LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
#define SendMessage SendMessageA
#define PostMessage PostMessageA
#define GetMessage GetMessageA
#define PeekMessage PeekMessageA
#define DispatchMessage DispatchMessageA
#define DefWindowProc DefWindowProcA
#define CallWindowProc CallWindowProcA

// Hooks: WH_MSGFILTER (the nested loops of dialogs, message boxes and menus call the chain with
// MSGF_* codes through CallMsgFilter), WH_GETMESSAGE (every message taken from the queue).
HHOOK SetWindowsHookExA(int kind, HOOKPROC proc, HINSTANCE module, DWORD thread);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wparam, LPARAM lparam);
BOOL CallMsgFilterA(MSG* msg, int code);

// Timers on the virtual clock: when the queue is empty the clock moves to the next timer.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse_ms, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);
constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;

// ---- Input state ---------------------------------------------------------------------------

SHORT GetKeyState(int virtual_key);       // high bit: down; low bit: toggled
SHORT GetAsyncKeyState(int virtual_key);
BOOL GetKeyboardState(BYTE* state256);
BOOL SetKeyboardState(const BYTE* state256);
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL GetCursorPos(POINT* out);
BOOL SetCursorPos(int x, int y);

// Cursors and icons: the system's (IDC_*, IDI_*) and those of the program's resources.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int ShowCursor(BOOL show);
BOOL DestroyCursor(HCURSOR cursor);
BOOL DestroyIcon(HICON icon);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
#define LoadCursor LoadCursorA
#define LoadIcon LoadIconA

// The caret of the window with the focus.
BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND window);
BOOL HideCaret(HWND window);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* out);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT ms);

// ---- Scroll bars of windows (SB_HORZ, SB_VERT) and of scroll-bar controls (SB_CTL) -------

int SetScrollPos(HWND window, int bar, int pos, BOOL redraw);  // answers the previous position
int GetScrollPos(HWND window, int bar);
BOOL SetScrollRange(HWND window, int bar, int min, int max, BOOL redraw);
BOOL GetScrollRange(HWND window, int bar, int* min, int* max);
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info);
BOOL ShowScrollBar(HWND window, int bar, BOOL show);
BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows);
BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip);

// ---- Painting ------------------------------------------------------------------------------

HDC GetDC(HWND window);        // client area (0: the screen)
HDC GetWindowDC(HWND window);  // whole window
int ReleaseDC(HWND window, HDC dc);
HDC BeginPaint(HWND window, PAINTSTRUCT* ps);
BOOL EndPaint(HWND window, const PAINTSTRUCT* ps);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);  // null rect: the whole client
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase);
BOOL ValidateRgn(HWND window, HRGN region);
BOOL GetUpdateRect(HWND window, RECT* out, BOOL erase);
BOOL UpdateWindow(HWND window);
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);
BOOL LockWindowUpdate(HWND window);

// ---- Menus ---------------------------------------------------------------------------------

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);  // and its submenus
BOOL IsMenu(HMENU menu);
// The item argument is a text, or (MF_BITMAP) a bitmap handle cast to a pointer; with MF_POPUP
// the id is the submenu.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR item);
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR item);
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR item);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);  // destroys a submenu
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);  // keeps a submenu
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);  // -1 for a bad menu
UINT GetMenuItemID(HMENU menu, int position);  // 0xFFFFFFFF for a popup or a bad position
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);  // 0xFFFFFFFF when missing
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);  // previous MF_CHECKED, or 0xFFFFFFFF
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);  // previous state, or -1
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL HiliteMenuItem(HWND window, HMENU menu, UINT item, UINT flags);
HMENU GetMenu(HWND window);
// The screen rectangle of a title of the window's menu bar (item: its position); FALSE for a
// menu that is not the window's bar or a title it does not show.
BOOL GetMenuItemRect(HWND window, HMENU menu, UINT item, RECT* rect);
BOOL SetMenu(HWND window, HMENU menu);
HMENU GetSystemMenu(HWND window, BOOL revert);
BOOL DrawMenuBar(HWND window);
// Headless: takes the next script line "menu ID" when ID is an item of the popup; any other next
// line dismisses it (answer 0). With TPM_RETURNCMD the id is answered, else WM_COMMAND posted.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);  // from a RT_MENU resource (menu template)
struct MenuTemplateItem;
HMENU LoadMenuIndirectA(const MenuTemplateItem* items);
#define LoadMenu LoadMenuA
#define AppendMenu AppendMenuA
#define InsertMenu InsertMenuA
#define ModifyMenu ModifyMenuA
#define GetMenuString GetMenuStringA

// Menu templates, as the resource compiler writes them: one row per item in order; a popup's
// items follow it; MF_END marks the last item of each level.
struct MenuTemplateItem {
    UINT flags;    // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED, ..., MF_END
    UINT id;       // command id (not used for popups)
    LPCSTR text;   // item text (null for a separator)
};

// Accelerators. Resource form (RT_ACCELERATOR): an array of ACCEL, the last with FLASTACCEL.
HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
int CopyAcceleratorTableA(HACCEL table, ACCEL* out, int count);
HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);
int TranslateAcceleratorA(HWND window, HACCEL table, MSG* msg);
#define LoadAccelerators LoadAcceleratorsA
#define TranslateAccelerator TranslateAcceleratorA

// ---- Dialogs -------------------------------------------------------------------------------

struct DialogTemplate;  // platform/user/dlgtemplate.h
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner,
                                DLGPROC proc, LPARAM param);
inline INT_PTR DialogBoxA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
    return DialogBoxParamA(instance, name, owner, proc, 0);
}
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialogIndirectParamA(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner,
                                DLGPROC proc, LPARAM param);
inline HWND CreateDialogA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc) {
    return CreateDialogParamA(instance, name, owner, proc, 0);
}
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
BOOL IsDialogMessageA(HWND dialog, MSG* msg);
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
BOOL MapDialogRect(HWND dialog, RECT* rect);
LONG GetDialogBaseUnits();  // low word: average character width, high word: height
#define DialogBoxParam DialogBoxParamA
#define DialogBox DialogBoxA
#define CreateDialogParam CreateDialogParamA
#define CreateDialog CreateDialogA
#define DefDlgProc DefDlgProcA
#define IsDialogMessage IsDialogMessageA
#define SetDlgItemText SetDlgItemTextA
#define GetDlgItemText GetDlgItemTextA
#define SendDlgItemMessage SendDlgItemMessageA

// ---- MDI -----------------------------------------------------------------------------------

LRESULT DefFrameProcA(HWND frame, HWND client, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT DefMDIChildProcA(HWND child, UINT message, WPARAM wparam, LPARAM lparam);
BOOL TranslateMDISysAccel(HWND client, MSG* msg);
BOOL ArrangeIconicWindows(HWND parent);
#define DefFrameProc DefFrameProcA
#define DefMDIChildProc DefMDIChildProcA

// ---- Clipboard (global-memory handles; the clipboard owns what it is given) ---------------

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);  // 0 data: rendered on request (WM_RENDERFORMAT)
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
UINT RegisterClipboardFormatA(LPCSTR name);
int GetClipboardFormatNameA(UINT format, LPSTR buffer, int size);
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();

// ---- Help ----------------------------------------------------------------------------------

// Logs "help <file> | <command> | <data>"; the command by name (context, quit, contents, key...).
BOOL WinHelpA(HWND window, LPCSTR file, UINT command, std::uintptr_t data);
#define WinHelp WinHelpA

// ---- Miscellaneous -------------------------------------------------------------------------

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL CopyRect(RECT* dst, const RECT* src);
BOOL IsRectEmpty(const RECT* rect);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL InflateRect(RECT* rect, int dx, int dy);
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);
int wsprintfA(LPSTR buffer, LPCSTR format, ...);
BOOL MessageBeep(UINT type);
#define MessageBox MessageBoxA

// ---- Tests and the rest of the layer ---------------------------------------------------------

// Destroys every window, class, menu, accelerator table, hook and timer, empties the queue and
// the clipboard, and clears the key state: the window system as at start.
void platform_user_reset();
// Saves a window's surface (its top-level window's, cut to the window) as a .BMP file.
bool platform_save_window_bitmap(HWND window, const char* path);
// The number of live windows (the desktop not counted).
int platform_window_count();
// The dialog template name or number a dialog was made from ("" when none / not a dialog).
std::string platform_dialog_template_name(HWND dialog);
// Lets the input script take one step addressed to an open window (a dialog to wait for that is
// active, a control to set or press, a key, a close) when its next line is one; anything else,
// and a script that is used up, is left for later. For loops that poll instead of waiting (the
// printer's abort procedure). True when a step was taken.
bool platform_script_window_step();
