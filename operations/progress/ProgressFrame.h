// What the progress manager needs of the main frame: its status bar with
// the file and tool progress bars, and the question box. The main frame
// implements them; the box is the framework's message box once it exists.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "platform/types.h"

class ProgressStatusBar {
 public:
  static constexpr uint32_t kFileBar = 0;
  static constexpr uint32_t kToolBar = 1;

  // Redrawn at once.
  virtual void SetBarPos(uint32_t bar, int32_t percent) = 0;
  virtual void SetBarText(uint32_t bar, const String& text) = 0;
  // 1 idle, 2 files, 3 tools, 4 both.
  virtual void SetPaneMode(uint32_t state) = 0;
  virtual void ShowMessage(const String& text, uint32_t holdMilliseconds) = 0;

 protected:
  ~ProgressStatusBar() = default;
};

// The caption of every box the operations show.
constexpr char kProgramTitle[] = "Corvane";

class QuestionBox {
 public:
  // The button pressed (IDYES, IDNO, ...).
  virtual int Ask(HWND owner, const String& text, const String& caption, uint32_t type, uint32_t boxId,
                  uint32_t flags) = 0;

 protected:
  ~QuestionBox() = default;
};
