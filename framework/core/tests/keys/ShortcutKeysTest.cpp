/*
 * Follows keyboard shortcuts from text to action. Lines such as "Ctrl-F5" with "FileNew(arg)" are
 * parsed against a command table, loaded from key files, installed in an application and written
 * into menus. The later tests hand key messages to Translate, which asks the command target for
 * the command's state and then runs it through a processor or, without one, through the main
 * window. The window procedure and the test processor record what reaches them. A command target
 * must be set before shortcuts are added, since command names are resolved through it.
 */
#include "framework/core/keys/ShortcutKeys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "framework/core/base/CommonStrings.h"
#include "framework/core/keys/ShortcutInstall.h"
#include "framework/core/tests/helpers/TestAppServices.h"
#include "platform/desktop.h"
#include "platform/win32.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kFileNew = 57600;
constexpr uint32_t kEditDelete = 57632;
constexpr uint32_t kViewZoom = 33000;  // runs without cancelling the capture

// The names are what the text before the parenthesis is matched against, so "FileNew(arg)"
// resolves to 57600. The entry with the null name ends the table.
constexpr CmdTableEntry kTable[] = {
    {"FileNew", kFileNew, 0}, {"EditDelete", kEditDelete, 0}, {"ViewZoom", kViewZoom, 1}, {nullptr, kCmdTableEnd, 0}};

class TestCommands : public CmdTarget {
 public:
  TestCommands() { SetCommandTable(kTable); }
  // A command without an entry in states answers 1, which lets it run; tests add entries to
  // disable one.
  int32_t QueryState(uint32_t command, uint32_t queryFlags) override {
    EXPECT_EQ(queryFlags, 2u);
    auto found = states.find(command);
    return found == states.end() ? 1 : found->second;
  }
  std::map<uint32_t, int32_t> states;
};

class TestProcessor : public ShortcutProcessor {
 public:
  // Copies the record so that a test can still read it after Translate has returned. A test sets
  // answer to a nonzero status to play a failed execution.
  Status Execute(CmdRecord* record, uint32_t mode) override {
    EXPECT_EQ(mode, 0u);
    records.push_back(*record);
    return answer;
  }
  std::vector<CmdRecord> records;
  Status answer = 0;
};

// Scan codes of the keys these tests press (Delete with the extended bit).
constexpr UINT kKeyF5 = 0x74;  // VK_F5
constexpr LONG kScanF5 = 0x3F;
constexpr LONG kScanDelete = 0x153;
constexpr LONG kScanA = 0x1E;

// A global, because the window procedure is a plain callback that cannot reach the fixture. SetUp
// clears it for each test that uses the window.
std::vector<UINT> g_seen;

// Notes only the messages the tests ask about. A shortcut command carries its id in wParam and its
// argument text in lParam, and the answer 1 reports it as handled.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CANCELMODE || message == kMsgBeforeShortcut) g_seen.push_back(message);
  if (message == kMsgShortcutCommand) {
    g_seen.push_back(message);
    EXPECT_EQ(wParam, kFileNew);
    EXPECT_STREQ(reinterpret_cast<const char*>(lParam), "arg");
    return 1;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Empties the queue without waiting. On Win32 a thread's key state changes as it takes key
// messages off its queue, so an injected key counts only after this.
void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

class Shortcuts : public ::testing::Test {
 protected:
  void SetUp() override {
    CommonStrings::Module().Load(GetModuleHandleA(nullptr));
    keys_.SetCmdTarget(&commands_);
  }

  // Declared before keys_, which points to it, so it is destroyed after keys_.
  TestCommands commands_;
  ShortcutKeys keys_;
};

TEST_F(Shortcuts, LinesAreParsed) {
  struct Case {
    const char* keys;
    const char* command;
    Status status;
    uint32_t modifiers;
    const char* keyName;
    const char* argument;
  };
  // Modifier prefixes may come in either order but must match in case. An unknown prefix stays in
  // the key name, so "Hyper-X" is a key of that name without modifiers. In "Ctrl--" the second
  // dash is the key itself. The argument reaches to the last closing parenthesis, so
  // "FileNew(a(b))" gives "a(b)".
  for (const Case& c : {
           Case{"Ctrl-Shift-F5", "FileNew()", 0, kShortcutCtrl | kShortcutShift, "F5", ""},
           Case{"Shift-Ctrl-F5", "FileNew()", 0, kShortcutCtrl | kShortcutShift, "F5", ""},
           Case{"Ctrl--", "FileNew()", 0, kShortcutCtrl, "-", ""},
           Case{"Alt-Num 7", "ViewZoom(200)", 0, kShortcutAlt, "Num 7", "200"},
           Case{"Hyper-X", "FileNew(a(b))", 0, 0, "Hyper-X", "a(b)"},
           Case{"ctrl-A", "FileNew()", 0, 0, "ctrl-A", ""},
           Case{"Ctrl-", "FileNew()", kStatusMalformedShortcut, 0, "", ""},
           Case{"", "FileNew()", kStatusMalformedShortcut, 0, "", ""},
           Case{"F5", "FileNew", kStatusMalformedShortcut, 0, "", ""},
           Case{"F5", "FileNew)(", kStatusMalformedShortcut, 0, "", ""},
           Case{"F5", "NoSuchCommand()", kStatusMalformedShortcut, 0, "", ""},
       }) {
    ShortcutKeys keys;
    keys.SetCmdTarget(&commands_);
    EXPECT_EQ(keys.Add(c.keys, c.command), c.status) << c.keys << "=" << c.command;
    if (c.status != 0) {
      // A refused line leaves nothing behind in the list.
      EXPECT_EQ(keys.GetCount(), 0);
      continue;
    }
    ASSERT_EQ(keys.GetCount(), 1);
    EXPECT_EQ(keys.GetAt(0)->modifiers, c.modifiers) << c.keys;
    EXPECT_EQ(std::string(keys.GetAt(0)->keyName), c.keyName);
    EXPECT_EQ(std::string(keys.GetAt(0)->argument), c.argument);
  }
}

TEST_F(Shortcuts, KeyFileLoadsWhatParses) {
  const std::string path = (fs::temp_directory_path() / ("corv-keys-" + std::to_string(getpid()) + ".key")).string();
  // Only the Ctrl-F5 and Shift-Delete lines count. The others have an unknown command, no
  // parentheses, no shortcut form at all, or stand in another section. The temporary stream closes
  // at the end of the statement, so the file is complete before it is loaded.
  std::ofstream(path) << "[KeyboardLayout]\n<Ctrl-F5>=FileNew()\n<F5>=Unknown()\n<Delete>=EditDelete\n"
                         "garbage line\n<Shift-Delete>=EditDelete(all)\n[Other]\n<A>=FileNew()\n";
  EXPECT_EQ(keys_.LoadFile(path.c_str()), 0u);
  ASSERT_EQ(keys_.GetCount(), 2);
  EXPECT_EQ(keys_.GetAt(0)->command, kFileNew);
  EXPECT_EQ(keys_.GetAt(1)->command, kEditDelete);
  EXPECT_EQ(std::string(keys_.GetAt(1)->argument), "all");

  ShortcutKeys tooLarge;
  tooLarge.SetCmdTarget(&commands_);
  {
    std::ofstream out(path);
    // The semicolons alone make up 1 MiB and the lines around them push the file over it. The
    // valid first entry would be counted if the file were merely cut short.
    out << "[KeyboardLayout]\n<Ctrl-F5>=FileNew()\n" << std::string(1048576, ';') << "\n";
  }
  EXPECT_EQ(tooLarge.LoadFile(path.c_str()), 0u);
  EXPECT_EQ(tooLarge.GetCount(), 0) << "a key file over 1 MiB is refused whole";
  EXPECT_EQ(tooLarge.LoadFile("/nonexistent/Corv.key"), 0u);
  fs::remove(path);
}

TEST_F(Shortcuts, TheApplicationHoldsTheInstalledManagerUntilRemoved) {
  const std::string path = (fs::temp_directory_path() / ("corv-install-" + std::to_string(getpid()) + ".key")).string();
  std::ofstream(path) << "[KeyboardLayout]\n<F5>=FileNew()\n";
  Application application;
  ASSERT_EQ(InstallShortcuts(application, path.c_str(), &commands_), 0u);
  // The cast gives null for any other class, so it also proves which kind of manager was
  // installed.
  auto* installed = dynamic_cast<ShortcutKeys*>(application.GetShortcuts());
  ASSERT_NE(installed, nullptr);
  EXPECT_EQ(installed->GetCount(), 1);
  RemoveShortcuts(application);
  EXPECT_EQ(application.GetShortcuts(), nullptr);
  fs::remove(path);
}

TEST_F(Shortcuts, TextsAndMenus) {
  ASSERT_EQ(keys_.Add("Ctrl-Shift-F5", "FileNew()"), 0u);
  ASSERT_EQ(keys_.Add("Alt-N", "FileNew()"), 0u);
  ASSERT_EQ(keys_.Add("Delete", "EditDelete()"), 0u);
  String text;
  EXPECT_EQ(keys_.GetShortcutText(kFileNew, text), 0u);
  EXPECT_EQ(std::string(text), "Shift-Ctrl-F5") << "the first shortcut, modifiers in a fixed order";
  EXPECT_EQ(keys_.GetShortcutText(kViewZoom, text), kStatusFailed);

  HMENU menu = CreatePopupMenu();
  HMENU edit = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, kFileNew, "&New\tCtrl+N");
  AppendMenuA(menu, MF_STRING, kViewZoom, "&Zoom");
  AppendMenuA(edit, MF_STRING, kEditDelete, "&Delete");
  // Hanging EditDelete in a submenu shows that AnnotateMenu also works on nested menus.
  AppendMenuA(menu, MF_POPUP, static_cast<UINT_PTR>(edit.raw()), "&Edit");
  EXPECT_EQ(keys_.AnnotateMenu(menu), 0u);
  char label[64] = {};
  GetMenuStringA(menu, kFileNew, label, sizeof label, MF_BYCOMMAND);
  EXPECT_STREQ(label, "&New\tAlt-N") << "the old shortcut text goes, the last entry wins";
  GetMenuStringA(menu, kViewZoom, label, sizeof label, MF_BYCOMMAND);
  EXPECT_STREQ(label, "&Zoom");
  GetMenuStringA(edit, kEditDelete, label, sizeof label, MF_BYCOMMAND);
  EXPECT_STREQ(label, "&Delete\tDelete");
  // Destroys the attached edit popup as well, so that one needs no call of its own.
  DestroyMenu(menu);
}

class ShortcutPresses : public Shortcuts {
 protected:
  void SetUp() override {
    Shortcuts::SetUp();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.lpszClassName = "ShortcutTestWindow";
    // The class stays registered for the life of the process, so in later tests this call fails
    // without harm. The check on window_ catches a real failure.
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(0, "ShortcutTestWindow", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                              nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window_);
    SetForegroundWindow(window_);
    SetFocus(window_);
    services_.mainWindow = window_;
    // Creating and focusing the window can send messages of its own; clearing here leaves only
    // what the test causes.
    g_seen.clear();
    ASSERT_EQ(keys_.Add("Ctrl-F5", "FileNew(arg)"), 0u);
    ASSERT_EQ(keys_.Add("Delete", "EditDelete()"), 0u);
    ASSERT_EQ(keys_.Add("Ctrl-A", "ViewZoom(2)"), 0u);
  }
  void TearDown() override {
    // Ctrl may still be held when a test ends, and would otherwise change the shortcuts the next
    // test sees.
    InjectKey(VK_CONTROL, false);
    Pump();
    DestroyWindow(window_);
    Shortcuts::TearDown();
  }

  void HoldCtrl(bool down) {
    InjectKey(VK_CONTROL, down);
    Pump();
  }
  // Builds a key message with repeat count 1 and the scan code from bit 16 upward. The 0x100 in
  // kScanDelete thereby lands on bit 24, the extended-key flag.
  MSG Key(UINT message, WPARAM key, LONG scan) const {
    return MSG{window_, message, key, static_cast<LPARAM>(1 | (scan << 16) | 0x00800000), 0, {}};
  }

  TestAppServices services_;
  TestProcessor processor_;
  HWND window_{};
};

TEST_F(ShortcutPresses, KeysRunTheirCommands) {
  HoldCtrl(true);
  MSG press = Key(WM_KEYDOWN, kKeyF5, kScanF5);
  EXPECT_TRUE(keys_.Translate(&press, &processor_));
  ASSERT_EQ(processor_.records.size(), 1u);
  const CmdRecord& record = processor_.records[0];
  EXPECT_EQ(record.code, 10);
  EXPECT_EQ(record.flags, 1u);
  EXPECT_EQ(record.parameter, kFileNew);
  EXPECT_STREQ(record.args, "arg");
  for (int32_t key : record.key) EXPECT_EQ(key, -1);
  EXPECT_EQ(g_seen, std::vector<UINT>{kMsgBeforeShortcut}) << "the focus window is warned";

  g_seen.clear();
  // Holding the capture gives the command something to disturb; ViewZoom is flagged in kTable, so
  // neither recorded message may arrive.
  SetCapture(window_);
  MSG letter = Key(WM_KEYDOWN, 'A', kScanA);
  EXPECT_TRUE(keys_.Translate(&letter, &processor_));
  EXPECT_TRUE(g_seen.empty()) << "a flagged command leaves capture and focus alone";
  ReleaseCapture();

  processor_.answer = 0x40002;
  EXPECT_FALSE(keys_.Translate(&press, &processor_)) << "a failed execution is not taken";
  processor_.answer = 0;

  MSG plainDelete = Key(WM_KEYDOWN, VK_DELETE, kScanDelete);
  EXPECT_FALSE(keys_.Translate(&plainDelete, &processor_)) << "Ctrl-Delete is not Delete";
  // It carries the scan code of F5 while Ctrl is down, so only the virtual key tells it apart from
  // the Ctrl-F5 shortcut.
  MSG ctrlItself = Key(WM_KEYDOWN, VK_CONTROL, kScanF5);
  EXPECT_FALSE(keys_.Translate(&ctrlItself, &processor_));
  MSG release = Key(WM_KEYUP, kKeyF5, kScanF5);
  EXPECT_FALSE(keys_.Translate(&release, &processor_));

  HoldCtrl(false);
  EXPECT_TRUE(keys_.Translate(&plainDelete, &processor_));
  EXPECT_EQ(processor_.records.back().parameter, kEditDelete);
  EXPECT_FALSE(keys_.Translate(&press, &processor_)) << "F5 without Ctrl has no shortcut";
}

TEST_F(ShortcutPresses, DisabledCommandsSwallowTheirKey) {
  MSG press = Key(WM_KEYDOWN, VK_DELETE, kScanDelete);
  struct Case {
    int32_t state;
    bool runs;
  };
  // States 0 and 2 block the command, while 3 and kCommandUnknown let it run. Translate answers
  // true in all four cases, so a disabled shortcut's key is still taken and goes no further.
  for (Case c : {Case{0, false}, Case{2, false}, Case{kCommandUnknown, true}, Case{3, true}}) {
    commands_.states[kEditDelete] = c.state;
    processor_.records.clear();
    EXPECT_TRUE(keys_.Translate(&press, &processor_)) << c.state;
    EXPECT_EQ(processor_.records.size(), c.runs ? 1u : 0u) << c.state;
  }
}

TEST_F(ShortcutPresses, WithoutAProcessorTheMainWindowRunsIt) {
  HoldCtrl(true);
  MSG press = Key(WM_KEYDOWN, kKeyF5, kScanF5);
  EXPECT_TRUE(keys_.Translate(&press, nullptr));
  // The command id and argument are checked inside RecordingProc. No kMsgBeforeShortcut comes
  // first on this route.
  EXPECT_EQ(g_seen, std::vector<UINT>{kMsgShortcutCommand});
}

}  // namespace
