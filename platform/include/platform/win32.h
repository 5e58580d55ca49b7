// The whole platform layer. Code includes this or one area header.
#pragma once

#include "platform/types.h"
#include "platform/errors.h"
#include "platform/kernel.h"
#include "platform/timers.h"
#include "platform/registry.h"
#include "platform/com.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/menus.h"
#include "platform/resources.h"
#include "platform/gdi.h"
#include "platform/video.h"
#include "platform/clipboard.h"
#include "platform/shell.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
