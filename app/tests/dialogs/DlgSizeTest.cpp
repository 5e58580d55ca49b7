/*
 * Drives the resize dialog as a user would, then checks the texts it showed, the value it returned
 * and the bytes it left in the registry. A script has to be started before Run, because Run blocks
 * until the dialog closes and the steps play out inside it. The steps copy what they see into
 * locals of the test, which are checked once Run has returned. Both tests compare a packed record
 * byte for byte with the stored value.
 */
#include "app/dialogs/document/DlgSize.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/preferences/FrameSettings.h"
#include "framework/controls/fields/NumEdit.h"
#include "framework/controls/format/FormatNumber.h"
#include "framework/controls/tests/helpers/TestApplication.h"
#include "platform/desktop.h"
#include "platform/listcontrols.h"
#include "platform/tests/helpers/ModalScript.h"

namespace {

constexpr char kKey[] = "Software\\Harrowmere\\CorvTest\\Dialogs\\DlgSize";

// Returns the raw bytes, embedded zeros included. A missing key, a missing value, a value over 400
// bytes and a type other than REG_BINARY all come back as an empty string.
std::string StoredData() {
  HKEY key{};
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
  char buffer[400] = {};
  DWORD size = sizeof buffer;
  DWORD type = 0;
  const bool found = RegQueryValueExA(key, "Data", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) ==
                     ERROR_SUCCESS;
  RegCloseKey(key);
  return found && type == REG_BINARY ? std::string(buffer, size) : "";
}

void StoreData(const DlgSizeRecord& record) {
  HKEY key{};
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DlgSizeRecord::Bytes bytes = record.Pack();
  RegSetValueExA(key, "Data", 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
  RegCloseKey(key);
}

HWND Dialog() { return GetActiveWindow(); }
HWND Page(int method) { return GetDlgItem(Dialog(), DlgSize::kPagePlaceholders[method]); }

// Takes two lookups, since the edit field is a child of the pane and the pane a child of the page.
// The cast is unchecked, so paneId must name a length pane.
NumEdit* Field(HWND page, int paneId) {
  return static_cast<NumEdit*>(Window::FromHandle(GetDlgItem(GetDlgItem(page, paneId), LengthPane::kFieldId)));
}

std::string FieldText(HWND page, int paneId) {
  char text[64] = {};
  if (NumEdit* field = Field(page, paneId)) GetWindowTextA(field->GetEditWindow(), text, sizeof text);
  return text;
}

// Clicks four pixels in from the left edge at mid-height, so the point hit does not depend on how
// wide the control is.
void ClickItem(HWND item) {
  RECT rect{};
  GetWindowRect(item, &rect);
  ClickAt(rect.left + 4, (rect.top + rect.bottom) / 2);
}

std::string Text(HWND window, int id) {
  char text[128] = {};
  GetDlgItemTextA(window, id, text, sizeof text);
  return text;
}

class ResizeDialog : public ::testing::Test {
 protected:
  // A 4:3 source, so that a kept aspect turns a width of 200 into 200 * 300 / 400 = 150.
  void SetUp() override {
    SetDesktopSize(800, 600);
    source_.width = 400;
    source_.height = 300;
    source_.resolution = 75;
  }

  TestApplication app_;
  FrameSettings settings_;
  ResizeSource source_;
};

TEST_F(ResizeDialog, KeptAspectMakesTheHeightFollowAndOkStoresTheRecord) {
  std::string width;
  std::string height;
  std::string followed;
  const auto picture = std::filesystem::temp_directory_path() / "corv-resize-dialog.png";
  ModalScript script({
      [&] {
        width = FieldText(Page(0), ResizePage::kToWidth);
        height = FieldText(Page(0), ResizePage::kToHeight);
        ClickItem(GetDlgItem(Page(0), ResizePage::kKeepAspect));
      },
      [] {
        HWND edit = Field(Page(0), ResizePage::kToWidth)->GetEditWindow();
        SetFocus(edit);
        // Selects the old text so that the typed digits replace "400" instead of being added to
        // it.
        SendMessageA(edit, EM_SETSEL, 0, -1);
        InjectText("200");
      },
      // Leaving the field commits it.
      [] { SetFocus(GetDlgItem(Page(0), ResizePage::kKeepAspect)); },
      [&] {
        followed = FieldText(Page(0), ResizePage::kToHeight);
        // RDW_UPDATENOW paints before the call returns, so the picture saved next shows the
        // current state of the dialog.
        RedrawWindow(Dialog(), nullptr, HRGN{}, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        EXPECT_TRUE(SaveDesktopPng(picture.c_str()));
      },
      [] { PressKey(VK_RETURN); },
  });
  script.Start();
  DlgSize dialog(source_);
  ASSERT_EQ(dialog.Run(HWND{}), 1);
  EXPECT_EQ(width, "400");
  EXPECT_EQ(height, "300");
  EXPECT_EQ(followed, "150");
  const DlgSizeRecord& result = dialog.Result();
  EXPECT_EQ(result.method, 0u);
  EXPECT_EQ(result.newWidth, 200);
  EXPECT_EQ(result.newHeight, 150);
  EXPECT_EQ(result.pages[0].keepAspect, 1u);
  EXPECT_EQ(result.pages[0].choice, 0x101u) << "the anchor in the middle";
  EXPECT_EQ(result.resolution, 75.0);
  const DlgSizeRecord::Bytes bytes = result.Pack();
  EXPECT_EQ(StoredData(), std::string(bytes.begin(), bytes.end()));
}

TEST_F(ResizeDialog, EightBitsOfferOnlyPixelAndFieldsStopAt4000) {
  source_.bitsPerPixel = 8;
  source_.width = 100;
  source_.height = 100;
  source_.frames = 10;
  DlgSizeRecord stored;
  // Opens the dialog on the second method, which is why the steps below look at Page(1).
  stored.method = 1;
  stored.infoShown = 1;
  stored.pages[1].choice = 1;  // "Blend"
  StoreData(stored);
  int methods = 0;
  // The start values differ from the expected 1 and 0, so a step that never ran fails the test.
  int chosen = -1;
  std::string bytes;
  std::string clamped;
  ModalScript script({
      [&] {
        const HWND list = GetDlgItem(Page(1), ResizePage::kMethodList);
        methods = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
        // The stored choice was 1, but with a single entry in the list the selection has to fall
        // back to index 0.
        chosen = static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0));
        bytes = Text(Dialog(), DlgSize::kCurrentBytes);
        HWND edit = Field(Page(1), ResizePage::kToWidth)->GetEditWindow();
        SetFocus(edit);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        InjectText("9000");
      },
      [] { SetFocus(GetDlgItem(Page(1), ResizePage::kKeepAspect)); },
      [&] { clamped = FieldText(Page(1), ResizePage::kToWidth); },
      [] { PressKey(VK_ESCAPE); },
  });
  script.Start();
  DlgSize dialog(source_);
  EXPECT_EQ(dialog.Run(HWND{}), 0);
  EXPECT_EQ(methods, 1);
  EXPECT_EQ(chosen, 0);
  String expected;
  FormatNumber(expected, 100000, 0x50013, 0);  // 100 x 100 x 10 frames at one byte
  EXPECT_EQ(bytes, std::string(expected));
  EXPECT_EQ(clamped, "4,000");
  const DlgSizeRecord::Bytes kept = stored.Pack();
  EXPECT_EQ(StoredData(), std::string(kept.begin(), kept.end())) << "cancel stores nothing";
}

}  // namespace
