// The extended-attribute dialogs' resources, which the program's resources do not hold: the
// templates of the dialogs 210 to 215 and the texts of the standard attribute types and of the
// dialogs' messages, registered by the test or host.
#pragma once

void xattr_dialogs_register();
