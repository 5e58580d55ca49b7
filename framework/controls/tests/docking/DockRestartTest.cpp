#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/controls/docking/DockStationFrame.h"
#include "framework/controls/docking/DockToolWin.h"
#include "framework/controls/docking/DockToolbar.h"
#include "framework/controls/docking/PageHld.h"
#include "framework/controls/docking/StatBar.h"
#include "framework/controls/small/StaticImageCtl.h"
#include "framework/controls/tests/helpers/DockingTestFrame.h"
#include "framework/core/windows/WindowClass.h"

namespace {

RECT WindowRectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// One run of the program's docking: a frame with two toolbars, the status
// bar and two tool windows in one holder; it saves its windows when it ends.
class DockingRun {
 public:
  explicit DockingRun(TestApplication& app) : app_(app) {
    EXPECT_EQ(frame.Create("Pavix.RedrawHV", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 0, 1024, 768, HWND(),
                           nullptr, 0),
              0u);
    app_.application().SetMainFrame(&frame);
    EXPECT_EQ(client.Create(0xFF00), 0u);
    frame.SetClient(&client);
    frame.SetStatusBar(&status);
    frame.SetDockingFactory(&factory);
    EXPECT_EQ(frame.CreateDocking(&factory), 0u);
    frame.RecalcLayout();
    for (int i = 0; i < 3; ++i) {
      buttons[i].idCommand = 910 + i;
      buttons[i].fsState = TBSTATE_ENABLED;
    }
    ToolbarButtons rows;
    rows.buttons = buttons;
    rows.buttonCount = 3;
    rows.buttonWidth = 24;
    rows.buttonHeight = 22;
    tools = std::make_unique<DockToolbar>(rows, FALSE);
    edit = std::make_unique<DockToolbar>(rows, FALSE);
    EXPECT_EQ(tools->Create(TRUE, 0, 0, kSiteTop, String("Tools"), 0, HWND(), 0, 0), 0u);
    EXPECT_EQ(edit->Create(TRUE, 0, 1, kSiteTop, String("Edit"), 0, HWND(), 0, 0), 0u);
    bar = std::make_unique<StatBar>(FALSE, 0);
    EXPECT_EQ(bar->Create(0, nullptr, HWND(), 0), 0u);
    layers = std::make_unique<DockToolWin>(-1);
    colours = std::make_unique<DockToolWin>(-1);
    EXPECT_EQ(layers->Create(1, 500, 300, 0, kSitePage, 31, String("Layers"), nullptr, 0, &loaded[0]), 0u);
    EXPECT_EQ(colours->Create(1, 500, 300, 0, kSitePage, 31, String("Colours"), layers.get(), 0, &loaded[1]), 0u);
    PumpMessages();
  }
  ~DockingRun() {
    frame.SaveDockWindows();
    layers.reset();
    colours.reset();
    tools.reset();
    edit.reset();
    bar.reset();
    frame.CloseFrame();
    app_.application().SetMainFrame(nullptr);
    PumpMessages();
  }
  DockStationFrame& Top() { return *dynamic_cast<DockStationFrame*>(frame.GetSiteAt(frame.GetSiteIndex(kSiteTop))); }
  uint32_t RowIdOf(PDockWin* window) {
    const int32_t row = Top().Rows().FindRow(window);
    return row >= 0 ? Top().Rows().RowAt(row).RowId() : 0xFFFFFFFFu;
  }

  TestApplication& app_;
  CommandFrame frame;
  MDIClient client;
  RecordingStatusBar status;
  DockingFactory factory;
  TBBUTTON buttons[3] = {};
  std::unique_ptr<DockToolbar> tools;
  std::unique_ptr<DockToolbar> edit;
  std::unique_ptr<StatBar> bar;
  std::unique_ptr<DockToolWin> layers;
  std::unique_ptr<DockToolWin> colours;
  BOOL loaded[2] = {FALSE, FALSE};
};

class DockRestartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDesktopSize(1280, 1024);
    ASSERT_EQ(RegisterWindowClass("PKFLOAT", CS_DBLCLKS, COLOR_BTNFACE, 0, 32512, 0, &Window::CommonWndProc), 0u);
    ASSERT_EQ(StaticImageCtl::RegisterClass(TRUE), 0u);
    PageHld::CreatePageImageList(16, 16);
  }
  void TearDown() override {
    KeepDesktopOnFailure();
    PageHld::DestroyPageImageList();
    UnregisterWindowClass("PKFLOAT");
    StaticImageCtl::UnregisterClass();
  }
  TestApplication app;
};

TEST_F(DockRestartTest, TheSecondRunRestoresRectanglesRowsAndHolders) {
  RECT toolsRect{};
  RECT editRect{};
  RECT barRect{};
  RECT holderRect{};
  uint32_t rowIds[2] = {};
  uint32_t holderId = 0;
  {
    DockingRun first(app);
    EXPECT_FALSE(first.loaded[0]);
    // The user moves the colours page's holder and the edit bar's row stays.
    PageHld* holder = first.layers->GetHolder();
    ASSERT_NE(holder, nullptr);
    SetWindowPos(holder->GetHandle(), HWND(), 420, 260, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    holder->PageSite().Tabs().Select(0);
    PumpMessages();
    toolsRect = WindowRectOf(first.tools->GetHandle());
    editRect = WindowRectOf(first.edit->GetHandle());
    barRect = WindowRectOf(first.bar->GetHandle());
    holderRect = WindowRectOf(holder->GetHandle());
    rowIds[0] = first.RowIdOf(first.tools.get());
    rowIds[1] = first.RowIdOf(first.edit.get());
    holderId = holder->GetHolderId();
  }
  DockingRun second(app);
  EXPECT_TRUE(second.loaded[0]);
  EXPECT_TRUE(second.loaded[1]);
  EXPECT_TRUE(SameRect(WindowRectOf(second.tools->GetHandle()), toolsRect));
  EXPECT_TRUE(SameRect(WindowRectOf(second.edit->GetHandle()), editRect));
  EXPECT_TRUE(SameRect(WindowRectOf(second.bar->GetHandle()), barRect));
  EXPECT_EQ(second.RowIdOf(second.tools.get()), rowIds[0]);
  EXPECT_EQ(second.RowIdOf(second.edit.get()), rowIds[1]);
  PageHld* holder = second.layers->GetHolder();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(second.colours->GetHolder(), holder);
  EXPECT_EQ(holder->GetHolderId(), holderId);
  EXPECT_EQ(holder->PageSite().Tabs().FindPage(second.layers.get()), 0);
  EXPECT_EQ(holder->PageSite().Tabs().FindPage(second.colours.get()), 1);
  EXPECT_TRUE(SameRect(WindowRectOf(holder->GetHandle()), holderRect));
  // New rows and holders take numbers above the stored ones.
  DockStationRow fresh;
  EXPECT_GT(fresh.RowId(), std::max(rowIds[0], rowIds[1]));
  PageHld another(kNewHolderId);
  EXPECT_GT(another.GetHolderId(), holderId);
}

}  // namespace

namespace {

void PutBinary(const char* section, const char* title, const char* name, const void* data, DWORD size) {
  const std::string path = std::string("Software\\Harrowmere\\CorvTest\\") + section + "\\" + title;
  HKEY key{};
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_BINARY, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
}

TEST_F(DockRestartTest, AFloatingHolderFromALargerDesktopComesBackOnTheWorkArea) {
  SetDesktopSize(1600, 900);
  {
    DockingRun first(app);
    PageHld* holder = first.layers->GetHolder();
    ASSERT_NE(holder, nullptr);
    SetWindowPos(holder->GetHandle(), HWND(), 1500, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SetDesktopSize(1024, 600);
  DockingRun second(app);
  PageHld* holder = second.layers->GetHolder();
  ASSERT_NE(holder, nullptr);
  const RECT rect = WindowRectOf(holder->GetHandle());
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_LE(rect.left, work.right - 50);
  EXPECT_GE(rect.right, work.left + 50);
}

TEST_F(DockRestartTest, ADamagedRecordStartsItsWindowWhereItAsksAndLeavesTheOthers) {
  RECT toolsRect{};
  {
    DockingRun first(app);
    toolsRect = WindowRectOf(first.tools->GetHandle());
  }
  const char shortRect[12] = {};
  PutBinary("DockWin.Hidden", "Edit", "WinRect", shortRect, sizeof(shortRect));
  const uint32_t badFlags = 3;
  PutBinary("DockWin.Hidden", "Layers", "DockFlags", &badFlags, sizeof(badFlags));
  DockingRun second(app);
  EXPECT_TRUE(SameRect(WindowRectOf(second.tools->GetHandle()), toolsRect));
  EXPECT_EQ(second.edit->GetSiteKind(), kSiteTop);
  EXPECT_TRUE(IsWindowVisible(second.edit->GetHandle()));
  EXPECT_FALSE(second.loaded[0]);
  EXPECT_NE(second.layers->GetHolder(), nullptr);
}

}  // namespace

namespace {

TEST_F(DockRestartTest, AHolderWhoseFirstPageWasHiddenComesBackWithItsOtherPage) {
  {
    DockingRun first(app);
    first.layers->GetHolder()->PageSite().Tabs().Select(0);
    PumpMessages();
    first.layers->Show(FALSE);
    PumpMessages();
  }
  DockingRun second(app);
  EXPECT_FALSE(second.layers->IsShown());
  PageHld* holder = second.colours->GetHolder();
  ASSERT_NE(holder, nullptr);
  EXPECT_TRUE(IsWindowVisible(holder->GetHandle()));
  EXPECT_EQ(holder->GetPageCount(), 1);
  EXPECT_EQ(holder->PageSite().Tabs().GetCount(), 1);
  EXPECT_TRUE(IsWindowVisible(holder->PageSite().Tabs().GetHandle()));
  EXPECT_TRUE(IsWindowVisible(second.colours->GetHandle()));
  second.layers->Show(TRUE);
  PumpMessages();
  EXPECT_EQ(second.layers->GetHolder(), holder);
  EXPECT_EQ(holder->PageSite().Tabs().GetCount(), 2);
}

}  // namespace
