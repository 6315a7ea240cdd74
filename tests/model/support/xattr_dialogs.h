// The extended-attribute dialogs' resources, which the program's resources do not hold: the
// templates of the attribute types (210), class attributes (211), object values (212) and value
// list (213) dialogs and the texts of the standard attribute types and of the dialogs' messages,
// registered by the test or host.
#pragma once

void xattr_dialogs_register();
