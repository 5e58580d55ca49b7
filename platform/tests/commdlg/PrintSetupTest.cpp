// Print and page setup of the stand-in printer: the defaults they hand out,
// their errors, and the device mode turning the printer's page.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/common_dialogs.h"
#include "platform/desktop.h"
#include "platform/kernel.h"
#include "platform/tests/helpers/ModalScript.h"

namespace {

// Checks what print and page setup hand back, then prints empty pages to see that the orientation
// reaches the paper. The first tests ask for defaults, which shows no dialog; the later ones open
// the print dialog and drive it with a ModalScript started beforehand. The pages are written as
// PNG files into the folder that CORV_PRINT_DIR names, and their size is read from the file
// header. The tests own the handles and device contexts they receive, and they put back the shared
// state they change, the installed printer and the environment variable.
std::string NameAt(HGLOBAL names, WORD DEVNAMES::*offset) {
  const auto* bytes = static_cast<const char*>(GlobalLock(names));
  DEVNAMES header;
  std::memcpy(&header, bytes, sizeof header);
  std::string name = bytes + header.*offset;
  GlobalUnlock(names);
  return name;
}

// Width and height from a PNG's header.
std::pair<uint32_t, uint32_t> PngSize(const std::filesystem::path& file) {
  // A file that cannot be opened leaves the buffer zeroed, so the answer is 0 by 0 and the
  // comparison fails.
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  // PNG numbers have their highest byte first: 00 00 09 60 is 9 * 256 + 96 = 2400. The first byte
  // is widened before the shift so that it cannot run into an int's sign bit.
  auto big = [&](int at) { return uint32_t{header[at]} << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
  // The 8-byte signature and the 8 bytes of chunk length and type come first, so the width is at
  // 16 and the height at 20.
  return {big(16), big(20)};
}

// Asks for the defaults in both units, then calls again with the same record to see filled handles
// refused.
TEST(PageSetup, ReturnDefaultFillsThePaperTheMarginsAndTheHandles) {
  struct Case {
    DWORD units;
    POINT paper;
    LONG margin, least;
  };
  // Both rows describe one sheet: 8.5 inches are 8500 thousandths or 215.9 millimetres, and the
  // least margin of a quarter inch is 250 thousandths or 6.35 millimetres.
  const Case kCases[] = {
      {PSD_INTHOUSANDTHSOFINCHES, {8500, 11000}, 1000, 250},
      {PSD_INHUNDREDTHSOFMILLIMETERS, {21590, 27940}, 2540, 635},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.units);
    PAGESETUPDLGA setup{};
    setup.lStructSize = sizeof setup;
    setup.Flags = PSD_RETURNDEFAULT | PSD_NOWARNING | c.units;
    ASSERT_TRUE(PageSetupDlgA(&setup));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(setup.ptPaperSize.x, c.paper.x);
    EXPECT_EQ(setup.ptPaperSize.y, c.paper.y);
    EXPECT_EQ(setup.rtMargin.left, c.margin);
    EXPECT_EQ(setup.rtMargin.bottom, c.margin);
    EXPECT_EQ(setup.rtMinMargin.top, c.least);
    ASSERT_TRUE(setup.hDevMode);
    ASSERT_TRUE(setup.hDevNames);
    // Checked before the block is read as a DEVMODEA, so a short one ends the test instead of
    // being read past its end.
    ASSERT_GE(GlobalSize(setup.hDevMode), sizeof(DEVMODEA));
    auto* mode = static_cast<DEVMODEA*>(GlobalLock(setup.hDevMode));
    EXPECT_EQ(mode->dmSize, sizeof(DEVMODEA));
    EXPECT_EQ(mode->dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(mode->dmPaperSize, DMPAPER_LETTER);
    EXPECT_STREQ(reinterpret_cast<const char*>(mode->dmDeviceName), "Corvane Printer");
    GlobalUnlock(setup.hDevMode);
    // The names lie behind the header in the same block, and each offset counts from the start of
    // the block.
    EXPECT_EQ(NameAt(setup.hDevNames, &DEVNAMES::wDeviceOffset), "Corvane Printer");
    EXPECT_EQ(NameAt(setup.hDevNames, &DEVNAMES::wDriverOffset), "winspool");
    EXPECT_EQ(NameAt(setup.hDevNames, &DEVNAMES::wOutputOffset), "FILE:");

    // Handles already set are refused and kept.
    HGLOBAL mine = setup.hDevMode;
    // The record still holds the handles of the first call. The refusal must leave them there,
    // since the test still has to free them.
    EXPECT_FALSE(PageSetupDlgA(&setup));
    EXPECT_EQ(CommDlgExtendedError(), PDERR_RETDEFFAILURE);
    EXPECT_EQ(setup.hDevMode, mine);
    GlobalFree(setup.hDevMode);
    GlobalFree(setup.hDevNames);
  }
  // The caller's margins stay with PSD_MARGINS.
  PAGESETUPDLGA kept{};
  kept.lStructSize = sizeof kept;
  kept.Flags = PSD_RETURNDEFAULT | PSD_MARGINS;
  // These margins are far below the printer's least ones in either unit, and yet they come back
  // unchanged.
  kept.rtMargin = RECT{1, 2, 3, 4};
  ASSERT_TRUE(PageSetupDlgA(&kept));
  EXPECT_EQ(kept.rtMargin.right, 3);
  GlobalFree(kept.hDevMode);
  GlobalFree(kept.hDevNames);
}

// Each call must fail for its own reason, so the record's size is put right before the printer is
// taken away.
TEST(PageSetup, WrongSizesAndAMissingPrinterFail) {
  PAGESETUPDLGA setup{};
  setup.lStructSize = 84;
  setup.Flags = PSD_RETURNDEFAULT;
  EXPECT_FALSE(PageSetupDlgA(&setup));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
  setup.lStructSize = sizeof setup;
  PRINTDLGA print{};
  print.lStructSize = sizeof print;
  print.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
  // This holds for the whole process, so it has to be undone at the end. The checks in between do
  // not end the test when they fail, so the line that restores the printer is reached.
  platform::SetPrinterInstalled(false);
  EXPECT_FALSE(PageSetupDlgA(&setup));
  EXPECT_EQ(CommDlgExtendedError(), PDERR_NODEFAULTPRN);
  EXPECT_FALSE(PrintDlgA(&print));
  EXPECT_EQ(CommDlgExtendedError(), PDERR_NODEFAULTPRN);
  EXPECT_FALSE(setup.hDevMode);
  EXPECT_FALSE(print.hDC);
  platform::SetPrinterInstalled(true);
}

// Prints from two device contexts, one as PrintDlgA returns it and one made from the same device
// mode turned to landscape.
TEST(PrintDialog, ReturnsAPrinterDcAndLandscapeTurnsItsPages) {
  // The process id keeps test runs at the same time out of each other's folders.
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("corv-print-setup-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  setenv("CORV_PRINT_DIR", folder.c_str(), 1);
  PRINTDLGA print{};
  print.lStructSize = sizeof print;
  print.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
  ASSERT_TRUE(PrintDlgA(&print));
  ASSERT_TRUE(print.hDC);
  // At 300 dots an inch, letter paper less a quarter inch on each side is 8 by 10.5 inches, so
  // 2400 by 3150 dots can be printed on.
  EXPECT_EQ(GetDeviceCaps(print.hDC, HORZRES), 2400);
  EXPECT_EQ(GetDeviceCaps(print.hDC, VERTRES), 3150);
  auto* mode = static_cast<DEVMODEA*>(GlobalLock(print.hDevMode));
  // The context from PrintDlgA already exists and stays portrait; only the one created from here
  // on is turned.
  mode->dmOrientation = DMORIENT_LANDSCAPE;
  HDC landscape = CreateDCA("winspool", "Corvane Printer", nullptr, mode);
  GlobalUnlock(print.hDevMode);
  EXPECT_EQ(GetDeviceCaps(landscape, HORZRES), 3150);
  EXPECT_EQ(GetDeviceCaps(landscape, VERTRES), 2400);
  // The physical width covers the whole sheet, 11 inches or 3300 dots, without taking off the
  // margins.
  EXPECT_EQ(GetDeviceCaps(landscape, PHYSICALWIDTH), 3300);
  // The document name becomes the start of the page's file name, which is how the two pages are
  // told apart below.
  for (auto [dc, name] : {std::pair{print.hDC, "portrait"}, std::pair{landscape, "landscape"}}) {
    DOCINFOA info{};
    info.cbSize = sizeof info;
    info.lpszDocName = name;
    ASSERT_GT(StartDocA(dc, &info), 0);
    StartPage(dc);
    EndPage(dc);
    // The document is ended before its context is deleted.
    EndDoc(dc);
    DeleteDC(dc);
  }
  EXPECT_EQ(PngSize(folder / "portrait-1.png"), std::make_pair(uint32_t{2400}, uint32_t{3150}));
  EXPECT_EQ(PngSize(folder / "landscape-1.png"), std::make_pair(uint32_t{3150}, uint32_t{2400}));
  GlobalFree(print.hDevMode);
  GlobalFree(print.hDevNames);
  unsetenv("CORV_PRINT_DIR");
  std::filesystem::remove_all(folder);
}

HWND Dialog() { return GetActiveWindow(); }

// The window rectangle is in screen coordinates, as ClickAt expects here.
void Click(int id) {
  RECT rect;
  GetWindowRect(GetDlgItem(Dialog(), id), &rect);
  ClickAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// Prints one empty page on the DC, which it deletes, and answers the page's size.
std::pair<uint32_t, uint32_t> PrintedPage(HDC dc, const std::filesystem::path& folder, const char* name) {
  DOCINFOA info{};
  info.cbSize = sizeof info;
  info.lpszDocName = name;
  StartDocA(dc, &info);
  StartPage(dc);
  EndPage(dc);
  EndDoc(dc);
  DeleteDC(dc);
  // The first page of a document is saved under its name with "-1" added. Printing again under the
  // same name must replace the file, or the caller would measure the older page.
  return PngSize(folder / (std::string(name) + "-1.png"));
}

// The cases share one record, so their order matters: the landscape chosen in the first is what
// the second one finds already checked, and the cancel comes last, with a device mode already in
// place.
TEST(PrintDialog, ChoosesTheOrientationItsDcPrintsIn) {
  ASSERT_TRUE(SetDesktopSize(640, 480));
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("corv-print-dialog-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  setenv("CORV_PRINT_DIR", folder.c_str(), 1);
  std::string picture = (std::filesystem::current_path() / "print-dialog.png").string();
  std::vector<COLORREF> colours;
  std::string printer;
  bool landscapeShown = false;
  // Sixteen bytes are too few for a DEVMODEA, so the dialog cannot take this block for one.
  HGLOBAL foreign = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
  struct Case {
    const char* what;
    std::deque<ModalScript::Step> steps;
    BOOL confirmed;
    // The printable width in dots, 3150 for landscape and 2400 for portrait.
    uint32_t pageWidth;  // 0 without a DC
  };
  Case cases[] = {
      {"landscape chosen with null handles",
       {[&] {
          RedrawWindow(Dialog(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
          ASSERT_TRUE(SaveDesktopPng(picture.c_str()));
          RECT window;
          GetWindowRect(Dialog(), &window);
          HDC screen = GetDC(nullptr);
          // One point lies in the title bar and one on the dialog's face near the bottom left
          // corner. They are read while the dialog is up and compared after the loop.
          colours = {GetPixel(screen, window.left + 40, window.top + 8), GetPixel(screen, window.left + 6, window.bottom - 6)};
          ReleaseDC(nullptr, screen);
          char name[64] = {};
          GetDlgItemTextA(Dialog(), kPrinterNameControl, name, sizeof name);
          printer = name;
          Click(kLandscapeControl);
        },
        [] { PressKey(VK_RETURN); }},
       TRUE,
       3150},
      {"the landscape handed in shows, and portrait is chosen",
       {[&landscapeShown] {
          landscapeShown = IsDlgButtonChecked(Dialog(), kLandscapeControl) == BST_CHECKED;
          Click(kPortraitControl);
        },
        [] { Click(IDOK); }},
       TRUE,
       2400},
      {"a cancel changes nothing", {[] { Click(kLandscapeControl); }, [] { PressKey(VK_ESCAPE); }}, FALSE, 0},
  };
  PRINTDLGA print{};
  print.lStructSize = sizeof print;
  print.Flags = PD_RETURNDC;
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    HGLOBAL given = print.hDevMode;
    // The context of the case before was deleted by PrintedPage, so the old value must go. This
    // also makes the cancelled case show that no context was added.
    print.hDC = nullptr;
    ModalScript script(c.steps);
    script.Start();
    EXPECT_EQ(PrintDlgA(&print), c.confirmed);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // A confirmed dialog must leave a device mode; only a cancel may leave the field null.
    ASSERT_TRUE(print.hDevMode || !c.confirmed);
    // A device mode given is written in place.
    if (given) {
      EXPECT_EQ(print.hDevMode, given);
    }
    ASSERT_EQ(print.hDC != nullptr, c.pageWidth != 0);
    if (print.hDC) {
      EXPECT_EQ(PrintedPage(print.hDC, folder, "page").first, c.pageWidth);
    }
  }
  EXPECT_EQ(printer, "Corvane Printer");
  EXPECT_TRUE(landscapeShown);
  EXPECT_EQ(colours, (std::vector<COLORREF>{GetSysColor(COLOR_ACTIVECAPTION), GetSysColor(COLOR_BTNFACE)}));
  std::printf("The print dialog is in %s\n", picture.c_str());
  // The names handle stays in the record for the next call and is freed at the end of the test.
  GlobalFree(print.hDevMode);

  // A block that is no device mode of ours is replaced.
  print.hDevMode = foreign;
  // Without PD_RETURNDC the dialog returns only handles, so the context must stay null.
  print.Flags = 0;
  ModalScript script({[] { PressKey(VK_RETURN); }});
  script.Start();
  ASSERT_TRUE(PrintDlgA(&print));
  EXPECT_NE(print.hDevMode, foreign);
  EXPECT_EQ(GlobalSize(print.hDevMode), sizeof(DEVMODEA));
  EXPECT_FALSE(print.hDC);
  GlobalFree(print.hDevMode);
  GlobalFree(print.hDevNames);
  unsetenv("CORV_PRINT_DIR");
  std::filesystem::remove_all(folder);
}

// The setup flag offers the same choice under its own caption.
TEST(PrintDialog, TheSetupFlagCaptionsTheDialogPrintSetup) {
  for (const auto& [flags, caption] : {std::pair<DWORD, std::string>{0, "Print"}, {PD_PRINTSETUP, "Print Setup"}}) {
    SCOPED_TRACE(caption);
    // Declared inside the loop, so a caption from the round before cannot pass for this one.
    std::string shown;
    ModalScript script({[&shown] {
      char text[32] = {};
      GetWindowTextA(Dialog(), text, sizeof text);
      shown = text;
      // The caption is read before the dialog closes. The cancel means there are no handles to
      // free.
      PressKey(VK_ESCAPE);
    }});
    script.Start();
    PRINTDLGA print{};
    print.lStructSize = sizeof print;
    print.Flags = flags;
    EXPECT_FALSE(PrintDlgA(&print));
    EXPECT_EQ(shown, caption);
  }
}

}  // namespace
