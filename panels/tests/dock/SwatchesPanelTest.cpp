// The Swatches panel in a frame with the docking system: what its palette
// starts with from hostile or missing stored values, and the round trip of
// its record through the registry.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/preferences/FrameSettings.h"
#include "framework/controls/docking/PageHld.h"
#include "framework/controls/lists/GridCtl.h"
#include "framework/controls/tests/helpers/DockingTestFrame.h"
#include "framework/core/base/Memory.h"
#include "framework/core/settings/SettingsKey.h"
#include "panels/dock/SwatchesPanel.h"
#include "platform/registry.h"

namespace {

// The "CorvTest" part must match the name SetUp gives to settings.Load, or the panel would read
// another key than the one the tests fill.
std::string KeyPath() { return std::string(kSettingsRoot) + "CorvTest\\Dialogs\\" + SwatchesPanel::kKeyName; }

// Creates the missing levels of the key as well, so it works right after the whole tree was
// deleted. A failed ASSERT leaves only this helper, not the test that called it.
void Store(const char* name, DWORD type, const void* data, DWORD size) {
  HKEY key{};
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, KeyPath().c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
}

// Copies the entries as they lie in memory, 8 bytes each, which is the form of the stored
// PrefsData value.
std::vector<uint8_t> Entries(std::initializer_list<SwatchRecordEntry> entries) {
  std::vector<uint8_t> bytes(entries.size() * sizeof(SwatchRecordEntry));
  std::memcpy(bytes.data(), entries.begin(), bytes.size());
  return bytes;
}

class SwatchesPanelTest : public DockingFrameTest {
 protected:
  void SetUp() override {
    DockingFrameTest::SetUp();
    settings.Load("CorvTest");
    ASSERT_EQ(GridCtl::RegisterClass(), 0u);
    PageHld::CreatePageImageList(16, 16);
  }
  void TearDown() override {
    // The panel goes first and its pending messages are handled, because its windows use the image
    // list and the grid class, and Windows does not unregister a class that still has windows.
    panel.reset();
    PumpMessages();
    PageHld::DestroyPageImageList();
    GridCtl::UnregisterClass();
    DockingFrameTest::TearDown();
  }
  // The returned palette belongs to the panel, so the reference ends with panel.reset() or the
  // next Open. EXPECT is used because ASSERT cannot stand in a function that returns a value.
  CtlPal& Open() {
    panel = std::make_unique<SwatchesPanel>();
    EXPECT_EQ(panel->Create(1, 300, 200, SwatchesPanel::kTemplate, kSiteFloating, 31, String("Swatches"), nullptr, 0,
                            nullptr),
              0u);
    PumpMessages();
    return panel->Controls().Palette();
  }
  // Converts to 8 bits a channel first, so entries of any depth compare alike. The first field of
  // a stored entry lands in the lowest byte: {0xFFFF, 0, 0, 0xFFFF} reads 0xFF0000FF.
  static uint32_t Bytes(CtlPal& palette, int index) {
    ColorValue color, bytes;
    palette.GetEntry(index, &color);
    color.To32(bytes, ColorType::Rgba8);
    return bytes.Channels32();
  }

  FrameSettings settings;
  std::unique_ptr<SwatchesPanel> panel;
};

TEST_F(SwatchesPanelTest, TheStoredRecordDecidesWhatThePaletteStartsWith) {
  const std::vector<uint8_t> three = Entries({{0xFFFF, 0, 0, 0xFFFF}, {0, 0xFFFF, 0, 0xFFFF}, {0, 0, 0xFFFF, 0x8080}});
  std::vector<uint8_t> threeAndSome = three;
  // Three entries are 24 bytes; the 3 bytes added make 27, which is no whole number of entries.
  // The tail must be dropped and the count stay 3.
  threeAndSome.insert(threeAndSome.end(), {1, 2, 3});
  struct Case {
    const char* name;
    uint32_t prefsSize;  // 0xFFFFFFFF: not stored
    std::vector<uint8_t> prefsData;
    int count;
    uint32_t first;
  };
  // The stored size decides the count: 16 bytes mean 2 entries. As the data has 24 bytes, its
  // colours are not used and the entries read as zero. The web-safe palette has 6 x 6 x 6 = 216
  // colours.
  const Case cases[] = {
      // Nothing stored and no "Websafe" preset: the built-in web-safe palette.
      {"first start", 0xFFFFFFFFu, {}, 216, 0xFF000000},
      {"8n + 3 bytes", 27, threeAndSome, 3, 0xFF0000FF},
      {"data of another size", 16, three, 2, 0x00000000},
      // More than 65,536 entries counts as nothing stored.
      {"huge size", 8u * 65537u, three, 216, 0xFF000000},
  };
  for (const Case& c : cases) {
    // Each case starts without the key, so values of the case before cannot stand in for those
    // that this one leaves out.
    RegDeleteTreeA(HKEY_CURRENT_USER, KeyPath().c_str());
    if (c.prefsSize != 0xFFFFFFFFu) {
      Store("PrefsSize", REG_DWORD, &c.prefsSize, sizeof(c.prefsSize));
      Store("PrefsData", REG_BINARY, c.prefsData.data(), static_cast<DWORD>(c.prefsData.size()));
    }
    CtlPal& palette = Open();
    EXPECT_EQ(palette.Items().Count(), c.count) << c.name;
    EXPECT_EQ(Bytes(palette, 0), c.first) << c.name;
    // Closed before the next case fills the key, so that the closing panel cannot touch the new
    // values.
    panel.reset();
    PumpMessages();
  }
}

TEST_F(SwatchesPanelTest, ThePaletteComesBackAsItWasStored) {
  RegDeleteTreeA(HKEY_CURRENT_USER, KeyPath().c_str());
  CtlPal& first = Open();
  first.RemoveAll(true);
  first.AppendColor(ColorValue::From32(0x80123456u), false);
  first.AppendColor(ColorValue::From32(0xFFABCDEFu), true);
  // The palette has entries 0 and 1 only, so storing to slot 3 must lengthen it to four, with a
  // filler at index 2.
  ASSERT_EQ(panel->StoreSlotColor(3, ColorValue::From32(0xFF010203u), true), 0u);
  panel->SaveState();
  panel.reset();
  PumpMessages();
  // The reference named first died with its panel; these entries can only come from the registry.
  CtlPal& second = Open();
  ASSERT_EQ(second.Items().Count(), 4);
  EXPECT_EQ(Bytes(second, 0), 0x80123456u);
  EXPECT_EQ(Bytes(second, 1), 0xFFABCDEFu);
  EXPECT_EQ(Bytes(second, 3), 0xFF010203u);
  ColorValue recalled;
  // Slot 4 is one past the last entry, so the recall answers with a status other than 0.
  EXPECT_EQ(panel->RecallSlotColor(4, &recalled), 0x40002u);
  // The information pane follows the palette's focus.
  second.SetFocusItem(second.Items().At(1), false);
  second.Refresh(false);
  ColorValue shown;
  panel->Info().Well().GetColor().To32(shown, ColorType::Rgba8);
  EXPECT_EQ(shown.Channels32(), 0xFFABCDEFu);
  char text[64] = {};
  GetDlgItemTextA(panel->Info().GetHandle(), ColorInfoPane::kText, text, sizeof(text));
  EXPECT_NE(std::string(text), "");
  UpdateWindow(panel->GetHandle());
  PumpMessages();
  // The picture is for looking at; nothing compares it.
  SaveDesktopPng((std::filesystem::temp_directory_path() / "panels-swatches.png").c_str());
  // The record is 8 bytes an entry.
  void* block = nullptr;
  uint32_t size = 0;
  // GetData hands over a block that the caller must free. Four entries, the filler included, make
  // 32 bytes.
  ASSERT_EQ(panel->Controls().GetData(&block, &size), 0u);
  EXPECT_EQ(size, 32u);
  MemFree(block);
}

}  // namespace
