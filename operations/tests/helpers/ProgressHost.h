// A hidden window standing for the main frame, which the progress messages
// go to, a clock the test moves, and doubles of the status bar, the question
// box and a progress owner that note what they are asked.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operations/progress/ProgressManager.h"
#include "platform/messages.h"
#include "platform/window.h"

// Replaces the window, clock, status bar, question box and owner around the progress code, and
// notes its calls for a test to read. ProgressHost installs its window and TestClock for as long
// as it lives, while the other doubles are handed over by the test. The time is static and nothing
// here resets it, so it carries over between tests in one process.
class TestClock {
 public:
  static uint32_t Now() { return now; }
  static inline uint32_t now = 1000;
};

class TestStatusBar : public ProgressStatusBar {
 public:
  void SetBarPos(uint32_t bar, int32_t percent) override { positions[bar] = percent; }
  void SetBarText(uint32_t bar, const String& text) override { texts[bar] = text.c_str(); }
  void SetPaneMode(uint32_t state) override { paneMode = state; }
  void ShowMessage(const String& text, uint32_t hold) override {
    messages.push_back(text.c_str());
    lastHold = hold;
  }

  // Indexed by bar without a check, so only bars 0 and 1 fit; -1 marks a bar not yet set.
  int32_t positions[2] = {-1, -1};
  std::string texts[2];
  uint32_t paneMode = 0;
  std::vector<std::string> messages;
  uint32_t lastHold = 0;
};

class TestQuestions : public QuestionBox {
 public:
  // Returns at once with the answer set beforehand. Every text is kept, but caption, type and
  // boxId are those of the latest question.
  int Ask(HWND, const String& text, const String& caption, uint32_t type, uint32_t boxId, uint32_t) override {
    asked.push_back(text.c_str());
    this->caption = caption.c_str();
    this->type = type;
    this->boxId = boxId;
    return answer;
  }

  std::vector<std::string> asked;
  std::string caption;
  uint32_t type = 0;
  uint32_t boxId = 0;
  int answer = 0;
};

class TestOwner : public ProgressOwner {
 public:
  void SetBusy(bool busy) override {
    ProgressOwner::SetBusy(busy);
    calls.push_back(busy ? "busy" : "idle");
  }
  void SetProgress(float percent) override { this->percent = percent; }
  void SetStatusText(const String& text, bool) override { calls.push_back(std::string("text ") + text.c_str()); }
  void ShowStatus(uint32_t status) override { calls.push_back("show " + std::to_string(status)); }
  void ShowText(const String& text, uint32_t) override { calls.push_back(std::string("say ") + text.c_str()); }
  void GetName(String& name) override { name = "picture.gif"; }
  void SetActive(bool active) override { calls.push_back(active ? "active" : "inactive"); }

  // One list for several kinds of call, so their order can be checked, such as "busy", "show 3",
  // "idle". SetProgress shows only in percent.
  std::vector<std::string> calls;
  float percent = -1;
};

class ProgressHost {
 public:
  ProgressHost() {
    window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, HWND(), HMENU(), HINSTANCE(), nullptr);
    EXPECT_TRUE(window);
    SetProgressWindow(window);
    SetProgressClock(&TestClock::Now);
  }
  // Takes the clock and window out of the progress code before the window is destroyed, so no dead
  // handle stays installed.
  ~ProgressHost() {
    SetProgressClock(nullptr);
    SetProgressWindow(HWND());
    DestroyWindow(window);
  }
  ProgressHost(const ProgressHost&) = delete;
  ProgressHost& operator=(const ProgressHost&) = delete;

  // The posted messages of one id, taken off the queue, with their wParams.
  std::vector<WPARAM> Posted(UINT message) {
    std::vector<WPARAM> found;
    // The id is both ends of the filter, so messages of other ids stay queued for later calls.
    MSG msg;
    while (PeekMessageA(&msg, window, message, message, PM_REMOVE)) found.push_back(msg.wParam);
    return found;
  }

  HWND window{};
};
