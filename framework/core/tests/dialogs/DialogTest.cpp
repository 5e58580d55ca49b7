/*
 * Runs real dialogs and property sheets and checks keyboard paging, nested modal runs, the order
 * of commit and apply, page insertion and help. A modal call blocks the test's thread, so the
 * tests that need input start a driver thread first; it waits for the window, injects keys and
 * finally closes the dialog. What the two threads saw is compared after the modal call has
 * returned and the driver has been joined.
 */
#include "framework/core/dialogs/Dialog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/dialogs/PropSheet.h"
#include "framework/core/tests/helpers/TestModule.h"
#include "framework/core/tests/helpers/EventLog.h"
#include "framework/core/tests/helpers/WaitFor.h"
#include "platform/commctrl_views.h"
#include "platform/controls.h"
#include "platform/desktop.h"

namespace {

constexpr UINT kSheetTemplate = 300;
constexpr UINT kSheetWithoutTabs = 301;
constexpr UINT kPlainTemplate = 320;
// Private messages with which the driver thread has the dialog's own thread do something.
constexpr UINT kOpenInner = WM_APP + 1;
constexpr UINT kFocusEdit = WM_APP + 2;
constexpr int kFirstEdit = 1001;
constexpr WORD kEnKillFocus = 0x0200;

class LoggingPage : public PropPage {
 public:
  LoggingPage(UINT templateId, int editId, EventLog* log) : PropPage(templateId), m_editId(editId), m_log(log) {}
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kFocusEdit) {
      // The focus can only be set from the thread that owns the window, which is why the driver
      // asks for it by message.
      SetFocus(GetDlgItem(window, m_editId));
      // Showing the pages moved the focus through them; only what follows counts.
      m_log->Clear();
      m_log->Add("focused");
      return 1;
    }
    // Losing the focus is where an edit would commit its value. The message is only logged here
    // and still goes on to PropPage.
    if (message == WM_COMMAND && LOWORD(wParam) == m_editId && HIWORD(wParam) == kEnKillFocus) {
      m_log->Add("commit " + std::to_string(m_editId));
    }
    return PropPage::DialogProc(window, message, wParam, lParam);
  }
  void OnApply() override { m_log->Add("apply " + std::to_string(m_editId)); }

 private:
  int m_editId;
  EventLog* m_log;
};

// A plain box that counts the page-switch requests it gets.
class CountingDialog : public Dialog {
 public:
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == MsgNextPage) {
      ++nextPages;
      return 1;
    }
    return Dialog::DialogProc(window, message, wParam, lParam);
  }
  // Atomic because the driver thread polls it while the dialog's thread counts.
  std::atomic<int> nextPages{0};
};

// A sheet that opens a plain modal box inside its own modal run when asked.
class NestingSheet : public PropSheet {
 public:
  NestingSheet() : PropSheet(true) {}
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kOpenInner) {
      // DoModal runs its own message loop inside this handler, so the flag below is set only after
      // the inner box has closed.
      inner.DoModal(kPlainTemplate, window);
      innerClosed = true;
      return 1;
    }
    return PropSheet::DialogProc(window, message, wParam, lParam);
  }
  CountingDialog inner;
  std::atomic<bool> innerClosed{false};
};

// The index -1 appends, so the pages stand in the order of their ids. They come from new and
// nothing here deletes them, so this helper is used with sheets constructed with true; the test
// with pages on the stack passes false.
void AddThreePages(PropSheet* sheet, EventLog* log) {
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(sheet->AddPage(new LoggingPage(310 + i, kFirstEdit + i, log), -1), 0u);
  }
}

HWND WaitForWindow(const char* caption) {
  HWND found{};
  WaitFor([&] {
    found = FindWindowA(nullptr, caption);
    // A window exists before it is shown, so finding it by its caption is not enough.
    return found && IsWindowVisible(found);
  });
  return found;
}

int CurrentTab(HWND sheet) {
  // When the driver calls this, the message is answered by the dialog's thread, so that thread has
  // to be handling messages.
  return static_cast<int>(SendMessageA(GetDlgItem(sheet, PropSheet::kTabControlId), TCM_GETCURSEL, 0, 0));
}

void PressKeys(std::initializer_list<UINT> keys) {
  for (UINT key : keys) {
    InjectKey(key, true);
  }
  // Keys are released in reverse order, so Control and Shift are still down while Tab is pressed
  // and let go.
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
    InjectKey(*key, false);
  }
}

TEST(DialogTest, ControlTabStepsThroughThePagesBothWaysAndWrapsAround) {
  TestModule module;
  EventLog log;
  PropSheet sheet(true);
  AddThreePages(&sheet, &log);
  std::vector<int> seen;
  std::thread driver([&] {
    const HWND window = WaitForWindow("Sheet");
    ASSERT_TRUE(window);
    seen.push_back(CurrentTab(window));
    // From page 0 the steps go forward to 1, back to 0, back past the start to 2, and forward past
    // the end to 0.
    struct Step {
      std::initializer_list<UINT> keys;
      int page;
    } steps[] = {
        {{VK_CONTROL, VK_TAB}, 1},           {{VK_CONTROL, VK_SHIFT, VK_TAB}, 0},
        {{VK_CONTROL, VK_SHIFT, VK_TAB}, 2}, {{VK_CONTROL, VK_TAB}, 0},
    };
    for (const Step& step : steps) {
      PressKeys(step.keys);
      WaitFor([&] { return CurrentTab(window) == step.page; });
      seen.push_back(CurrentTab(window));
    }
    PressKeys({VK_ESCAPE});
  });
  EXPECT_EQ(sheet.DoModalAt(kSheetTemplate, HWND(), 0), IDCANCEL);
  driver.join();
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 0, 2, 0}));
}

TEST(DialogTest, ControlTabGoesToTheInnerModalDialogWhileItRunsThenToTheOuterOne) {
  TestModule module;
  EventLog log;
  NestingSheet sheet;
  AddThreePages(&sheet, &log);
  int tabWhileInner = -1;
  int tabAfterInner = -1;
  std::thread driver([&] {
    const HWND window = WaitForWindow("Sheet");
    ASSERT_TRUE(window);
    // Posted and not sent: the handler returns only when the inner box closes, so a sent message
    // would block the driver that has to close it.
    PostMessageA(window, kOpenInner, 0, 0);
    ASSERT_TRUE(WaitForWindow("Plain"));
    PressKeys({VK_CONTROL, VK_TAB});
    WaitFor([&] { return sheet.inner.nextPages == 1; });
    // The inner box has counted the key by now, so a sheet that had also reacted would no longer
    // be on page 0.
    tabWhileInner = CurrentTab(window);
    PressKeys({VK_ESCAPE});
    // The next Control+Tab is meant for the sheet, so it must wait until the inner modal run is
    // over.
    WaitFor([&] { return sheet.innerClosed.load(); });
    PressKeys({VK_CONTROL, VK_TAB});
    WaitFor([&] { return CurrentTab(window) == 1; });
    tabAfterInner = CurrentTab(window);
    PressKeys({VK_ESCAPE});
  });
  EXPECT_EQ(sheet.DoModalAt(kSheetTemplate, HWND(), 0), IDCANCEL);
  driver.join();
  EXPECT_EQ(sheet.inner.nextPages, 1);
  EXPECT_EQ(tabWhileInner, 0);
  EXPECT_EQ(tabAfterInner, 1);
}

TEST(DialogTest, EnterCommitsTheFocusedEditBeforeThePagesApply) {
  TestModule module;
  EventLog log;
  PropSheet sheet(true);
  AddThreePages(&sheet, &log);
  std::thread driver([&] {
    const HWND window = WaitForWindow("Sheet");
    ASSERT_TRUE(window);
    PostMessageA(sheet.GetPage(0)->GetHandle(), kFocusEdit, 0, 0);
    WaitFor([&] { return !log.Events().empty(); });
    PressKeys({VK_RETURN});
  });
  EXPECT_EQ(sheet.DoModalAt(kSheetTemplate, HWND(), 0), IDOK);
  driver.join();
  // The edit loses the focus, and so commits, before any page applies. Pages 1002 and 1003 apply
  // too, although the test never selects them.
  const std::vector<std::string> expected = {"focused", "commit 1001", "apply 1001", "apply 1002", "apply 1003"};
  EXPECT_EQ(log.Events(), expected);
}

TEST(DialogTest, ASheetWithoutItsTabControlEndsAtOnceWithCancel) {
  TestModule module;
  EventLog log;
  PropSheet sheet(true);
  AddThreePages(&sheet, &log);
  // No driver is needed, because the sheet has to close by itself; if it stayed open, this call
  // would not return.
  EXPECT_EQ(sheet.DoModal(kSheetWithoutTabs, HWND()), IDCANCEL);
}

TEST(DialogTest, PagesGoInAtAnIndexUpToTheCountAndNoFurther) {
  EventLog log;
  PropSheet sheet(false);
  LoggingPage first(310, 1001, &log), second(311, 1002, &log), third(312, 1003, &log);
  EXPECT_EQ(sheet.AddPage(&first, 0), 0u);
  EXPECT_EQ(sheet.AddPage(&second, 1), 0u);
  // Two pages are in, so index 2 would still append, but 3 is refused. The third page then goes in
  // at 0 and moves the others up, which gives third, first, second.
  EXPECT_EQ(sheet.AddPage(&third, 3), kStatusBadArgument);
  EXPECT_EQ(sheet.AddPage(&third, 0), 0u);
  EXPECT_EQ(sheet.GetPageCount(), 3);
  EXPECT_EQ(sheet.GetPage(0), &third);
  EXPECT_EQ(sheet.GetPage(2), &second);
  EXPECT_EQ(sheet.SelectPage(3, true), kStatusBadArgument);
}

// Help as a dialog asks it, seen by the test.
class RecordingHelp : public DialogHelp {
 public:
  bool IsInitialised() const override { return true; }
  Status ShowTopic(HWND, uint32_t topicId) override {
    topics.push_back(topicId);
    return 0;
  }
  LRESULT OnDialogHelp(const HELPINFO*, BOOL, HWND, UINT, UINT helpId) override {
    helpIds.push_back(helpId);
    return 1;
  }
  std::vector<UINT> topics;
  std::vector<UINT> helpIds;
};

class HelpedDialog : public Dialog {
 public:
  const HelpTableEntry* GetHelpTable() const override {
    // Each row pairs a control id with a help id, and the row of zeros ends the table.
    static const HelpTableEntry kTable[] = {{1, 500}, {2, 501}, {0, 0}};
    return kTable;
  }
};

TEST(DialogTest, HelpOpensTheTemplatesTopicAndALabelSpeaksForTheControlAfterIt) {
  TestModule module;
  RecordingHelp help;
  // The help object is set for the Dialog class and not for one dialog, and it lives on this
  // test's stack, so it is taken out again at the end.
  Dialog::SetHelp(&help);
  HelpedDialog dialog;
  ASSERT_EQ(dialog.CreateModeless(kPlainTemplate, HWND(), 0), 0u);
  const HWND window = dialog.GetHandle();
  SendMessageA(window, WM_COMMAND, IDHELP, 0);
  // The topic is the template's id plus 0x40000, here 320 + 262144 = 262464.
  EXPECT_EQ(help.topics, (std::vector<UINT>{kPlainTemplate + 0x40000}));

  const HWND label = CreateWindowExA(0, "STATIC", "&Label", WS_CHILD, 0, 0, 10, 10, window, HMENU(0xFFFFu),
                                     HINSTANCE(), nullptr);
  // A label has no row of its own in the table, so its help comes from the next control in Z
  // order. Moving it to the top makes that next control predictable.
  SetWindowPos(label, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  struct Case {
    int controlId;
    HWND item;
    UINT expected;
  } cases[] = {
      {1, GetDlgItem(window, 1), 500},
      {2, GetDlgItem(window, 2), 501},
      {0xFFFF, label, 500},  // on top of the Z order, so OK follows it
      {77, HWND(), 0},
  };
  for (const Case& c : cases) {
    // Control 77 has neither a row nor a window to continue from, so its help id is 0.
    HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, c.controlId, HANDLE(c.item), 0, {0, 0}};
    help.helpIds.clear();
    SendMessageA(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(help.helpIds, (std::vector<UINT>{c.expected})) << c.controlId;
    // The return value of a dialog procedure only says whether the message was handled, so the
    // handler's answer of 1 travels through DWLP_MSGRESULT.
    EXPECT_EQ(GetWindowLongPtrA(window, DWLP_MSGRESULT), 1);
  }
  Dialog::SetHelp(nullptr);
}

}  // namespace
