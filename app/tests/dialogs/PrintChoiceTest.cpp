// The Print command's dialog record: what it asks the print dialog for, and
// the printer choice it keeps for the next print.
#include "app/dialogs/files/PrintChoice.h"

#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "platform/kernel.h"

namespace {

PRINTDLGA g_seen{};
BOOL g_answer = TRUE;

// Records what it was given and answers as the stand-in printer's defaults.
BOOL RecordingDialog(PRINTDLGA* print) {
  g_seen = *print;
  if (!g_answer) return FALSE;
  if (print->hDevMode || print->hDevNames) return TRUE;
  PRINTDLGA defaults = *print;
  defaults.Flags |= PD_RETURNDEFAULT;
  const BOOL done = PrintDlgA(&defaults);
  *print = defaults;
  return done;
}

TEST(PrintChoice, AsksForOneCopyOfTheWholeDocumentAndKeepsThePrinter) {
  PrinterHandles handles;
  g_answer = TRUE;
  const HDC printer = ChoosePrinter(HWND{}, handles, RecordingDialog);
  EXPECT_EQ(g_seen.lStructSize, sizeof(PRINTDLGA));
  EXPECT_EQ(g_seen.Flags, 0x10Cu) << "a device context, no selection, no page numbers";
  EXPECT_EQ(g_seen.nFromPage, 1);
  EXPECT_EQ(g_seen.nToPage, 10);
  EXPECT_EQ(g_seen.nMinPage, 1);
  EXPECT_EQ(g_seen.nMaxPage, 10);
  EXPECT_EQ(g_seen.nCopies, 1);
  EXPECT_FALSE(g_seen.hDevMode) << "the first print has no choice yet";
  ASSERT_TRUE(printer);
  ASSERT_TRUE(handles.devMode);
  ASSERT_TRUE(handles.devNames);
  DeleteDC(printer);

  // Cancelled: the choice made before goes in and stays.
  const PrinterHandles before = handles;
  g_answer = FALSE;
  EXPECT_FALSE(ChoosePrinter(HWND{}, handles, RecordingDialog));
  EXPECT_EQ(g_seen.hDevMode, before.devMode);
  EXPECT_EQ(g_seen.hDevNames, before.devNames);
  EXPECT_EQ(handles.devMode, before.devMode);
  EXPECT_EQ(handles.devNames, before.devNames);
  GlobalFree(handles.devMode);
  GlobalFree(handles.devNames);
}

// Print Setup only chooses: no device context, the printer it hands back
// kept for the next print, and kept as well when it is cancelled.
TEST(PrintChoice, SetupAsksForNoDeviceContextAndKeepsThePrinter) {
  PrinterHandles handles;
  g_answer = TRUE;
  SetUpPrinter(HWND{}, handles, RecordingDialog);
  EXPECT_EQ(g_seen.lStructSize, sizeof(PRINTDLGA));
  EXPECT_EQ(g_seen.Flags, PD_PRINTSETUP);
  ASSERT_TRUE(handles.devMode);
  ASSERT_TRUE(handles.devNames);

  const PrinterHandles before = handles;
  g_answer = FALSE;
  SetUpPrinter(HWND{}, handles, RecordingDialog);
  EXPECT_EQ(g_seen.hDevMode, before.devMode);
  EXPECT_EQ(handles.devMode, before.devMode);
  EXPECT_EQ(handles.devNames, before.devNames);
  GlobalFree(handles.devMode);
  GlobalFree(handles.devNames);
}

}  // namespace
