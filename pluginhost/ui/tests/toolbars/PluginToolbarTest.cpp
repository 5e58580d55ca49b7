// The plug-in toolbars built from the test server's plug-ins and embedded
// in a holding dialog: their buttons, the images in the strip and the
// texts a button shows.
#include "pluginhost/ui/toolbars/PluginToolbar.h"

#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "platform/notify.h"
#include "pluginhost/ui/tests/helpers/FilterDialogFixture.h"
#include "pluginhost/ui/tests/helpers/PaneFixture.h"

namespace {

// Control id that Show gives each bar inside the holder dialog.
constexpr UINT kBarId = 1001;

// Knows the key of a single command and fails for the others, so only that command's text can gain
// a key in brackets.
class KeyTexts : public ShortcutTexts {
 public:
  Status GetShortcutText(uint32_t commandId, String& text) const override {
    if (commandId != keyed) return kStatusFailed;
    text = "Ctrl+P";
    return kStatusOk;
  }
  // Set by a test once it has the tool's ordinal, because the command is the bar's first command
  // plus that ordinal.
  uint32_t keyed = 0;
};

// The holder dialog is made after the base fixture is up and destroyed before the base is torn
// down, so it lives wholly inside the base's lifetime.
class PluginToolbarTest : public FilterDialogFixture {
 protected:
  void SetUp() override {
    FilterDialogFixture::SetUp();
    ASSERT_EQ(holder.CreateModeless(HolderDialog::kTemplateId, HWND(), 0), 0u);
  }
  void TearDown() override {
    holder.Destroy();
    FilterDialogFixture::TearDown();
  }
  // Registers two tool classes under HKEY_CLASSES_ROOT with the test server's path, lists them,
  // and loads the catalogue again. Call it before building a bar, since Build walks the catalogue
  // as it is at that moment.
  void LoadTools() {
    catalog_.Shutdown();
    for (const auto& [clsid, name] :
         {std::pair{&CLSID_TestImageTool, "PAVIX.TestImageToolCF"}, std::pair{&CLSID_TestTool, "PAVIX.TestToolCF"}}) {
      SetText(HKEY_CLASSES_ROOT, "CLSID\\" + GuidText(*clsid) + "\\InprocServer32", "", ServerPath());
      ListPlugin(name, GuidText(*clsid));
    }
    ASSERT_EQ(catalog_.Load(PluginCatalog::kPluginListKey), kStatusOk);
  }
  // The bar must be built first. Pending messages are handled here, so that the later queries meet
  // a finished control.
  void Show(PluginToolbar& bar) {
    ASSERT_EQ(bar.Create(TRUE, 0, 0, 0, String(), 0, holder.GetHandle(), kBarId, kDefaultToolbarStyles), 0u);
    PumpMessages();
  }
  // Selects the strip into a memory DC to read one pixel. A bitmap can be selected into only one
  // DC at a time, so the old object goes back in before the DC is deleted and the strip is free
  // again.
  static COLORREF StripPixel(const PluginToolbar& bar, int x, int y) {
    const HDC screen = GetDC(HWND());
    const HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(HWND(), screen);
    const HGDIOBJ old = SelectObject(dc, bar.Strip());
    const COLORREF color = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return color;
  }
  // A separator appears as command 0 in this list.
  static std::vector<int> Commands(const PluginToolbar& bar) {
    std::vector<int> commands;
    for (const TBBUTTON& row : bar.Buttons()) commands.push_back(row.idCommand);
    return commands;
  }

  HolderDialog holder;
};

// With no tools, Build counts 0 plug-ins and adds 4, and the rows are one separator and three
// check buttons.
TEST_F(PluginToolbarTest, WithoutToolsTheToolsBarHoldsASeparatorAndTheThreeFixedButtons) {
  PluginToolbar bar(TRUE);
  ASSERT_EQ(bar.Build(catalog_, PluginToolbar::kToolCategory, 3, FALSE, 9000), kStatusOk);
  EXPECT_EQ(Commands(bar), (std::vector<int>{0, 14558, 15009, 15007}));
  EXPECT_EQ(bar.Buttons()[0].fsStyle, TBSTYLE_SEP);
  EXPECT_EQ(bar.Buttons()[1].fsStyle, TBSTYLE_CHECK);
  Show(bar);
  EXPECT_EQ(SendMessageA(bar.GetToolbarControl(), TB_BUTTONCOUNT, 0, 0), 4);
}

// Ordinals are counted per category, so the same filter is looked up twice and has one command in
// the 16000 range and another in the 16600 range.
TEST_F(PluginToolbarTest, AFilterOfTwoCategoriesShowsTwiceWithEachCategorysImageOnTheButtonFace) {
  PluginToolbar bar(TRUE);
  ASSERT_EQ(bar.BuildFilters(catalog_, FALSE), kStatusOk);
  int32_t effectOrdinal = -1, renderOrdinal = -1;
  ASSERT_EQ(catalog_.OrdinalOf(IndexOf(CLSID_TestLevelFilter, 0x8000), &effectOrdinal, 0x8000), kStatusOk);
  ASSERT_EQ(catalog_.OrdinalOf(IndexOf(CLSID_TestLevelFilter, 0x4000), &renderOrdinal, 0x4000), kStatusOk);
  int effectImage = -1, renderImage = -1, separators = 0;
  for (const TBBUTTON& row : bar.Buttons()) {
    if (row.idCommand == 16000 + effectOrdinal) effectImage = row.iBitmap;
    if (row.idCommand == 16600 + renderOrdinal) renderImage = row.iBitmap;
    separators += row.fsStyle == TBSTYLE_SEP;
    if (row.fsStyle != TBSTYLE_SEP) {
      EXPECT_EQ(row.dwData, static_cast<DWORD_PTR>(row.iBitmap));
    }
  }
  // One separator per group, whether or not the group has buttons.
  EXPECT_EQ(separators, 4);
  ASSERT_GE(effectImage, 0);
  ASSERT_GE(renderImage, 0);
  // The plug-in's colour inside, its magenta frame turned into the button face.
  EXPECT_EQ(StripPixel(bar, effectImage * 16 + 8, 8), RGB(255, 0, 0));
  // Small cells are 16 pixels wide, so image 2 would be sampled at x = 40, the middle of its cell.
  EXPECT_EQ(StripPixel(bar, renderImage * 16 + 8, 8), RGB(0, 0, 255));
  EXPECT_EQ(StripPixel(bar, effectImage * 16, 0), GetSysColor(COLOR_BTNFACE));
  Show(bar);
  // The control counts separators as buttons too, so its count equals the number of rows.
  EXPECT_EQ(SendMessageA(bar.GetToolbarControl(), TB_BUTTONCOUNT, 0, 0), static_cast<LRESULT>(bar.Buttons().size()));
}

TEST_F(PluginToolbarTest, AToolWithAKeyShowsNameAndKeyAsTipAndStatusAndOneWithoutImageHasNoButton) {
  LoadTools();
  KeyTexts keys;
  int32_t ordinal = -1;
  ASSERT_EQ(catalog_.OrdinalOf(IndexOf(CLSID_TestImageTool, 0x100), &ordinal, 0x100), kStatusOk);
  // Must equal the command Build gives the tool below, which starts from the same 9000.
  keys.keyed = static_cast<uint32_t>(9000 + ordinal);
  catalog_.SetShortcutTexts(&keys);
  PluginToolbar bar(TRUE);
  ASSERT_EQ(bar.Build(catalog_, PluginToolbar::kToolCategory, 3, FALSE, 9000), kStatusOk);
  // The image tool, then the separator and the fixed buttons; the other tool has no image.
  EXPECT_EQ(Commands(bar), (std::vector<int>{9000 + ordinal, 0, 14558, 15009, 15007}));
  // The first plug-in button of a bar with fixed buttons has the group style; the later ones are
  // plain.
  EXPECT_EQ(bar.Buttons()[0].fsStyle, TBSTYLE_GROUP);
  EXPECT_EQ(StripPixel(bar, 8, 8), RGB(0, 255, 0));
  Show(bar);
  String text;
  ASSERT_EQ(bar.GetButtonText(text, keys.keyed), kStatusOk);
  // Status text and tooltip are the same for a plug-in, joined by a line break.
  EXPECT_STREQ(text.c_str(), "Test Pencil (Ctrl+P)\nTest Pencil (Ctrl+P)");
  // What the tooltip asks for.
  NMTTDISPINFOA info{};
  info.hdr.hwndFrom = HWND(static_cast<uint32_t>(SendMessageA(bar.GetToolbarControl(), TB_GETTOOLTIPS, 0, 0)));
  // For a toolbar's tooltip the id is the button's command.
  info.hdr.idFrom = keys.keyed;
  info.hdr.code = TTN_NEEDTEXTA;
  // Sent straight to the bar, so no mouse has to hover over the button.
  SendMessageA(bar.GetHandle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_STREQ(info.lpszText, "Test Pencil (Ctrl+P)");
  // A fixed button's texts come from the string table.
  ASSERT_EQ(bar.GetButtonText(text, 15009), kStatusOk);
  // Here the two halves differ: status text before the line break, tooltip after it.
  EXPECT_STREQ(text.c_str(), "Draws in eraser mode\nEraser mode");
  // The catalogue is a fixture member and outlives the local keys, so it must drop the pointer
  // before the test body ends.
  catalog_.SetShortcutTexts(nullptr);
}

}  // namespace
