// An export filter's settings page shown on the headless desktop the way
// the host's save-options dialog shows it, with the site recording changes.
#pragma once

#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "platform/tests/helpers/ControlTestParent.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "platform/window.h"
#include "plugins/server/tests/helpers/FakeHostUI.h"
#include "plugins/server/tests/helpers/FilterObjects.h"

class ExportPageFixture : public ControlTest {
 protected:
  void ShowPage(REFCLSID clsid, uint32_t docKinds) {
    writer_ = MakeExport(clsid);
    ASSERT_NE(writer_, nullptr);
    ASSERT_EQ(writer_->ShowOptionsPage(&host_, parent, docKinds), S_OK);
    ASSERT_EQ(writer_->CreatePage(&host_, parent), S_OK);
    Pump();
    page_ = GetWindow(parent, GW_CHILD);
    ASSERT_TRUE(page_);
  }
  void TearDown() override {
    if (writer_) {
      writer_->DestroyPage();
      writer_->HideOptionsPage();
      writer_->Release();
    }
    ControlTest::TearDown();
  }
  // Group boxes over the buttons take the desktop's mouse clicks (the
  // platform's hit test has no HTTRANSPARENT yet), so the button clicks itself.
  void Click(int id) {
    SendMessageA(GetDlgItem(page_, id), BM_CLICK, 0, 0);
    Pump();
  }
  // The writer's values after the page saved into them.
  ParamValue* Values(int32_t* count = nullptr) {
    ParamValue* values = nullptr;
    int32_t n = 0;
    EXPECT_EQ(writer_->GetParams(&values, &n), S_OK);
    if (count) *count = n;
    return values;
  }
  bool Checked(int id) { return IsDlgButtonChecked(page_, id) == BST_CHECKED; }
  bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(page_, id)) != FALSE; }

  TemporaryRegistry registry_;
  FakeHostUI host_;
  HWND page_{};
  IExportWriter* writer_ = nullptr;
};
