// File > Page Setup on the stand-in printer, and Print's dialog: driven by
// clicks and keys on the headless desktop, checked in what the printer keeps.
#include "app/printing/PageSetup.h"

#include <gtest/gtest.h>

#include "app/preferences/FrameSettings.h"
#include "app/tests/helpers/FilledContent.h"
#include "framework/controls/tests/helpers/TestApplication.h"
#include "platform/tests/helpers/ModalScript.h"
#include "platform/win32.h"

namespace {

// The same red in two layouts: the pixels of the document hold it with alpha in the top byte,
// while GetPixel returns a COLORREF, whose red is the lowest byte.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr COLORREF kRedRef = RGB(255, 0, 0);
constexpr int64_t kInch = kNanometresPerInch;

// The dialog exists only while Run is running, so each step looks it up anew as the active window
// and keeps no handle.
HWND Dialog() { return GetActiveWindow(); }
// The layout options sit in a child window of the dialog. GetDlgItem searches direct children
// only, so their ids must be looked up here and not in Dialog().
HWND Page() { return GetDlgItem(Dialog(), PageSetup::kLayoutPage); }

// Clicks four pixels in from the left edge, halfway down, so the point stays inside the item
// however short its label is.
void ClickItem(HWND item) {
  RECT rect{};
  GetWindowRect(item, &rect);
  ClickAt(rect.left + 4, (rect.top + rect.bottom) / 2);
}

// Types the value into a length pane's field; leaving it commits it.
void TypeLength(HWND page, int paneId, const char* value) {
  // Two lookups, since the field is a child of the pane and the pane a child of the page. The cast
  // is unchecked, so the id must belong to a NumEdit.
  auto* field =
      static_cast<NumEdit*>(Window::FromHandle(GetDlgItem(GetDlgItem(page, paneId), LengthPane::kFieldId)));
  ASSERT_NE(field, nullptr);
  SetFocus(field->GetEditWindow());
  // Selects the whole text, so that the injected characters replace the old value instead of
  // joining it.
  SendMessageA(field->GetEditWindow(), EM_SETSEL, 0, -1);
  InjectText(value);
}

class PageSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDesktopSize(1024, 768);
    settings_.Load("CorvTest");
  }
  void TearDown() override {
    // The dialogs leave the printer choice in global memory that these handles own, so it is freed
    // here, once per test.
    GlobalFree(handles_.devMode);
    GlobalFree(handles_.devNames);
  }
  RefPtr<DocData> Red(uint32_t frames, uint32_t width, uint32_t height) {
    return FilledContent(manager_, frames, width, height, [](uint32_t, uint32_t, uint32_t) { return kRed; });
  }

  TestApplication app_;
  FrameSettings settings_;
  BufferManager manager_;
  FramePrinter printer_;
  PrinterHandles handles_;
};

TEST_F(PageSetupTest, OkKeepsTheMarginsTheOptionsAndTheLayoutAndCancelKeepsNothing) {
  const RefPtr<DocData> content = Red(1, 100, 50);
  // Cancel must come first: handles_ lasts through both rounds, and the check that a cancelled
  // setup leaves no printer choice holds only before OK has made one.
  for (bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "OK" : "Cancel");
    printer_ = FramePrinter();
    // The steps run while Run is showing the dialog. What one step clicks or types is checked in a
    // later one.
    ModalScript script({
        [] {
          ASSERT_NE(Page(), HWND{}) << "no layout page";
          EXPECT_NE(GetDlgItem(Page(), BitmapLayoutPage::kFitToPage), HWND{}) << "not the bitmap page";
          EXPECT_EQ(IsDlgButtonChecked(Dialog(), PageSetup::kCenter), BST_CHECKED);
          EXPECT_EQ(IsDlgButtonChecked(Page(), BitmapLayoutPage::kFitToPage), BST_CHECKED);
          // Fit to page works out the size itself, so the width can be typed only after Specify
          // size is chosen.
          EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Page(), BitmapLayoutPage::kWidth)));
          // Never set up: the dialog offers an inch all round.
          char left[16] = {};
          GetDlgItemTextA(Dialog(), kMarginLeftControl, left, sizeof left);
          EXPECT_STREQ(left, "1");
          SetDlgItemTextA(Dialog(), kMarginLeftControl, "0.5");
          ClickItem(GetDlgItem(Dialog(), PageSetup::kCenter));
          ClickItem(GetDlgItem(Page(), BitmapLayoutPage::kSpecifySize));
        },
        [] {
          EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Page(), BitmapLayoutPage::kWidth)));
          EXPECT_EQ(IsDlgButtonChecked(Page(), BitmapLayoutPage::kFitToPage), BST_UNCHECKED);
          // Typing alone doesn't commit the width; the next step does, by moving the focus to the
          // title box. The height is never typed, so the value checked later must have been
          // derived.
          TypeLength(Page(), BitmapLayoutPage::kWidth, "2");
        },
        [] { SetFocus(GetDlgItem(Page(), BitmapLayoutPage::kPrintTitle)); },
        [confirm] { ClickItem(GetDlgItem(Dialog(), confirm ? IDOK : IDCANCEL)); },
    });
    // Run returns only when the dialog closes, so the script that closes it has to be started
    // before.
    script.Start();
    PageSetup setup(printer_, handles_);
    EXPECT_EQ(setup.Run(HWND{}, DocKind::kBitmap, *content, "red", PageSetupDlgA), confirm ? 1 : 0);
    // Without this a dialog that closed early would pass, as the checks inside the skipped steps
    // would never run.
    EXPECT_EQ(script.Remaining(), 0u);
    // A first setup cancelled has made no printer choice.
    EXPECT_EQ(handles_.devMode && handles_.devNames, confirm);
    const FramePrinter defaults;
    if (!confirm) {
      // The inch on offer and the 0.5 typed over it lived in the dialog only; the printer keeps
      // its 0.
      EXPECT_EQ(printer_.margins.left, 0);
      EXPECT_EQ(printer_.bitmapType.layout.firstOption, defaults.bitmapType.layout.firstOption);
      EXPECT_EQ(printer_.bitmapType.layout.layoutValueB, 1u);
      continue;
    }
    // Margins are kept in thousandths of an inch: the typed 0.5 becomes 500, and the three left
    // alone take the inch on offer, 1000.
    EXPECT_EQ(printer_.margins.left, 500);
    EXPECT_EQ(printer_.margins.top, 1000);
    EXPECT_EQ(printer_.margins.right, 1000);
    EXPECT_EQ(printer_.margins.bottom, 1000);
    EXPECT_EQ(printer_.bitmapType.layout.firstOption, 0u);
    EXPECT_EQ(printer_.animationType.layout.firstOption, 0u) << "the options belong to both kinds";
    // 1 stands for fit to page and 0 for a specified size.
    EXPECT_EQ(printer_.bitmapType.layout.layoutValueB, 0u);
    // Two inches wide keep the 2:1 picture one inch high.
    EXPECT_EQ(printer_.bitmapType.layout.firstLength, 2 * kInch);
    EXPECT_EQ(printer_.bitmapType.layout.secondLength, kInch);
    EXPECT_EQ(printer_.animationType.layout.layoutValueB, defaults.animationType.layout.layoutValueB)
        << "the animations' layout is not this page's";
  }
}

TEST_F(PageSetupTest, AnAnimationSetsUpItsFramesAndTheSampleDrawsTheDocument) {
  const RefPtr<DocData> content = Red(4, 40, 30);
  int redInSample = 0;
  ModalScript script({
      [&] {
        ASSERT_NE(GetDlgItem(Page(), AnimLayoutPage::kFrameInformation), HWND{}) << "not the animation page";
        const HWND sample = GetDlgItem(Dialog(), kPageSampleControl);
        // Paints the sample now if a paint is pending, since the pixels are read straight
        // afterwards.
        UpdateWindow(sample);
        RECT client{};
        GetClientRect(sample, &client);
        const HDC dc = GetDC(sample);
        for (int y = client.top; y < client.bottom; ++y) {
          for (int x = client.left; x < client.right; ++x) redInSample += GetPixel(dc, x, y) == kRedRef;
        }
        ReleaseDC(sample, dc);
        ClickItem(GetDlgItem(Page(), AnimLayoutPage::kFrameInformation));
      },
      [] { ClickItem(GetDlgItem(Dialog(), IDOK)); },
  });
  script.Start();
  PageSetup setup(printer_, handles_);
  EXPECT_EQ(setup.Run(HWND{}, DocKind::kAnimation, *content, "frames", PageSetupDlgA), 1);
  EXPECT_GT(redInSample, 0) << "the sample does not show the frames";
  // The click cleared a box that starts ticked. The 5 below is the default number of frames a row,
  // which no step touched.
  EXPECT_EQ(printer_.animationType.layout.layoutFlagA, 0u);
  EXPECT_EQ(printer_.animationType.layout.layoutValueB, 5u);
}

// Print's own dialog: the orientation chosen there is the printer's, and
// the next Page Setup and Print start from it.
TEST_F(PageSetupTest, ThePrintDialogGivesAPrinterInTheChosenOrientation) {
  ModalScript script({
      [] { ClickItem(GetDlgItem(Dialog(), kLandscapeControl)); },
      [] { ClickItem(GetDlgItem(Dialog(), IDOK)); },
  });
  script.Start();
  const HDC printer = ChoosePrinter(HWND{}, handles_, PrintDlgA);
  ASSERT_TRUE(printer);
  EXPECT_GT(GetDeviceCaps(printer, PHYSICALWIDTH), GetDeviceCaps(printer, PHYSICALHEIGHT));
  DeleteDC(printer);
  // Made from the kept handles alone, with no dialog, so a landscape page here shows that the
  // orientation was stored in them.
  const HDC again = CreatePrinterDC(handles_.devMode, handles_.devNames);
  ASSERT_TRUE(again);
  EXPECT_GT(GetDeviceCaps(again, PHYSICALWIDTH), GetDeviceCaps(again, PHYSICALHEIGHT));
  DeleteDC(again);
  // Both handles are needed: the mode without the names gives a null device context, so there is
  // nothing to delete.
  EXPECT_FALSE(CreatePrinterDC(handles_.devMode, HGLOBAL{}));
}

}  // namespace
