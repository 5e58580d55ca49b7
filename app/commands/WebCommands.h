// The Help menu's web pages and feedback mail: the addresses come from the
// preferences ("Frame\Online"), and each opens as one http(s) or mailto
// argument of the desktop's opener, never through a shell.
#pragma once

#include <cstdint>

#include "app/preferences/FrameSettings.h"
#include "framework/core/base/String.h"

// The main status bar's message line while the browser or mail client starts.
class StatusLine {
 public:
  virtual ~StatusLine() = default;
  virtual void ShowMessage(const String& text, uint32_t holdMilliseconds) = 0;
  virtual void ShowIdle() = 0;
};

// Runs the web or mail command; false for any other id. A stored address
// that already names http or https opens as it is, any other goes behind the
// web prefix; an empty one, or one with blanks or control characters, opens
// nothing. The mail address may not name a scheme of its own.
bool RunWebCommand(uint32_t id, const FrameSettings& settings, StatusLine& status);
