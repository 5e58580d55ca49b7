// Opening a document, a web page or a mail address with the user's own
// program, through the shell.
#pragma once

#include <cstdint>

#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/String.h"

enum WebTargetKind : uint32_t { kWebAddress = 0, kFileAddress = 1, kTargetAsGiven = 2 };
// Flag of OpenWebPage: no message when the browser cannot be started.
constexpr uint32_t kOpenQuietly = 1;

// 0 when the shell launched it, else 0x40002.
Status ShellOpen(const String& target);
// The web prefix before the text for kWebAddress, "file://" for
// kFileAddress, the text itself otherwise.
Status OpenWebPage(const String& text, uint32_t flags, uint32_t kind);
Status OpenMailTo(const String& address);
