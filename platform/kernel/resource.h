// The program's resources: registered with the layer by the program (the resource compiler's
// output, resources_install) or by tests, and served through the Win32 resource calls.
//
// There is one module, the program, whose instance GetModuleHandleA(nullptr) answers; the
// resource calls take that instance or 0 for it. Each resource type is its own namespace: string
// 20013 and dialog 20013 are different resources. Types and names are numbers
// (MAKEINTRESOURCE, or a text "#123") or names, which compare without regard to case.
// Strings are kept in their own table, read by LoadStringA (FindResourceA does not serve the
// string blocks of RT_STRING).
// Registered bytes are copied; a pointer answered by LockResource stays valid for the rest of
// the run, also when the resource is registered again. Resource data is read-only.
#pragma once

#include <cstddef>

#include "platform/types.h"

// Standard resource types.
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_MESSAGETABLE MAKEINTRESOURCE(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)

// The program's instance (the customary load address of a program image).
constexpr HINSTANCE PLATFORM_INSTANCE = 0x00400000;

// One resource to register. A type or name is the text when it is not null, else the number.
struct PlatformResource {
    const char* type_name;
    WORD type_id;
    const char* name;
    WORD id;
    const void* data;
    DWORD size;
};

// One string of the string table; the text need not be terminated (length counts).
struct PlatformString {
    UINT id;
    const char* text;
    DWORD length;
};

// Adds resources or strings; one of the same type and name (or id) is replaced.
void platform_register_resources(const PlatformResource* items, std::size_t count);
void platform_register_strings(const PlatformString* items, std::size_t count);
// Tests: forgets every registered resource and string.
void platform_clear_resources();

HMODULE GetModuleHandleA(LPCSTR name);  // null: the program; 0 for any other module

// Copies at most size - 1 characters and a terminator; answers the number copied, 0 when the
// string is missing (or empty) or the buffer has no room.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);  // 0 when missing
HGLOBAL LoadResource(HMODULE module, HRSRC resource);            // 0 for a bad resource
void* LockResource(HGLOBAL loaded);                             // the bytes (read-only)
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL loaded);                               // nothing to do: FALSE, as in Win32
