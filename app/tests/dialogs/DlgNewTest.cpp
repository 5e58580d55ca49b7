/*
 * Plays input into the dialog for new documents and checks the pages it shows, its size estimate,
 * the record it returns and the bytes it leaves in the registry. There is a stored record for each
 * document type, next to the number of the type used last. The helpers read the live dialog from
 * within script steps, while StoredBytes() and StoreBytes() go to the registry directly, before or
 * after a visit. Confirming writes the values back and cancelling must leave them alone, so the
 * tests compare raw bytes on both paths.
 */
#include "app/dialogs/document/DlgNew.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/preferences/FrameSettings.h"
#include "framework/controls/fields/NumEdit.h"
#include "framework/controls/format/FormatNumber.h"
#include "framework/controls/tests/helpers/ScreenPixels.h"
#include "framework/controls/tests/helpers/TestApplication.h"
#include "platform/commctrl_views.h"
#include "platform/desktop.h"
#include "platform/tests/helpers/ModalScript.h"
#include "pluginhost/ui/colors/CtlSwatch.h"

namespace {

constexpr char kKey[] = "Software\\Harrowmere\\CorvTest\\Dialogs\\DlgNew";

// A missing key and a missing value both give an empty string. If the key is missing the function
// returns early and leaves the type untouched.
std::string StoredBytes(const char* name, DWORD* type = nullptr) {
  HKEY key{};
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
  char buffer[256] = {};
  DWORD size = sizeof buffer;
  DWORD stored = 0;
  const bool found =
      RegQueryValueExA(key, name, nullptr, &stored, reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  if (type != nullptr) *type = stored;
  return found ? std::string(buffer, size) : "";
}

void StoreBytes(const char* name, DWORD type, const std::string& bytes) {
  HKEY key{};
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
  RegCloseKey(key);
}

std::string Packed(const NewDocRecord& record) {
  // The packed bytes may contain zeros, so the string is built from the whole range and not from a
  // terminated pointer.
  const NewDocRecord::Bytes bytes = record.Pack();
  return std::string(bytes.begin(), bytes.end());
}

HWND Dialog() { return GetActiveWindow(); }

// The index counts from zero: page 0 is the bitmap's and page 1 the animation's.
HWND Page(int index) { return GetDlgItem(Dialog(), static_cast<int>(DlgNew::kPageIds[index])); }

std::string Text(HWND window, int id) {
  char text[128] = {};
  GetDlgItemTextA(window, id, text, sizeof text);
  return text;
}

// The text of a length pane's field.
std::string PaneField(HWND page, int paneId) {
  const HWND pane = GetDlgItem(page, paneId);
  // The pane holds a NumEdit, which in turn holds the edit window with the text, hence the three
  // steps.
  auto* field = static_cast<NumEdit*>(Window::FromHandle(GetDlgItem(pane, LengthPane::kFieldId)));
  char text[64] = {};
  if (field != nullptr) GetWindowTextA(field->GetEditWindow(), text, sizeof text);
  return text;
}

int SelectedItem() {
  // Starting at -1 makes the search include the first item. The result is -1 if nothing is
  // selected.
  return static_cast<int>(
      SendMessageA(GetDlgItem(Dialog(), DlgNew::kTypeList), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// Pixels of the item's first 16 columns that are not the list's white.
int IconPixels(int item) {
  const HWND list = GetDlgItem(Dialog(), DlgNew::kTypeList);
  // LVM_GETITEMRECT reads the left member on entry to learn which part is wanted. The zero set
  // here is LVIR_BOUNDS, the whole item.
  RECT bounds{};
  SendMessageA(list, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&bounds));
  int drawn = 0;
  for (int y = bounds.top; y < bounds.bottom; ++y) {
    for (int x = bounds.left; x < bounds.left + 16; ++x) drawn += ClientPixel(list, x, y) != 0xFFFFFF ? 1 : 0;
  }
  return drawn;
}

std::string ByteSize(uint64_t bytes) {
  String text;
  // Expected sizes go through the formatter too, so the tests needn't spell out how digits are
  // grouped.
  FormatNumber(text, static_cast<double>(bytes), 0x50013, 0);
  return std::string(text);
}

class NewDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDesktopSize(800, 600);
    ASSERT_EQ(CtlSwatch::RegisterClass(), 0u);
    // One layer for either type keeps the estimates to width times height times bytes per pixel,
    // times the frames.
    settings_.DlgNew_NumLayersToCreate0 = 1;
    settings_.DlgNew_NumLayersToCreate1 = 1;
    settings_.TemporaryFolder = std::filesystem::temp_directory_path().string().c_str();
  }
  void TearDown() override { CtlSwatch::UnregisterClass(); }

  TestApplication app_;
  FrameSettings settings_;
};

TEST_F(NewDialog, FirstStartIsA300By300TransparentBitmapAndOkStoresBothRecords) {
  std::string depth;
  std::string width;
  std::string estimate;
  // These start at values the dialog must not produce, so a first step that never ran can't pass.
  int selected = -1;
  bool bitmapShown = false;
  bool animationShown = true;
  int iconPixels = 0;
  const auto picture = std::filesystem::temp_directory_path() / "corv-new-dialog.png";
  ModalScript script({
      [&] {
        selected = SelectedItem();
        bitmapShown = IsWindowVisible(Page(0)) != FALSE;
        animationShown = IsWindowVisible(Page(1)) != FALSE;
        depth = Text(Page(0), ImagePropertiesPage::kDepthCombo);
        width = PaneField(Page(0), ImagePropertiesPage::kWidthPane);
        estimate = Text(Dialog(), DlgNew::kEstimate);
        // RDW_UPDATENOW paints before the call returns. Without it the picture and the pixel count
        // below could catch a list that isn't drawn yet.
        RedrawWindow(Dialog(), nullptr, HRGN{}, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        EXPECT_TRUE(SaveDesktopPng(picture.c_str()));
        iconPixels = IconPixels(1);
      },
      [] { PressKey(VK_RETURN); },
  });
  script.Start();
  DlgNew dialog;
  ASSERT_EQ(dialog.Run(HWND{}), 1);
  EXPECT_GT(iconPixels, 0) << "the animation type shows its icon";
  EXPECT_EQ(selected, 0);
  EXPECT_TRUE(bitmapShown);
  EXPECT_FALSE(animationShown);
  EXPECT_EQ(depth, "16M Colors (32-bit)");
  EXPECT_EQ(width, "300");
  // 300 x 300 pixels at 4 bytes each make 360000.
  EXPECT_EQ(estimate, ByteSize(360000));

  const NewDocRecord& result = dialog.Result();
  EXPECT_EQ(result.kind, 1u);
  EXPECT_EQ(result.widthPx, 300);
  EXPECT_EQ(result.heightPx, 300);
  EXPECT_EQ(result.depthCommand, 14155u);
  EXPECT_EQ(result.pixelFormat, 8u);
  EXPECT_EQ(result.frames, 1u);
  EXPECT_EQ(result.layers, 1u);
  // All channels zero, alpha included, is the transparent background, matching the opacity of 0.
  EXPECT_EQ(result.background, (std::array<uint16_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(result.opacity, 0.0);
  EXPECT_EQ(StoredBytes("Prefs0"), Packed(result));
  DWORD type = 0;
  EXPECT_EQ(StoredBytes("Prefs1", &type).size(), NewDocRecord::kSize);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(StoredBytes("Prefs2"), Packed(DefaultNewDocRecord(2))) << "the unused record goes back unchanged";
  // The stored number counts types from zero, so it is 0 for kind 1. The explicit length is needed
  // because the literal would otherwise end at its first zero.
  EXPECT_EQ(StoredBytes("CurrentDocDialog"), std::string("\0\0\0\0", 4));
}

TEST_F(NewDialog, AnimationOfTenFramesAndCancelKeepsEverything) {
  // A damaged record 1 is replaced by the built-in animation record.
  StoreBytes("Prefs1", REG_BINARY, std::string(100, '\x7f'));
  std::string estimate;
  bool animationShown = false;
  ModalScript script({
      [] { PressKey(VK_DOWN); },
      [&] {
        animationShown = IsWindowVisible(Page(1)) != FALSE;
        estimate = Text(Dialog(), DlgNew::kEstimate);
      },
      [] { PressKey(VK_ESCAPE); },
  });
  script.Start();
  {
    DlgNew dialog;
    // Run() gives 0 when cancelled, or else the kind of the document: 1 for a bitmap, 2 for an
    // animation.
    EXPECT_EQ(dialog.Run(HWND{}), 0);
    EXPECT_EQ(dialog.Stored()[1], DefaultNewDocRecord(1));
  }
  EXPECT_TRUE(animationShown);
  // Ten frames of 360000 bytes each.
  EXPECT_EQ(estimate, ByteSize(3600000));
  EXPECT_EQ(StoredBytes("Prefs1"), std::string(100, '\x7f')) << "cancel writes nothing";
  EXPECT_EQ(StoredBytes("CurrentDocDialog"), "");

  // Chosen and confirmed, the animation is remembered as the last kind.
  ModalScript confirm({[] { PressKey(VK_DOWN); }, [] { PressKey(VK_RETURN); }});
  confirm.Start();
  DlgNew dialog;
  ASSERT_EQ(dialog.Run(HWND{}), 2);
  EXPECT_EQ(dialog.Result().kind, 2u);
  EXPECT_EQ(dialog.Result().frames, 10u);
  EXPECT_EQ(EstimateDocumentBytes(dialog.Result().widthPx, dialog.Result().heightPx, 1, dialog.Result().frames, 32),
            3600000u);
  // Kind 2 is stored as 1, a four-byte number with its low byte first.
  EXPECT_EQ(StoredBytes("CurrentDocDialog"), std::string("\1\0\0\0", 4));
}

TEST_F(NewDialog, APickedColourIsOpaqueAndStoredInChannelOrder) {
  ModalScript script({
      [] {
        auto* swatch =
            static_cast<CtlSwatch*>(Window::FromHandle(GetDlgItem(Page(0), ImagePropertiesPage::kSwatch)));
        // A failed assertion only leaves this step. The next one still presses Enter, so the
        // dialog closes and the test can't hang on it.
        ASSERT_NE(swatch, nullptr);
        // Red as the swatch holds it: blue, green, red, alpha.
        const uint16_t red[4] = {0, 0, 0xFFFF, 0xFFFF};
        swatch->SetColor(ColorValue::From64(red), TRUE);
      },
      [] { PressKey(VK_RETURN); },
  });
  script.Start();
  DlgNew dialog;
  ASSERT_EQ(dialog.Run(HWND{}), 1);
  // Picking an opaque colour raises the opacity from the 0 of a fresh record to 100.
  EXPECT_EQ(dialog.Result().opacity, 100.0);
  EXPECT_EQ(dialog.Result().background, (std::array<uint16_t, 4>{0, 0, 0xFFFF, 0xFFFF}));
  const std::string stored = StoredBytes("Prefs0");
  ASSERT_EQ(stored.size(), NewDocRecord::kSize);
  // Four channels of two bytes each: blue and green are zero, red and alpha full.
  EXPECT_EQ(stored.substr(new_doc_offsets::kBackground, 8), std::string("\0\0\0\0\xff\xff\xff\xff", 8));
}

}  // namespace
