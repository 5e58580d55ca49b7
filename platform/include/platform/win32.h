// The whole platform layer. Code includes this or one area header.
#pragma once

#include "platform/types.h"
#include "platform/errors.h"
#if __has_include("platform/kernel.h")
#include "platform/kernel.h"
#endif
#if __has_include("platform/timers.h")
#include "platform/timers.h"
#endif
#if __has_include("platform/registry.h")
#include "platform/registry.h"
#endif
#if __has_include("platform/com.h")
#include "platform/com.h"
#endif
#if __has_include("platform/messages.h")
#include "platform/messages.h"
#endif
#if __has_include("platform/window.h")
#include "platform/window.h"
#endif
#if __has_include("platform/menus.h")
#include "platform/menus.h"
#endif
#if __has_include("platform/resources.h")
#include "platform/resources.h"
#endif
#if __has_include("platform/gdi.h")
#include "platform/gdi.h"
#endif
#if __has_include("platform/video.h")
#include "platform/video.h"
#endif
#if __has_include("platform/clipboard.h")
#include "platform/clipboard.h"
#endif
#if __has_include("platform/shell.h")
#include "platform/shell.h"
#endif
#if __has_include("platform/controls.h")
#include "platform/controls.h"
#endif
#if __has_include("platform/dialogs.h")
#include "platform/dialogs.h"
#endif
