// A document type and a document window for the frame's tests: the
// document answers its type record, logs what it is asked and can be told
// what to answer; the window counts the title changes it receives.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "framework/core/dialogs/DlgMsgBox.h"
#include "framework/core/mdi/MDIChildWin.h"
#include "framework/core/mdi/MDIDoc.h"
#include "framework/core/tests/helpers/FrameFixture.h"
#include "framework/core/tests/helpers/WaitFor.h"
#include "platform/controls.h"

constexpr const char kTestDocClass[] = "CorvTest.Doc";

class TestView : public MDIChildWin {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SETTEXT) ++titleChanges;
    return MDIChildWin::WindowProc(window, message, wParam, lParam);
  }
  int titleChanges = 0;
};

class TestDoc : public MDIDoc {
 public:
  explicit TestDoc(std::vector<std::string>* log = nullptr, const char* typeName = "Picture")
      : m_log(log), m_typeName(typeName) {}
  Status GetWindowClassInfo(WindowClassInfo& info) override {
    info.typeName = m_typeName.c_str();
    info.className = kTestDocClass;
    return 0;
  }
  int32_t Save() override {
    Note("save");
    return MDIDoc::Save();
  }
  int32_t KeepOpen(uint32_t argument) override {
    Note("keep " + std::to_string(argument));
    return 0;
  }
  int32_t QueryClose() override {
    if (queryAnswer >= 0) return queryAnswer;
    return MDIDoc::QueryClose();
  }
  void UpdateView(MDIChildWin* view, LPARAM hint, LPARAM param) override {
    Note("update " + std::to_string(IndexOfView(view)));
    MDIDoc::UpdateView(view, hint, param);
  }
  // Negative: the real question.
  int32_t queryAnswer = -1;

 private:
  void Note(const std::string& event) {
    if (m_log) m_log->push_back(event);
  }
  std::vector<std::string>* m_log;
  std::string m_typeName;
};

// Clicks the answer's button of the save question (Yes, No, Cancel).
inline void ClickAnswer(HWND box, int answer) {
  const int index = answer == IDYES ? 0 : answer == IDNO ? 1 : 2;
  SendMessageA(GetDlgItem(box, DlgMsgBox::kFirstButton + index), BM_CLICK, 0, 0);
}

inline HWND WaitForWindow(const char* caption) {
  HWND found{};
  WaitFor([&] {
    found = FindWindowA(nullptr, caption);
    return found && IsWindowVisible(found);
  });
  return found;
}

class DocFixture : public FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    WindowClassInfo info;
    TestDoc().GetWindowClassInfo(info);
    ASSERT_EQ(MDIDoc::RegisterWindowClass(info), 0u);
  }
  void TearDown() override {
    CloseAllDocs(1, 1);
    FrameFixture::TearDown();
    UnregisterClassA(kTestDocClass, GetModuleHandleA(nullptr));
  }
  // A listed document with one window; the list and the window keep it.
  TestDoc* Open(const char* title, const char* path = nullptr, const char* typeName = "Picture") {
    RefPtr<TestDoc> document(new TestDoc(&log, typeName));
    frame.GetDocList().Add(document.Get());
    EXPECT_EQ(document->OpenWindow(new TestView, title, path, nullptr), 0u);
    return document.Get();
  }
  TestView* ViewOf(MDIDoc* document, int32_t index) {
    return static_cast<TestView*>(document->GetViewAt(index).Get());
  }
  std::string TitleOf(MDIChildWin* view) {
    char text[260] = {};
    GetWindowTextA(view->GetHandle(), text, sizeof(text));
    return text;
  }
  // Runs the pump the way the program's loop does, MDI keys included.
  void PumpLoop() {
    MSG message{};
    while (PeekMessageA(&message, HWND(), 0, 0, PM_REMOVE)) {
      application.PumpMessage(frame.GetHandle(), client.GetHandle(), HACCEL(), &message, nullptr, nullptr);
    }
  }
  // Pumps while a driver thread answers the box with the given button.
  bool PumpAnswering(int button) {
    bool answered = false;
    std::thread driver([&] {
      const HWND box = WaitForWindow("Corvane Test");
      if (!box) return;
      answered = true;
      ClickAnswer(box, button);
    });
    for (int i = 0; i < 200 && !answered; ++i) {
      PumpLoop();
      Sleep(5);
    }
    driver.join();
    PumpLoop();
    return answered;
  }

  std::vector<std::string> log;
};
