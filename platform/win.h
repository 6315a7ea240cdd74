// Everything the platform layer offers, for code that wants it all at once.
#pragma once

#include "platform/types.h"
#include "platform/kernel/kernel.h"
#include "platform/script/script.h"
#include "platform/user/user.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printer.h"
#include "platform/dde/dde.h"
