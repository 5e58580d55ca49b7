// The host pages in a sheet of their own: each holds one container in its
// placeholder's place and id, and writes its one-byte record on OK only.
#include "pluginhost/ui/dialogs/HostPage.h"

#include <gtest/gtest.h>

#include "app/preferences/PreferenceKey.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/tests/helpers/ModalScript.h"
#include "pluginhost/ui/tests/helpers/UiTestApp.h"

namespace {

constexpr UINT kSheetTemplate = 993;

// The pages are members, so the pointers given to AddPage stay valid for as long as the sheet
// itself, including the whole modal run.
class PageSheet : public PropSheet {
 public:
  PageSheet() : PropSheet(false) {}
  PPSaveOptions fileOptions;
  PPColor color;
  PPModifySelection modify;
};

// Answers whether the page's one-byte record could be read from the stored preferences. Callers
// set data to 1 first, so a stored 0 can be told from a byte that was never written.
bool StoredData(const char* subkey, uint8_t& data) {
  PreferenceKey key(ModuleContext::Get()->GetShortName().c_str(), "Dialogs", subkey, PreferenceKey::Mode::kLoad,
                    false);
  return key.ReadBinary("Data", &data, 1);
}

// Where the placeholder lies in its template, made on its own.
RECT PlaceholderRect(HWND parent, UINT templateId, int id) {
  // A plain Dialog runs none of the host page's code, so the placeholder stays where the template
  // put it. If the dialog cannot be created, the rectangle stays all zero.
  Dialog alone;
  RECT rect{};
  if (alone.CreateModeless(templateId, parent, 0) == 0) {
    GetWindowRect(GetDlgItem(alone.GetHandle(), id), &rect);
    // A RECT is passed as two points, hence the count of 2. A null source window means screen
    // coordinates, which become the dialog's client coordinates.
    MapWindowPoints(HWND(), alone.GetHandle(), reinterpret_cast<POINT*>(&rect), 2);
    alone.Destroy();
  }
  return rect;
}

class HostPageTest : public ::testing::Test {
 protected:
  void TearDown() override { KeepDesktopOnFailure(); }
  UiTestApp app;
};

TEST_F(HostPageTest, EachPageHoldsOneContainerInThePlaceholdersPlaceAndOkWritesTheRecord) {
  PageSheet sheet;
  sheet.AddPage(&sheet.fileOptions, -1);
  sheet.AddPage(&sheet.color, -1);
  sheet.AddPage(&sheet.modify, -1);
  struct Row {
    HostPage* page;
    UINT templateId;
    int id;
    const char* subkey;
  };
  const Row rows[] = {{&sheet.fileOptions, 190, 1251, "PPSaveOptions"},
                      {&sheet.color, 193, 1272, "PPColor"},
                      {&sheet.modify, 204, 1310, "PPModifySelection"}};
  // The step runs while DoModalAt below has the sheet open, because the pages' windows have to
  // exist for these checks.
  ModalScript script({[&] {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.id);
      const HWND page = row.page->GetHandle();
      ASSERT_TRUE(page);
      // Counts all direct children with this id. GetDlgItem gives back just one match, so it would
      // not reveal a placeholder left beside the container.
      int holders = 0;
      for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        holders += GetDlgCtrlID(child) == row.id;
      }
      EXPECT_EQ(holders, 1);
      const HWND container = GetDlgItem(page, row.id);
      EXPECT_EQ(container, row.page->Container());
      RECT rect{};
      GetWindowRect(container, &rect);
      MapWindowPoints(HWND(), page, reinterpret_cast<POINT*>(&rect), 2);
      const RECT expected = PlaceholderRect(sheet.GetHandle(), row.templateId, row.id);
      EXPECT_EQ(rect.left, expected.left);
      EXPECT_EQ(rect.top, expected.top);
      EXPECT_EQ(rect.right, expected.right);
      EXPECT_EQ(rect.bottom, expected.bottom);
      // Nothing may be stored while the sheet is still open. This also needs the test to start
      // without records from an earlier run.
      uint8_t data = 1;
      EXPECT_FALSE(StoredData(row.subkey, data));
    }
    // Posted rather than sent, so this step returns before the sheet handles OK and begins to
    // close.
    PostMessageA(sheet.GetHandle(), WM_COMMAND, IDOK, 0);
  }});
  script.Start();
  EXPECT_EQ(sheet.DoModalAt(kSheetTemplate, HWND(), 0), IDOK);
  // Shows that the step really ran; otherwise its checks would have been skipped unnoticed.
  EXPECT_EQ(script.Remaining(), 0u);
  for (const Row& row : rows) {
    // Starts at 1 so that the 0 expected below can only come from the stored record.
    uint8_t data = 1;
    EXPECT_TRUE(StoredData(row.subkey, data)) << row.subkey;
    EXPECT_EQ(data, 0);
  }
}

// Closes the sheet through the same path as the OK test but with IDCANCEL, then looks for the
// record that OK would have written.
TEST_F(HostPageTest, CancelWritesNoRecord) {
  PageSheet sheet;
  sheet.AddPage(&sheet.modify, -1);
  ModalScript script({[&] { PostMessageA(sheet.GetHandle(), WM_COMMAND, IDCANCEL, 0); }});
  script.Start();
  EXPECT_EQ(sheet.DoModalAt(kSheetTemplate, HWND(), 0), IDCANCEL);
  uint8_t data = 1;
  EXPECT_FALSE(StoredData("PPModifySelection", data));
}

}  // namespace
