/*
 * Takes a printer DC through documents and pages and checks the PNG files this leaves in a folder.
 * The fixture creates a folder named after the process id, points CORV_PRINT_DIR at it and opens
 * the DC. Afterwards it removes them again, so that the next test in the process finds an empty
 * folder. The calls must come in the order StartDoc, StartPage, EndPage, EndDoc. EndPage writes
 * the page's file, and giving up the document removes the files written so far.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/win32.h"

namespace {

namespace fs = std::filesystem;

// Pages land in a folder of the test's own, named by CORV_PRINT_DIR.
class PrinterDc : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running with a null DC.
  void SetUp() override {
    folder = fs::temp_directory_path() / ("corv-print-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    setenv("CORV_PRINT_DIR", folder.c_str(), 1);
    dc = CreateDCA("winspool", "Printer", nullptr, nullptr);
    ASSERT_TRUE(dc);
  }
  // The DC goes first, so a document that a test left open is given up while its folder still
  // exists.
  void TearDown() override {
    DeleteDC(dc);
    unsetenv("CORV_PRINT_DIR");
    fs::remove_all(folder);
  }
  static int StartDocNamed(HDC dc, const char* name) {
    // The size field must hold the full structure size, because StartDocA refuses other values.
    DOCINFOA info{sizeof(DOCINFOA), name, nullptr, nullptr, 0};
    return StartDocA(dc, &info);
  }
  // A PNG file starts with one non-text byte followed by the letters PNG. A missing file or one
  // shorter than 8 bytes puts the stream into a failed state and gives false.
  bool IsPng(const char* name) const {
    std::ifstream file(folder / name, std::ios::binary);
    char signature[8] = {};
    file.read(signature, sizeof signature);
    return file && std::string(signature + 1, 3) == "PNG";
  }
  fs::path folder;
  HDC dc;
};

TEST_F(PrinterDc, DescribesALetterPageAt300Dpi) {
  struct Case {
    int index;
    int value;
  };
  // Letter paper is 8.5 by 11 inches, at 300 dots 2550 by 3300. A margin of 75 on each side leaves
  // 2400 by 3150 to print on, and 2400 / 300 * 25.4 is 203 whole millimetres.
  const Case cases[] = {
      {TECHNOLOGY, DT_RASPRINTER}, {LOGPIXELSX, 300},      {LOGPIXELSY, 300},       {PHYSICALWIDTH, 2550},
      {PHYSICALHEIGHT, 3300},      {PHYSICALOFFSETX, 75},  {PHYSICALOFFSETY, 75},   {HORZRES, 2400},
      {VERTRES, 3150},             {HORZSIZE, 203},        {BITSPIXEL, 32},
  };
  for (const Case& c : cases) EXPECT_EQ(GetDeviceCaps(dc, c.index), c.value) << c.index;
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, TECHNOLOGY), DT_RASDISPLAY);
  // A screen has no sheet of paper, so its physical width is 0.
  EXPECT_EQ(GetDeviceCaps(screen, PHYSICALWIDTH), 0);
  ReleaseDC(nullptr, screen);
  const WCHAR device[] = u"Printer";
  HDC wide = CreateDCW(nullptr, device, nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(wide, HORZRES), 2400);
  DeleteDC(wide);
  // The driver name may be null, but a null or empty device name is refused.
  EXPECT_FALSE(CreateDCA("winspool", nullptr, nullptr, nullptr));
  EXPECT_FALSE(CreateDCA("winspool", "", nullptr, nullptr));
}

TEST_F(PrinterDc, CallsOutOfOrderFail) {
  HDC memory = CreateCompatibleDC(nullptr);
  // One byte short of the real size, which must be refused.
  DOCINFOA wrongSize{sizeof(DOCINFOA) - 1, "x", nullptr, nullptr, 0};
  struct Case {
    const char* what;
    int (*call)(HDC);
  };
  const Case before[] = {{"a page before the document", StartPage},
                         {"ending a page never started", EndPage},
                         {"ending no document", EndDoc},
                         {"aborting no document", AbortDoc}};
  for (const Case& c : before) EXPECT_EQ(c.call(dc), SP_ERROR) << c.what;
  EXPECT_EQ(StartDocA(dc, &wrongSize), SP_ERROR);
  EXPECT_EQ(StartDocA(dc, nullptr), SP_ERROR);
  EXPECT_EQ(StartDocNamed(memory, "x"), SP_ERROR);
  EXPECT_EQ(StartPage(memory), SP_ERROR);
  // The document still starts after the failed calls, so they must leave no state behind.
  ASSERT_GT(StartDocNamed(dc, "x"), 0);
  EXPECT_EQ(StartDocNamed(dc, "again"), SP_ERROR);
  ASSERT_GT(StartPage(dc), 0);
  EXPECT_EQ(StartPage(dc), SP_ERROR);
  DeleteDC(memory);
}

TEST_F(PrinterDc, EachEndedPageIsWrittenAndTheDocumentKeepsThem) {
  // The leading dot, the slash and the space each become an underscore, which keeps the files
  // inside the folder. The page number is added at the end.
  int job = StartDocNamed(dc, "../My Doc");
  ASSERT_GT(job, 0);
  ASSERT_GT(StartPage(dc), 0);
  EXPECT_EQ(GetPixel(dc, 1000, 1000), RGB(255, 255, 255));
  RECT mark{0, 0, 100, 100};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &mark, red);
  DeleteObject(red);
  EXPECT_EQ(GetPixel(dc, 50, 50), RGB(255, 0, 0));
  ASSERT_GT(EndPage(dc), 0);
  // A new page starts blank.
  ASSERT_GT(StartPage(dc), 0);
  EXPECT_EQ(GetPixel(dc, 50, 50), RGB(255, 255, 255));
  // The document ends the page left open.
  ASSERT_GT(EndDoc(dc), 0);
  EXPECT_TRUE(IsPng("_._My_Doc-1.png"));
  EXPECT_TRUE(IsPng("_._My_Doc-2.png"));
  // Job numbers grow from one document to the next.
  EXPECT_GT(StartDocNamed(dc, "next"), job);
  EXPECT_GT(EndDoc(dc), 0);
}

TEST_F(PrinterDc, AJobGivenUpLeavesNoPages) {
  struct Case {
    const char* what;
    bool deleteTheDc;
  };
  const Case cases[] = {{"AbortDoc", false}, {"DeleteDC before EndDoc", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A DC of its own, because one of the cases deletes it and the fixture still needs its own DC
    // in TearDown.
    HDC printer = CreateDCA(nullptr, "Printer", nullptr, nullptr);
    ASSERT_GT(StartDocNamed(printer, "given-up"), 0);
    StartPage(printer);
    EndPage(printer);
    StartPage(printer);
    // The first page is already on disk here, so giving up the job has to delete a finished file
    // and not just skip the open page.
    ASSERT_TRUE(IsPng("given-up-1.png"));
    if (c.deleteTheDc) {
      DeleteDC(printer);
    } else {
      EXPECT_GT(AbortDoc(printer), 0);
      EXPECT_EQ(EndPage(printer), SP_ERROR);
      DeleteDC(printer);
    }
    EXPECT_TRUE(fs::is_empty(folder));
  }
}

TEST_F(PrinterDc, WithoutAFolderPagesAreDropped) {
  // The DC already exists at this point, so the folder must be looked up when printing and not
  // when the DC is created.
  unsetenv("CORV_PRINT_DIR");
  ASSERT_GT(StartDocNamed(dc, "dropped"), 0);
  ASSERT_GT(StartPage(dc), 0);
  EXPECT_GT(EndPage(dc), 0);
  EXPECT_GT(EndDoc(dc), 0);
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(PrinterDc, AFolderThatIsNotThereFailsThePage) {
  setenv("CORV_PRINT_DIR", (folder / "missing").c_str(), 1);
  ASSERT_GT(StartDocNamed(dc, "x"), 0);
  ASSERT_GT(StartPage(dc), 0);
  // The missing folder shows up when the page is written, not earlier. The document stays open
  // after the error and can still be aborted.
  EXPECT_EQ(EndPage(dc), SP_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_GT(AbortDoc(dc), 0);
}

}  // namespace
