// The shared page of the plug-ins without settings, as the native export
// shows it on the headless desktop: it only tells the site, and its text
// follows the page's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/tests/helpers/ControlTestParent.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "platform/window.h"
#include "plugins/server/filters/CrvExport.h"
#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/objects/PageSizeHook.h"
#include "plugins/server/tests/helpers/FakeHostUI.h"
#include "plugins/server/tests/helpers/FilterObjects.h"

namespace {

class NoSettingsPageTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    writer_ = MakeExport(CLSID_CRVExport);
    ASSERT_NE(writer_, nullptr);
    ASSERT_EQ(writer_->CreatePage(&host_, parent), S_OK);
    Pump();
    page_ = GetWindow(parent, GW_CHILD);
    ASSERT_TRUE(page_);
    text_ = GetDlgItem(page_, PageSizeHook::kNoSettingsText);
    ASSERT_TRUE(text_);
  }
  void TearDown() override {
    if (writer_) {
      writer_->DestroyPage();
      writer_->Release();
    }
    ControlTest::TearDown();
  }

  TemporaryRegistry registry_;
  FakeHostUI host_;
  HWND page_{};
  HWND text_{};
  IExportWriter* writer_ = nullptr;
};

TEST_F(NoSettingsPageTest, OpeningAndShowingValuesTellTheSiteAndStoreNothing) {
  EXPECT_EQ(host_.changes, 1);
  ParamValue* values = nullptr;
  int32_t count = 0;
  ASSERT_EQ(writer_->GetParams(&values, &count), S_OK);
  EXPECT_EQ(count, CRVExport::kParamCount);
  EXPECT_EQ(host_.changes, 1);
  std::vector<ParamValue> copy(static_cast<size_t>(count));
  for (int32_t n = 0; n < count; ++n) copy[static_cast<size_t>(n)].Assign(values[n]);
  ASSERT_EQ(writer_->SetExportParams(copy.data(), count, TRUE), S_OK);
  EXPECT_EQ(host_.changes, 2);
}

// The parent is 400 x 300 at the screen's (50, 50); the template's text is
// narrower, so its centred words sit left of the parent's middle until the
// page is moved.
TEST_F(NoSettingsPageTest, AfterMovePageTheTextFillsThePage) {
  ASSERT_EQ(writer_->MovePage(parent), S_OK);
  Pump();
  RECT page{};
  RECT text{};
  GetWindowRect(page_, &page);
  GetWindowRect(text_, &text);
  EXPECT_EQ(page.right - page.left, 400);
  EXPECT_EQ(page.bottom - page.top, 300);
  EXPECT_EQ(text.left, page.left);
  EXPECT_EQ(text.top, page.top);
  EXPECT_EQ(text.right, page.right);
  EXPECT_EQ(text.bottom, page.bottom);

  UpdateWindow(page_);
  Pump();
  std::string picture = (std::filesystem::current_path() / "no-settings-page.png").string();
  SaveDesktopPng(picture.c_str());
  // The words' ink, in the first line of the text.
  const COLORREF background = ScreenPixel(kOrigin + 399, kOrigin + 299);
  int first = -1;
  int last = -1;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 400; ++x) {
      if (ScreenPixel(kOrigin + x, kOrigin + y) == background) continue;
      if (first < 0 || x < first) first = x;
      last = std::max(last, x);
    }
  }
  ASSERT_GE(first, 0);
  EXPECT_NEAR((first + last) / 2, 200, 4);
}

}  // namespace
