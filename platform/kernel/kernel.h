// The kernel side of the platform layer: everything the framework asks of the Windows kernel.
#pragma once

#include "platform/types.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/filename.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/system.h"
#include "platform/kernel/resource.h"
