/*
 * Tests the clipboard calls: who may open it, who owns the memory placed on it, which data it
 * refuses, how formats are named and listed, and how text passes to and from the host desktop. The
 * clipboard is shared by the whole process, so SetUp empties it before each test and the tests
 * close it again when done. Setting data follows a fixed order of open, empty, set and close,
 * because emptying makes the window that opened the clipboard its owner, and data is refused
 * without one. Block and BytesOf carry bytes into global memory and back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/clipboard.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace {

// The two windows stand for two programs competing for the clipboard; both are made anew for each
// test.
class Clipboard : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "ClipboardOwner";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
  }
  void SetUp() override {
    first_ = CreateWindowExA(0, "ClipboardOwner", "first", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                             nullptr, nullptr);
    second_ = CreateWindowExA(0, "ClipboardOwner", "second", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_TRUE(first_ && second_);
    // Each test starts from an empty clipboard.
    ASSERT_TRUE(OpenClipboard(first_));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(CloseClipboard());
  }
  void TearDown() override {
    DestroyWindow(first_);
    DestroyWindow(second_);
  }

  // The block is the caller's until SetClipboardData accepts it; after that the clipboard frees
  // it.
  static HGLOBAL Block(const void* bytes, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    return block;
  }
  static std::vector<uint8_t> BytesOf(HANDLE block) {
    // The tests compare whole vectors, so GlobalSize has to report exactly the size that was
    // allocated.
    std::vector<uint8_t> bytes(GlobalSize(block));
    std::memcpy(bytes.data(), GlobalLock(block), bytes.size());
    GlobalUnlock(block);
    return bytes;
  }
  // A packed 2 x 2 DIB of 24 bits, as the program copies pixels.
  static std::vector<uint8_t> PackedDib() {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 2;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // A row of 2 pixels takes 6 bytes and is padded to a multiple of 4, so 8; two rows make 16.
    header.biSizeImage = 16;
    std::vector<uint8_t> bytes(sizeof header + 16);
    std::memcpy(bytes.data(), &header, sizeof header);
    // The bytes run from 0x10 to 0x1F without repeating, so shifted or swapped data would show.
    for (size_t i = 0; i < 16; ++i) bytes[sizeof header + i] = static_cast<uint8_t>(0x10 + i);
    return bytes;
  }

  HWND first_;
  HWND second_;
};

TEST_F(Clipboard, PackedDibAndRegisteredFormatsComeBackByteForByte) {
  UINT dataDib = RegisterClipboardFormatA("PAVIX_DataDib");
  UINT palette32 = RegisterClipboardFormatA("PAVIX_Pal32");
  std::vector<uint8_t> dib = PackedDib();
  std::vector<uint8_t> rgba{0, 0, 2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0};
  // Differs from rgba only where that has 4 and 8, so data returned under the wrong format would
  // be noticed.
  std::vector<uint8_t> palette{0, 0, 2, 0, 1, 2, 3, 0, 5, 6, 7, 0, 0, 0, 0, 0};

  ASSERT_TRUE(OpenClipboard(first_));
  ASSERT_TRUE(EmptyClipboard());
  HGLOBAL dibBlock = Block(dib.data(), dib.size());
  // Success returns the same handle that was passed in.
  EXPECT_EQ(SetClipboardData(CF_DIB, dibBlock), dibBlock);
  EXPECT_TRUE(SetClipboardData(dataDib, Block(rgba.data(), rgba.size())));
  EXPECT_TRUE(SetClipboardData(CF_PALETTE, Block(palette.data(), palette.size())));
  EXPECT_TRUE(SetClipboardData(palette32, Block(rgba.data(), rgba.size())));
  ASSERT_TRUE(CloseClipboard());

  // Another thread of the process reads what this one left.
  std::thread reader([&] {
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(BytesOf(GetClipboardData(CF_DIB)), dib);
    EXPECT_EQ(BytesOf(GetClipboardData(dataDib)), rgba);
    EXPECT_EQ(BytesOf(GetClipboardData(CF_PALETTE)), palette);
    EXPECT_EQ(BytesOf(GetClipboardData(palette32)), rgba);
    // A format nobody set gives null even though the clipboard is open and holds others.
    EXPECT_FALSE(GetClipboardData(CF_TEXT));
    EXPECT_TRUE(CloseClipboard());
  });
  // The thread uses this test's locals by reference, so it must end before they do.
  reader.join();
}

TEST_F(Clipboard, RegisteredNamesKeepTheirNumbersWhateverTheirCase) {
  UINT data = RegisterClipboardFormatA("PAVIX_DataDib");
  UINT mask = RegisterClipboardFormatA("PAVIX_MaskDib");
  EXPECT_GE(data, kFirstRegisteredClipboardFormat);
  EXPECT_GE(mask, kFirstRegisteredClipboardFormat);
  EXPECT_NE(data, mask);
  // Names are matched without regard to case, so another spelling finds the number already given.
  EXPECT_EQ(RegisterClipboardFormatA("pavix_datadib"), data);
  EXPECT_EQ(RegisterClipboardFormatA("PAVIX_MASKDIB"), mask);

  // One character over the longest accepted name, which is the 255 tried at the end.
  std::string tooLong(256, 'x');
  for (const char* bad : {static_cast<const char*>(nullptr), "", tooLong.c_str()}) {
    // Reset each time, so the error checked below cannot be left over from the previous name.
    SetLastError(NO_ERROR);
    EXPECT_EQ(RegisterClipboardFormatA(bad), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  EXPECT_NE(RegisterClipboardFormatA(std::string(255, 'x').c_str()), 0u);
}

TEST_F(Clipboard, OnlyOneWindowHasItOpenAtATime) {
  ASSERT_TRUE(OpenClipboard(first_));
  // The window that has it open may open it again, and the single close further down still
  // releases it.
  EXPECT_TRUE(OpenClipboard(first_));
  EXPECT_FALSE(OpenClipboard(second_));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  std::thread other([] {
    // Opening without a window is refused too while another thread has the clipboard open.
    EXPECT_FALSE(OpenClipboard(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Closing is for the thread that opened it.
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  });
  other.join();
  ASSERT_TRUE(CloseClipboard());
  EXPECT_TRUE(OpenClipboard(second_));
  EXPECT_TRUE(CloseClipboard());
  // The close before this one already released it, so there is nothing left to close.
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
}

TEST_F(Clipboard, CallsThatNeedItOpenFailWhenItIsNot) {
  uint8_t byte = 7;
  HGLOBAL block = Block(&byte, 1);
  SetLastError(NO_ERROR);
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  EXPECT_FALSE(SetClipboardData(CF_TEXT, block));
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  EXPECT_FALSE(GetClipboardData(CF_TEXT));
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  // Zero is also the normal end of an enumeration; only the last error tells the failure apart.
  EXPECT_EQ(EnumClipboardFormats(0), 0u);
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);

  // Opened without a window and emptied, nobody owns what would be set.
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_FALSE(SetClipboardData(CF_TEXT, block));
  ASSERT_TRUE(CloseClipboard());
  // What the clipboard refused is still the caller's.
  EXPECT_FALSE(GlobalFree(block));
}

TEST_F(Clipboard, RefusesDataThatIsNoMemoryBlock) {
  HBITMAP bitmap = CreateBitmap(1, 1, 1, 32, nullptr);
  ASSERT_TRUE(OpenClipboard(first_));
  ASSERT_TRUE(EmptyClipboard());
  struct Case {
    UINT format;
    HANDLE data;
  };
  // Three kinds of bad data, namely null, a number that is no handle and a bitmap handle, and then
  // a real block under the invalid format 0. Windows itself takes null as a promise to supply the
  // data later; here it is an error.
  for (const Case& bad : {Case{CF_TEXT, nullptr}, Case{CF_TEXT, HANDLE(0x1234u)}, Case{CF_BITMAP, HANDLE(bitmap.raw())},
                          Case{0, GlobalAlloc(GMEM_MOVEABLE, 1)}}) {
    SetLastError(NO_ERROR);
    EXPECT_FALSE(SetClipboardData(bad.format, bad.data));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  // None of the refused calls may have left a format behind.
  EXPECT_EQ(EnumClipboardFormats(0), 0u);
  ASSERT_TRUE(CloseClipboard());
  DeleteObject(bitmap);
}

TEST_F(Clipboard, EmptyingAndSettingAgainFreeTheBlocksItOwns) {
  uint8_t byte = 1;
  HGLOBAL old = Block(&byte, 1);
  HGLOBAL replacement = Block(&byte, 1);
  // Three bytes: the two letters and the terminating zero.
  HGLOBAL text = Block("hi", 3);
  ASSERT_TRUE(OpenClipboard(first_));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_TRUE(SetClipboardData(CF_DIB, old));
  ASSERT_TRUE(SetClipboardData(CF_TEXT, text));
  ASSERT_TRUE(SetClipboardData(CF_DIB, replacement));
  // A size of 0 is how a freed handle shows, so replacing the data has released the old block.
  EXPECT_EQ(GlobalSize(old), 0u);
  EXPECT_EQ(GetClipboardData(CF_DIB), replacement);
  // Setting the same block again keeps it.
  ASSERT_TRUE(SetClipboardData(CF_DIB, replacement));
  EXPECT_EQ(GlobalSize(replacement), 1u);
  ASSERT_TRUE(EmptyClipboard());
  // Emptying frees both the replacement and the text, the two blocks the clipboard still owned.
  EXPECT_EQ(GlobalSize(replacement), 0u);
  EXPECT_EQ(GlobalSize(text), 0u);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  ASSERT_TRUE(CloseClipboard());
}

TEST_F(Clipboard, FormatsAreEnumeratedInTheOrderTheyWereSet) {
  UINT mask = RegisterClipboardFormatA("PAVIX_MaskDib");
  uint8_t byte = 0;
  ASSERT_TRUE(OpenClipboard(first_));
  ASSERT_TRUE(EmptyClipboard());
  for (UINT format : {CF_DIB, mask, CF_TEXT}) ASSERT_TRUE(SetClipboardData(format, Block(&byte, 1)));
  // Sets the middle format a second time: it must keep its place and be listed once, not move to
  // the end.
  ASSERT_TRUE(SetClipboardData(mask, Block(&byte, 1)));

  std::vector<UINT> seen;
  // Each call takes the format returned before it; 0 starts the walk and ends it.
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) seen.push_back(format);
  // Tells a completed walk from one that failed, since both return 0.
  EXPECT_EQ(GetLastError(), NO_ERROR);
  EXPECT_EQ(seen, (std::vector<UINT>{CF_DIB, mask, CF_TEXT}));
  // A format that is not on the clipboard has no successor.
  EXPECT_EQ(EnumClipboardFormats(CF_PALETTE), 0u);
  ASSERT_TRUE(CloseClipboard());
}

struct HostRecord {
  std::vector<std::string> texts;
};

// The context pointer leads back to the record; emplace_back copies the text, so the record does
// not depend on the pointer afterwards.
void RecordHostText(const char* text, void* context) { static_cast<HostRecord*>(context)->texts.emplace_back(text); }

TEST_F(Clipboard, TextGoesToAndComesFromTheHostDesktop) {
  HostRecord record;
  platform::ClipboardHost host;
  host.textChanged = RecordHostText;
  host.context = &record;
  // The host refers to locals of this test, so it is unregistered at the end before they go out of
  // scope.
  platform::SetClipboardHost(&host);

  uint8_t byte = 0;
  ASSERT_TRUE(OpenClipboard(first_));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_TRUE(SetClipboardData(CF_DIB, Block(&byte, 1)));
  ASSERT_TRUE(CloseClipboard());
  // Opened again without emptying: first_ is still the owner, so the text joins the DIB already
  // there.
  ASSERT_TRUE(OpenClipboard(first_));
  ASSERT_TRUE(SetClipboardData(CF_TEXT, Block("copied", 7)));
  ASSERT_TRUE(CloseClipboard());
  // Just one entry: closing with only a DIB on the clipboard told the host nothing.
  EXPECT_EQ(record.texts, std::vector<std::string>{"copied"});

  ASSERT_TRUE(OpenClipboard(first_));
  // Text from the host is refused while a window has the clipboard open, and accepted once it is
  // closed.
  EXPECT_FALSE(platform::ClipboardTextFromHost("too early"));
  ASSERT_TRUE(CloseClipboard());
  ASSERT_TRUE(platform::ClipboardTextFromHost("from the host"));
  ASSERT_TRUE(OpenClipboard(second_));
  // The host's text replaces the whole contents, so the DIB set earlier is gone.
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  std::vector<uint8_t> text = BytesOf(GetClipboardData(CF_TEXT));
  EXPECT_STREQ(reinterpret_cast<const char*>(text.data()), "from the host");
  ASSERT_TRUE(CloseClipboard());
  platform::SetClipboardHost(nullptr);
}

}  // namespace
