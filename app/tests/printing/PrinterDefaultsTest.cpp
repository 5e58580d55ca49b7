// The printer's defaults read at start-up: the margins Page Setup would
// show, or nothing without a printer.
#include "app/printing/PrinterDefaults.h"

#include <gtest/gtest.h>

#include "platform/kernel.h"

namespace {

constexpr int32_t kInchInThousandths = 1000;

// The field taken serves twice: it is the expected result of TakePrinterDefaults and says whether
// both handles must be set afterwards.
struct DefaultsCase {
  const char* name;
  bool printerInstalled;
  bool taken;
  int32_t margin;
};

TEST(PrinterDefaultsTest, TheDefaultMarginsAndBlocksAreTakenOnlyFromAPrinter) {
  const DefaultsCase cases[] = {
      {"the stand-in printer's inch on every side", true, true, kInchInThousandths},
      {"without a printer the margins stay unset", false, false, 0},
  };
  for (const DefaultsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The installed printer is set through a free function and outlives the loop pass, so each
    // case sets it before the defaults are taken.
    platform::SetPrinterInstalled(c.printerInstalled);
    FramePrinter printer;
    PrinterHandles handles;
    EXPECT_EQ(TakePrinterDefaults(printer, handles, PageSetupDlgA), c.taken);
    for (int32_t side : {printer.margins.left, printer.margins.top, printer.margins.right, printer.margins.bottom}) {
      EXPECT_EQ(side, c.margin);
    }
    EXPECT_EQ(handles.devMode != HGLOBAL{}, c.taken);
    EXPECT_EQ(handles.devNames != HGLOBAL{}, c.taken);
    // The blocks are the caller's to free once taken. Without a printer both handles are expected
    // to be null here.
    GlobalFree(handles.devMode);
    GlobalFree(handles.devNames);
  }
  // Leaves a printer installed for tests that run later in the same process.
  platform::SetPrinterInstalled(true);
}

}  // namespace
